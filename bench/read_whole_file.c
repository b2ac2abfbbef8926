/* The floor of korvix-cli's start-up: a C program that opens the ROM, reads it whole
   into memory and prints its size, as `info` reads the same file before its report. */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  FILE* file = fopen(argv[1], "rb");
  if (file == NULL) {
    perror(argv[1]);
    return 1;
  }
  size_t size = 0;
  size_t capacity = 1 << 16;
  unsigned char* bytes = malloc(capacity);
  for (;;) {
    if (bytes == NULL) return 1;
    const size_t got = fread(bytes + size, 1, capacity - size, file);
    size += got;
    if (got == 0) break;
    if (size == capacity) {
      capacity *= 2;
      bytes = realloc(bytes, capacity);
    }
  }
  fclose(file);
  printf("%s: %zu bytes\n", argv[1], size);
  free(bytes);
  return 0;
}
