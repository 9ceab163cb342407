// The C run-time's file calls with Windows paths and Windows modes.
//
// Mode: "r", "w" or "a", optionally "+", optionally 't' (text, the default) or
// 'b' (binary). Other Windows mode letters (c, n, N, S, R, T, D, ccs=) are not
// supported: fopen fails with EINVAL and says so on stderr.
//
// Text mode, as the Windows CRT has it: reading delivers each CR LF pair as one
// LF (a lone CR stays CR) and ends at a Ctrl-Z byte (0x1A); writing turns each LF
// into CR LF. ftell and fseek count bytes of the file in both modes, so
// fseek(f, 12, SEEK_SET) in text mode goes to byte 12. As Windows' long has
// 32 bits, ftell fails (-1, EINVAL) at a position past 2^31 - 1 bytes.
// Binary mode passes bytes through untouched.
//
// Only regular files open, as on Windows: a folder, FIFO or device fails with
// EACCES at once (a FIFO is never waited on).
//
// Streams are buffered, as the CRT's are: what is written reaches the file at
// fflush, fclose, a seek or a full buffer. Unlike the CRT's, they take no lock
// of their own: use each stream from one thread at a time, as the program does.
//
// The streams are real FILE*s; every call below works on them, and so do the
// standard calls that these do not wrap (fprintf, ferror, ...). In text mode
// use crt::ftell and crt::fseek rather than ::ftell/::fseek, which count
// delivered characters instead of bytes.
#pragma once

#include <cstdio>

typedef int errno_t;

namespace crt {

using ::FILE;

FILE* fopen(const char* filename, const char* mode);
// Windows contract: *pFile is the stream or NULL; the result is 0 or the errno
// value (EINVAL for a NULL pFile, filename or mode).
errno_t fopen_s(FILE** pFile, const char* filename, const char* mode);
int fclose(FILE* stream);
int fseek(FILE* stream, long offset, int origin);
long ftell(FILE* stream);
int fgetc(FILE* stream);
char* fgets(char* str, int numChars, FILE* stream);
int fputs(const char* str, FILE* stream);
std::size_t fread(void* buffer, std::size_t size, std::size_t count, FILE* stream);
std::size_t fwrite(const void* buffer, std::size_t size, std::size_t count, FILE* stream);
int feof(FILE* stream);
// Deletes a file (not a folder: a folder gives EACCES, as on Windows).
int remove(const char* path);

}  // namespace crt
