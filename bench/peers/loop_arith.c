/*
 * Sums (2i mod 7) for i from 1 to ten million in a double.
 */
#include <stdint.h>
#include <stdio.h>

int main(void) {
    double s = 0.0;
    for (int64_t i = 1; i <= 10000000; i++) s = s + (i * 2) % 7;
    printf("loop_arith %lld\n", (long long)s);
    return 0;
}
