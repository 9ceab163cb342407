#include "traindata/TrainsFile.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/win32/CrtFile.h"
#include "platform/win32/FileApi.h"
#include "state/AppState.h"

namespace {

constexpr long LeadInBytes = 12;
constexpr int TailCharacters = 2;

char* AllocateWithNew(std::size_t bytes) { return new (std::nothrow) char[bytes]; }

// Where the text after the lead-in begins in the file, for error positions:
// the line breaks among the lead-in's bytes and the bytes after the last one.
void MeasureLeadIn() {
  AppState.TrainsLeadInLines = 0;
  AppState.TrainsLeadInColumns = 0;
  FILE* file = crt::fopen(AppState.TrainsFileName, "rb");
  if (file == nullptr) return;
  char leadIn[LeadInBytes];
  const std::size_t read = crt::fread(leadIn, 1, sizeof leadIn, file);
  crt::fclose(file);
  for (std::size_t i = 0; i < read; ++i) {
    if (leadIn[i] == '\n') {
      ++AppState.TrainsLeadInLines;
      AppState.TrainsLeadInColumns = 0;
    } else {
      ++AppState.TrainsLeadInColumns;
    }
  }
}

// The size that the file's folder records, as far as int32 counts it; 0 for
// no such file, or one without a size (a FIFO).
std::int32_t DirectorySizeOf() {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(AppState.TrainsFileName, &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  FindClose(search);
  const unsigned long long size = (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
  return size > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(size);
}

// The file as its folder records it; found 0 for none.
TrainsFileStampRecord StampOf(const char* name) {
  TrainsFileStampRecord stamp{};
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(name, &found);
  if (search == INVALID_HANDLE_VALUE) return stamp;
  FindClose(search);
  stamp.found = 1;
  stamp.size = (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
  stamp.writeTime = (static_cast<unsigned long long>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                    found.ftLastWriteTime.dwLowDateTime;
  return stamp;
}

constexpr char WorkingTrainsFile[] = "trains.json";

// What a UTF-8 editor (Windows Notepad) may put before the text.
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

TrainsBufferAllocator AllocateTrainsBuffer = AllocateWithNew;

std::int32_t FileSizeOf() {
  FILE* file = crt::fopen(AppState.TrainsFileName, "rb");
  if (file == nullptr) return 0;
  crt::fseek(file, 0, SEEK_END);
  long size = crt::ftell(file);
  crt::fclose(file);
  // ftell cannot give a size beyond its long (2 GB on Windows): the folder's
  // record can, so that such a file is too large, never taken for a missing one.
  if (size < 0) return DirectorySizeOf();
  return size > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(size);
}

bool UnwrapTrainsJson(std::int32_t& size) {
  size = FileSizeOf();
  AppState.TrainsFileTooLarge = size > LargestTrainsFile ? 1 : 0;
  // At least one byte, so that even an empty text has its NUL; a file too
  // large to read is not read at all.
  std::size_t capacity = size > 0 && AppState.TrainsFileTooLarge == 0 ? static_cast<std::size_t>(size) : 1;
  char* text = AllocateTrainsBuffer(capacity);
  if (text == nullptr) return false;

  std::size_t count = 0;
  FILE* file = AppState.TrainsFileTooLarge == 0 ? crt::fopen(AppState.TrainsFileName, "r") : nullptr;
  const bool opened = file != nullptr;
  if (opened) {
    crt::fseek(file, LeadInBytes, SEEK_SET);
    // Text mode only shrinks the file, but the bound also holds if the file
    // grew since its size was taken.
    while (count + 1 < capacity) {
      int c = crt::fgetc(file);
      if (c == EOF || crt::feof(file)) break;
      text[count++] = static_cast<char>(c);
    }
    crt::fclose(file);
  }

  AppState.TrainsFileMissing = AppState.TrainsFileTooLarge == 0 && (!opened || count < TailCharacters) ? 1 : 0;
  AppState.TrainsFileUnreadable = AppState.TrainsFileTooLarge == 0 && !opened &&
                                          GetFileAttributesA(AppState.TrainsFileName) != INVALID_FILE_ATTRIBUTES
                                      ? 1
                                      : 0;
  std::size_t length = count >= TailCharacters ? count - TailCharacters : 0;
  text[length] = '\0';
  AppState.TrainsJsonText = text;
  AppState.TrainsJsonLength = static_cast<int>(length);
  AppState.TrainsJsonWhole = 0;
  MeasureLeadIn();
  return true;
}

bool UnwrapsToTrainsJsonText(const char* fileName) {
  FILE* file = crt::fopen(fileName, "r");
  if (file == nullptr) return false;
  // A whole file's text is the file without its byte-order mark.
  const bool whole = AppState.TrainsJsonWhole != 0;
  if (whole) {
    char mark[sizeof ByteOrderMark - 1];
    const std::size_t count = crt::fread(mark, 1, sizeof mark, file);
    if (count != sizeof mark || std::memcmp(mark, ByteOrderMark, sizeof mark) != 0) crt::fseek(file, 0, SEEK_SET);
  } else {
    crt::fseek(file, LeadInBytes, SEEK_SET);
  }
  const int tailCharacters = whole ? 0 : TailCharacters;
  const char* text = AppState.TrainsJsonText;
  const int length = text != nullptr ? AppState.TrainsJsonLength : 0;
  bool same = true;
  for (int i = 0; same && i < length; ++i) {
    const int c = crt::fgetc(file);
    same = c != EOF && static_cast<char>(c) == text[i];
  }
  // Then the tail, and nothing after it.
  int tail = 0;
  while (same && tail <= tailCharacters && crt::fgetc(file) != EOF) ++tail;
  crt::fclose(file);
  return same && tail == tailCharacters;
}

bool TakeWorkingTrainsFile(std::int32_t& size) {
  std::snprintf(AppState.TrainsFileName, sizeof AppState.TrainsFileName, "%s", WorkingTrainsFile);
  // Before the reading: a change made while it reads is seen next time.
  TrainsFileStampRecord stamp = StampOf(WorkingTrainsFile);
  char* previous = AppState.TrainsJsonText;
  if (!UnwrapTrainsJson(size)) return false;
  delete[] previous;
  AppState.TrainsFromFolder = AppState.TrainsFileMissing;
  stamp.unreadable = AppState.TrainsFileUnreadable;
  AppState.WorkingTrainsStamp = stamp;
  return true;
}

bool WorkingTrainsFileChanged() {
  const TrainsFileStampRecord now = StampOf(WorkingTrainsFile);
  const TrainsFileStampRecord& taken = AppState.WorkingTrainsStamp;
  if (now.found != taken.found) return true;
  return now.found != 0 && (taken.unreadable != 0 || now.size != taken.size || now.writeTime != taken.writeTime);
}

bool FolderHoldsTrainsFile() {
  char path[MAX_PATH];
  const int length = std::snprintf(path, sizeof path, "%s\\trains.json", AppState.SimulationFolder);
  if (length < 0 || length >= static_cast<int>(sizeof path)) return false;
  return StampOf(path).found != 0;
}

WholeTrainsFile ReadWholeTrainsFile() {
  WholeTrainsFile whole;
  const std::int32_t size = FileSizeOf();
  if (size <= 0 || size > LargestTrainsFile) return whole;
  // Its own NUL too: the text may be the whole file.
  const std::size_t capacity = static_cast<std::size_t>(size) + 1;
  whole.text.reset(AllocateTrainsBuffer(capacity));
  if (!whole.text) {
    whole.noMemory = true;
    return whole;
  }
  FILE* file = crt::fopen(AppState.TrainsFileName, "r");
  if (file == nullptr) {
    whole.text.reset();
    return whole;
  }
  std::size_t count = crt::fread(whole.text.get(), 1, capacity - 1, file);
  crt::fclose(file);
  const std::size_t mark = sizeof ByteOrderMark - 1;
  if (count >= mark && std::memcmp(whole.text.get(), ByteOrderMark, mark) == 0) {
    count -= mark;
    std::memmove(whole.text.get(), whole.text.get() + mark, count);
  }
  whole.text[count] = '\0';
  whole.length = count;
  return whole;
}
