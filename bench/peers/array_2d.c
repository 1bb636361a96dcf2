/*
 * Fills a 300 by 300 array and sums it by rows, then by columns, 100 times, printing the total
 * divided by 1000.
 */
#include <stdio.h>

static double a[300][300];

int main(void) {
    double sum = 0.0;
    for (int r = 1; r <= 100; r++) {
        for (int i = 0; i <= 299; i++)
            for (int j = 0; j <= 299; j++) a[i][j] = i * 0.5 + j * 0.25 + r;
        for (int i = 0; i <= 299; i++)
            for (int j = 0; j <= 299; j++) sum = sum + a[i][j];
        for (int j = 0; j <= 299; j++)
            for (int i = 0; i <= 299; i++) sum = sum + a[i][j];
    }
    printf("array_2d %lld\n", (long long)(sum / 1000));
    return 0;
}
