/*
 * Sorts 200000 pseudo-random doubles in [0, 1), then prints how many neighbours are out of order
 * (0 once sorted) and three sampled values scaled by a million.
 */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#define N 200000

static double *a;

/* Quicksort with the first element as pivot: a hole moves between the two
   ends and the pivot fills it last. */
static void quicksort(long low, long high) {
    if (low >= high) return;
    double pivot = a[low];
    long i = low, j = high;
    while (i < j) {
        while (i < j && a[j] >= pivot) j = j - 1;
        a[i] = a[j];
        while (i < j && a[i] <= pivot) i = i + 1;
        a[j] = a[i];
    }
    a[i] = pivot;
    quicksort(low, i - 1);
    quicksort(i + 1, high);
}

int main(void) {
    a = malloc(N * sizeof *a);
    if (!a) return 1;
    uint64_t state = 0;
    for (long i = 0; i < N; i++) {
        /* A linear congruential step modulo 2^32; from state 0 the first value is 1, and dividing
           by 2^32 keeps each entry in [0, 1). */
        state = (state * 134775813 + 1) % 4294967296u;
        a[i] = state / 4294967296.0;
    }
    quicksort(0, N - 1);
    long disorder = 0;
    for (long i = 1; i < N; i++)
        if (a[i - 1] > a[i]) disorder = disorder + 1;
    printf("array_sort %ld %lld %lld %lld\n", disorder, (long long)floor(a[1000] * 1000000),
           (long long)floor(a[100000] * 1000000), (long long)floor(a[N - 1] * 1000000));
    free(a);
    return 0;
}
