// Another Windows program holding a file open, as a spreadsheet holds the
// workbook it shows (write and delete not shared) or as a conversion holds its
// lock file (nothing shared), until it is ended.
// Usage: hold_file PATH workbook|exclusive. Prints "held" once it holds the file.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hold_file PATH workbook|exclusive\n");
    return 2;
  }
  const DWORD share = std::strcmp(argv[2], "workbook") == 0 ? FILE_SHARE_READ : 0;
  HANDLE file =
      CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_file: cannot open %s: error %lu\n", argv[1], GetLastError());
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  Sleep(INFINITE);
  return 0;
}
