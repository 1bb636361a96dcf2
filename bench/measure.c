/* measure RESULT PROGRAM [ARG...]: runs PROGRAM with its arguments and writes
   "<wall seconds> <peak RSS in KiB> <exit status>" to the file RESULT (the
   status is minus the signal number when a signal ended it).

   scripts/bench starts every run through this small program rather than
   directly: on Linux a process's peak RSS includes the memory of the image it
   replaced at exec, so a child started from the Python runner would report at
   least the runner's own size. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: measure RESULT PROGRAM [ARG...]\n");
        return 2;
    }
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = fork();
    if (pid < 0) {
        perror("measure: fork");
        return 2;
    }
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        perror(argv[2]);
        _exit(127);
    }
    int status;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) < 0) {
        perror("measure: wait4");
        return 2;
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    double seconds = (double)(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    FILE *result = fopen(argv[1], "w");
    if (!result) {
        perror(argv[1]);
        return 2;
    }
    fprintf(result, "%.9f %ld %d\n", seconds, usage.ru_maxrss, code);
    return fclose(result) == 0 ? 0 : 2;
}
