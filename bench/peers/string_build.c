#include <stdio.h>
#include <stdlib.h>

/* Appends one character at a time to a buffer that doubles when full. */
int main(void) {
    size_t len = 0, cap = 16;
    char *s = malloc(cap);
    if (!s) return 1;
    for (long i = 1; i <= 200000; i++) {
        if (len + 1 >= cap) {
            cap *= 2;
            char *grown = realloc(s, cap);
            if (!grown) return 1;
            s = grown;
        }
        s[len++] = (char)(97 + i % 3);
        s[len] = '\0';
    }
    long count = 0;
    for (size_t i = 0; i < len; i++)
        if (s[i] == 'b') count = count + 1;
    printf("string_build %zu %ld\n", len, count);
    free(s);
    return 0;
}
