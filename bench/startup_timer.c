/* Runs a command many times, its output thrown away, and prints the median and the
   fastest wall-clock time of one run from start to exit, in microseconds. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

/* Gives 1, 0 or -1. Returning x - y as an int would cut off the fraction, and times 0.4 apart
   would count as equal. */
static int Compare(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s RUNS COMMAND [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  const int runs = atoi(argv[1]);
  if (runs < 1) return 2;
  double* times = malloc(sizeof(double) * (size_t)runs);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (int i = 0; i < runs; ++i) {
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid;
    /* argv + 2 starts with the command's own name and ends with the null pointer that closes argv,
       as the child's argument list must. There is no PATH search, so COMMAND has to be a path. */
    if (posix_spawn(&pid, argv[2], &actions, NULL, argv + 2, environ) != 0) {
      perror(argv[2]);
      return 1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      fprintf(stderr, "%s failed\n", argv[2]);
      return 1;
    }
    /* The nanosecond part may be negative: from 1.9 s to 2.1 s it is 1,000,000 - 800,000 = 200,000
       microseconds. */
    times[i] = (double)(end.tv_sec - start.tv_sec) * 1e6 + (double)(end.tv_nsec - start.tv_nsec) / 1e3;
  }
  qsort(times, (size_t)runs, sizeof(double), Compare);
  /* For an even count this is the upper middle value: with 10 runs, times[5], the sixth fastest. */
  printf("%.0f %.0f\n", times[runs / 2], times[0]);
  free(times);
  return 0;
}
