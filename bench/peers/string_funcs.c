#include <ctype.h>
#include <stdio.h>
#include <string.h>

/* Copies up to n characters of s from position start (0-based) into out, like
   a substring operation that yields a new string. */
static void substring(char *out, const char *s, size_t start, size_t n) {
    size_t len = strlen(s);
    if (start > len) start = len;
    if (n > len - start) n = len - start;
    memcpy(out, s + start, n);
    out[n] = '\0';
}

int main(void) {
    const char *s = "Pack my box with five dozen liquor jugs!";
    char part[64], upper[64];
    double sum = 0.0;
    for (long i = 1; i <= 2000000; i++) {
        size_t k = (size_t)(i % 40);

        substring(part, s, k, 3);
        sum = sum + (unsigned char)part[0];

        substring(part, s, 0, k);
        sum = sum + strlen(part);

        substring(part, s, k, 2);
        const char *found = strstr(s, part);
        sum = sum + (found ? (found - s) + 1 : 0);

        size_t n = strlen(s);
        for (size_t c = 0; c < n; c++) upper[c] = (char)toupper((unsigned char)s[c]);
        upper[n] = '\0';
        substring(part, upper, k, 1);
        sum = sum + (unsigned char)part[0];
    }
    printf("string_funcs %lld\n", (long long)sum);
    return 0;
}
