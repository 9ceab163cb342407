// Taking the train array out of trains.json: the file is a 12-byte lead-in,
// the array, and a 2-character tail counted as the file reads in text mode.
// Only the array's text is kept, in TrainsJsonText. Where that text holds no
// train list, the whole file is read instead (ReadWholeTrainsFile).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Size in bytes of the file named by TrainsFileName; 0 when it cannot be opened.
std::int32_t FileSizeOf();

// Sets size to FileSizeOf() and fills TrainsJsonText, and TrainsLeadInLines
// and TrainsLeadInColumns with where it begins in the file; false only when the
// buffer for it was not obtained. A missing, unreadable or too short file gives
// an empty text and sets TrainsFileMissing (cleared otherwise), an unreadable
// one TrainsFileUnreadable too; one larger than LargestTrainsFile
// (state/AppState.h) gives an empty text and sets TrainsFileTooLarge (cleared
// otherwise). Clears TrainsJsonWhole.
bool UnwrapTrainsJson(std::int32_t& size);

// Whether the file named would give exactly the text that TrainsJsonText
// holds, taken as that text was: unwrapped as UnwrapTrainsJson unwraps, or
// whole (TrainsJsonWhole) as ReadWholeTrainsFile reads; false for a file that
// cannot be opened or is too short to hold a lead-in and a tail. Reads no
// further than the first difference, and keeps nothing.
bool UnwrapsToTrainsJsonText(const char* fileName);

// The working directory's trains.json, as start-up takes it and a conversion
// takes it again once it changed: TrainsFileName names it, WorkingTrainsStamp
// records it as it was before it was read, UnwrapTrainsJson reads it and
// TrainsFromFolder says whether it gave no text. The text it replaces is given
// back. False, with nothing changed, when the buffer was not obtained.
bool TakeWorkingTrainsFile(std::int32_t& size);

// Whether the working directory's trains.json is not as WorkingTrainsStamp
// recorded it: another size or last write time, there or gone. One that could
// not be opened counts as changed while it is there, since a permission
// granted since changes neither.
bool WorkingTrainsFileChanged();

// Whether the chosen folder (SimulationFolder) holds a trains.json: the
// dialog's folder test, by FindFirstFileA. A folder whose file name would not
// fit a MAX_PATH buffer counts as holding none.
bool FolderHoldsTrainsFile();

// The whole of the file named by TrainsFileName as it reads in text mode, a
// UTF-8 byte-order mark left out, followed by a NUL, in a buffer of the
// allocator's. No text when the file cannot be read, is empty or is larger
// than LargestTrainsFile; noMemory when its buffer was not obtained.
struct WholeTrainsFile {
  std::unique_ptr<char[]> text;
  std::size_t length = 0;
  bool noMemory = false;
};
WholeTrainsFile ReadWholeTrainsFile();

// Obtains the buffer for TrainsJsonText; nullptr when the memory is not there.
// A variable so that tests can make the allocation fail.
using TrainsBufferAllocator = char* (*)(std::size_t bytes);
extern TrainsBufferAllocator AllocateTrainsBuffer;
