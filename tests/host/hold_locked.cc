// Holds a file open as another program on Windows can: with a share mode
// that lets no one else read it, until standard input ends. For the host
// program's case of a locked day's file; Windows only, where such a lock
// exists.
//
//   hold_locked FILE   (prints "held" once the file is held)
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: hold_locked FILE\n");
    return 2;
  }
  const HANDLE hFile =
      CreateFileA(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "hold_locked: cannot open %s (error %lu)\n", argv[1],
            GetLastError());
    return 1;
  }
  printf("held\n");
  fflush(stdout);
  while (getchar() != EOF) {
  }
  CloseHandle(hFile);
  return 0;
}
