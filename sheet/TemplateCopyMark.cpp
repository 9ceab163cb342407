#include "sheet/TemplateCopyMark.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/CrtFile.h"

namespace {

constexpr char Mark[] = "Kestrix template copy, not yet converted";
constexpr long EndRecord = 22;  // the end record without its comment
constexpr long LongestComment = 65535;

// The end record's offset in the file (its comment running to the file's end),
// or -1 where the file holds none; tail holds the file's last bytes from tailStart.
long FindEndRecord(const unsigned char* tail, long tailLength, long tailStart) {
  for (long at = tailLength - EndRecord; at >= 0; --at) {
    if (tail[at] != 'P' || tail[at + 1] != 'K' || tail[at + 2] != 5 || tail[at + 3] != 6) continue;
    const long comment = tail[at + 20] | (tail[at + 21] << 8);
    if (at + EndRecord + comment == tailLength) return tailStart + at;
  }
  return -1;
}

struct Tail {
  unsigned char bytes[EndRecord + LongestComment];
  long length = 0;
  long start = 0;
};

// The file's last bytes, as many as an end record with the longest comment takes.
bool ReadTail(FILE* file, Tail& tail) {
  if (crt::fseek(file, 0, SEEK_END) != 0) return false;
  const long size = crt::ftell(file);
  if (size < 0) return false;
  tail.length = size < static_cast<long>(sizeof tail.bytes) ? size : static_cast<long>(sizeof tail.bytes);
  tail.start = size - tail.length;
  return crt::fseek(file, tail.start, SEEK_SET) == 0 && crt::fread(tail.bytes, 1, static_cast<std::size_t>(tail.length),
                                                                   file) == static_cast<std::size_t>(tail.length);
}

}  // namespace

bool MarkTemplateCopy(LPCSTR path) {
  FILE* file = nullptr;
  if (crt::fopen_s(&file, path, "r+b") != 0 || file == nullptr) return false;
  static Tail tail;
  long record = ReadTail(file, tail) ? FindEndRecord(tail.bytes, tail.length, tail.start) : -1;
  bool marked = false;
  if (record >= 0) {
    // The mark takes the place of the template's own comment; spaces fill the
    // rest of a longer one, so that the file keeps its length.
    const long old = tail.bytes[record - tail.start + 20] | (tail.bytes[record - tail.start + 21] << 8);
    const long length = old > static_cast<long>(sizeof Mark - 1) ? old : static_cast<long>(sizeof Mark - 1);
    const unsigned char size[2] = {static_cast<unsigned char>(length & 0xFF), static_cast<unsigned char>(length >> 8)};
    marked = crt::fseek(file, record + 20, SEEK_SET) == 0 && crt::fwrite(size, 1, 2, file) == 2 &&
             crt::fwrite(Mark, 1, sizeof Mark - 1, file) == sizeof Mark - 1;
    for (long left = length - static_cast<long>(sizeof Mark - 1); marked && left > 0; --left)
      marked = crt::fwrite(" ", 1, 1, file) == 1;
  }
  return crt::fclose(file) == 0 && marked;
}

CopyMark TemplateCopyMarkOf(LPCSTR path) {
  FILE* file = nullptr;
  if (crt::fopen_s(&file, path, "rb") != 0 || file == nullptr) return CopyMark::kUnreadable;
  static Tail tail;
  const bool read = ReadTail(file, tail);
  crt::fclose(file);
  if (!read) return CopyMark::kUnreadable;
  const long record = FindEndRecord(tail.bytes, tail.length, tail.start);
  if (record < 0) return CopyMark::kUnmarked;
  const unsigned char* comment = tail.bytes + (record - tail.start) + EndRecord;
  const long length = tail.length - (record - tail.start) - EndRecord;
  return length >= static_cast<long>(sizeof Mark - 1) && std::memcmp(comment, Mark, sizeof Mark - 1) == 0
             ? CopyMark::kMarked
             : CopyMark::kUnmarked;
}
