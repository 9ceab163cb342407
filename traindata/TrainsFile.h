// Taking the train array out of trains.json at start-up: the file is a 12-byte
// lead-in, the array, and a 2-character tail counted as the file reads in text
// mode. Only the array's text is kept, in TrainsJsonText.
#pragma once

#include <cstddef>
#include <cstdint>

// Size in bytes of the file named by TrainsFileName; 0 when it cannot be opened.
std::int32_t FileSizeOf();

// Sets size to FileSizeOf() and fills TrainsJsonText, and TrainsLeadInLines
// and TrainsLeadInColumns with where it begins in the file; false only when the
// buffer for it was not obtained. A missing, unreadable or too short file gives
// an empty text and sets TrainsFileMissing (cleared otherwise); one larger
// than LargestTrainsFile (state/AppState.h) gives an empty text and sets TrainsFileTooLarge
// (cleared otherwise).
bool UnwrapTrainsJson(std::int32_t& size);

// Whether the file named would unwrap, as UnwrapTrainsJson unwraps
// TrainsFileName, to exactly the text that TrainsJsonText holds; false for a
// file that cannot be opened or is too short to hold a lead-in and a tail.
// Reads no further than the first difference, and keeps nothing.
bool UnwrapsToTrainsJsonText(const char* fileName);

// Obtains the buffer for TrainsJsonText; nullptr when the memory is not there.
// A variable so that tests can make the allocation fail.
using TrainsBufferAllocator = char* (*)(std::size_t bytes);
extern TrainsBufferAllocator AllocateTrainsBuffer;
