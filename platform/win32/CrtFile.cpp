#include "platform/win32/CrtFile.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/win32/Path.h"

namespace {

struct Mode {
  int openFlags = 0;
  bool text = true;
  const char* posixMode = nullptr;  // for fdopen/fopencookie
};

bool ParseMode(const char* mode, Mode* out) {
  char kind = mode[0];
  bool plus = false, seenT = false, seenB = false;
  for (const char* p = mode + 1; *p; ++p) {
    if (*p == '+' && !plus)
      plus = true;
    else if (*p == 't' && !seenT && !seenB)
      seenT = true;
    else if (*p == 'b' && !seenT && !seenB)
      seenB = true;
    else
      return false;
  }
  switch (kind) {
    case 'r':
      out->openFlags = plus ? O_RDWR : O_RDONLY;
      out->posixMode = plus ? "r+" : "r";
      break;
    case 'w':
      out->openFlags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
      out->posixMode = plus ? "w+" : "w";
      break;
    case 'a':
      out->openFlags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
      out->posixMode = plus ? "a+" : "a";
      break;
    default:
      return false;
  }
  out->text = !seenB;
  return true;
}

// A text-mode stream. The FILE buffers what the stream delivers, so that
// start-up's reads of a character at a time cost no read each. For
// its latest delivery the stream keeps which characters came from a CR LF pair,
// so that characters the FILE still holds are given back, and told, as bytes.
struct TextStream {
  int fd = -1;
  FILE* file = nullptr;
  unsigned char raw[4096];
  std::size_t rawPos = 0, rawLen = 0;  // read ahead from fd, not yet delivered
  off_t position = 0;                  // file offset of raw[rawPos]
  bool ctrlZ = false;                  // a Ctrl-Z ended the text
  std::size_t delivered = 0;           // characters in the latest delivery
  std::vector<std::size_t> pairs;      // its characters read from CR LF, ascending
};

std::mutex registryMutex;
std::map<FILE*, TextStream*>& Registry() {
  static std::map<FILE*, TextStream*> registry;
  return registry;
}

TextStream* FindText(FILE* file) {
  std::lock_guard<std::mutex> lock(registryMutex);
  auto it = Registry().find(file);
  return it == Registry().end() ? nullptr : it->second;
}

// Makes sure at least two raw bytes are buffered when the file has them.
bool Refill(TextStream* s) {
  if (s->rawPos > 0) {
    std::memmove(s->raw, s->raw + s->rawPos, s->rawLen - s->rawPos);
    s->rawLen -= s->rawPos;
    s->rawPos = 0;
  }
  while (s->rawLen < 2) {
    ssize_t n = ::read(s->fd, s->raw + s->rawLen, sizeof s->raw - s->rawLen);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    s->rawLen += std::size_t(n);
  }
  return true;
}

ssize_t TextRead(void* cookie, char* buf, size_t size) {
  auto* s = static_cast<TextStream*>(cookie);
  s->delivered = 0;
  s->pairs.clear();
  // Room for every character to be a pair, so that nothing below allocates.
  if (s->pairs.capacity() < size) {
    try {
      s->pairs.reserve(size);
    } catch (const std::bad_alloc&) {
      errno = ENOMEM;
      return -1;
    }
  }
  size_t out = 0;
  while (out < size && !s->ctrlZ) {
    if (s->rawLen - s->rawPos < 2 && !Refill(s)) {
      if (out == 0) return -1;
      break;
    }
    const std::size_t available = s->rawLen - s->rawPos;
    if (available == 0) break;
    const unsigned char* from = s->raw + s->rawPos;
    std::size_t used = 1;
    if (from[0] == 0x1A) {
      s->ctrlZ = true;
      break;
    } else if (from[0] == '\r') {
      // Refill keeps two bytes when the file has them: one alone is the last.
      if (available >= 2 && from[1] == '\n') {
        s->pairs.push_back(out);
        used = 2;
      }
      buf[out++] = used == 2 ? '\n' : '\r';
    } else {
      // The run up to the next CR or Ctrl-Z, found by memchr and copied at
      // once.
      // Pays: see doc/performance.md (text-mode runs).
      used = available < size - out ? available : size - out;
      if (const void* cr = std::memchr(from, '\r', used))
        used = std::size_t(static_cast<const unsigned char*>(cr) - from);
      if (const void* z = std::memchr(from, 0x1A, used))
        used = std::size_t(static_cast<const unsigned char*>(z) - from);
      std::memcpy(buf + out, from, used);
      out += used;
    }
    s->rawPos += used;
    s->position += off_t(used);
  }
  s->delivered = out;
  return ssize_t(out);
}

// Bytes of the file that the last `characters` characters delivered were read
// from; characters beyond the latest delivery (pushed back ones) count one.
off_t BytesOfLast(const TextStream* s, std::size_t characters) {
  const std::size_t inDelivery = characters < s->delivered ? characters : s->delivered;
  const auto first = std::lower_bound(s->pairs.begin(), s->pairs.end(), s->delivered - inDelivery);
  return off_t(characters) + off_t(s->pairs.end() - first);
}

void Forget(TextStream* s) {
  s->rawPos = s->rawLen = 0;
  s->delivered = 0;
  s->pairs.clear();
}

bool WriteAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= std::size_t(w);
  }
  return true;
}

ssize_t TextWrite(void* cookie, const char* buf, size_t size) {
  auto* s = static_cast<TextStream*>(cookie);
  if (s->rawPos != s->rawLen) {  // drop read-ahead: write where the reader stands
    if (::lseek(s->fd, s->position, SEEK_SET) < 0) return -1;
    Forget(s);
  }
  std::string out;
  out.reserve(size + size / 8);
  for (size_t i = 0; i < size; ++i) {
    if (buf[i] == '\n') out.push_back('\r');
    out.push_back(buf[i]);
  }
  if (!WriteAll(s->fd, out.data(), out.size())) return -1;
  off_t at = ::lseek(s->fd, 0, SEEK_CUR);
  if (at >= 0) s->position = at;
  s->delivered = 0;
  s->pairs.clear();
  return ssize_t(size);
}

// The FILE seeks from the current position only to ask for it (offset 0) and
// to give back characters it holds unread (a negative offset: fflush, a switch
// to writing); every other seek is in bytes.
int TextSeek(void* cookie, off64_t* offset, int whence) {
  auto* s = static_cast<TextStream*>(cookie);
  off_t target = *offset;
  if (whence == SEEK_CUR) {
    if (*offset == 0) {
      *offset = s->position;
      return 0;
    }
    target = *offset < 0 ? s->position - BytesOfLast(s, std::size_t(-*offset)) : s->position + *offset;
    whence = SEEK_SET;
  }
  off_t at = ::lseek(s->fd, target, whence);
  if (at < 0) return -1;
  Forget(s);
  s->position = at;
  s->ctrlZ = false;
  *offset = at;
  return 0;
}

int TextClose(void* cookie) {
  auto* s = static_cast<TextStream*>(cookie);
  {
    std::lock_guard<std::mutex> lock(registryMutex);
    Registry().erase(s->file);
  }
  int result = ::close(s->fd);
  delete s;
  return result;
}

FILE* OpenText(int fd, const Mode& mode) {
  auto* s = new TextStream;
  s->fd = fd;
  cookie_io_functions_t io{TextRead, TextWrite, TextSeek, TextClose};
  FILE* file = ::fopencookie(s, mode.posixMode, io);
  if (file == nullptr) {
    int error = errno;
    ::close(fd);
    delete s;
    errno = error;
    return nullptr;
  }
  s->file = file;
  std::lock_guard<std::mutex> lock(registryMutex);
  Registry()[file] = s;
  return file;
}

}  // namespace

namespace crt {

FILE* fopen(const char* filename, const char* mode) {
  FILE* file = nullptr;
  errno_t error = fopen_s(&file, filename, mode);
  if (error != 0) errno = error;
  return file;
}

errno_t fopen_s(FILE** pFile, const char* filename, const char* mode) {
  if (pFile == nullptr) return EINVAL;
  *pFile = nullptr;
  if (filename == nullptr || mode == nullptr || *filename == '\0' || *mode == '\0') return EINVAL;
  Mode parsed;
  if (!ParseMode(mode, &parsed)) {
    std::fprintf(stderr, "crt::fopen: mode \"%s\" is not supported\n", mode);
    return EINVAL;
  }
  std::string path = platform::PosixPath(filename);
  // Not waiting on a FIFO (an open for writing with no reader fails at once).
  int fd = ::open(path.c_str(), parsed.openFlags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EISDIR || errno == ENXIO ? EACCES : errno;
  struct stat st;
  // Windows opens only files as files: no folder, FIFO or device.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return EACCES;
  }
  FILE* file = parsed.text ? OpenText(fd, parsed) : ::fdopen(fd, parsed.posixMode);
  if (file == nullptr) {
    int error = errno;
    if (!parsed.text) ::close(fd);
    return error;
  }
  // No lock taken by each call (a cookie FILE takes one even with one thread).
  // Pays: see doc/performance.md (unlocked character reads).
  ::__fsetlocking(file, FSETLOCKING_BYCALLER);
  *pFile = file;
  return 0;
}

int fclose(FILE* stream) { return ::fclose(stream); }

int fseek(FILE* stream, long offset, int origin) {
  TextStream* s = FindText(stream);
  if (s == nullptr) return ::fseek(stream, offset, origin);
  // The FILE's own seek would count delivered characters; the stream seeks by
  // bytes itself, once the FILE has written what it holds or given back the
  // characters it holds unread.
  if (::fflush(stream) != 0) return -1;
  off64_t target = origin == SEEK_CUR ? s->position + offset : offset;
  if (TextSeek(s, &target, origin == SEEK_CUR ? SEEK_SET : origin) != 0) return -1;
  ::__fpurge(stream);
  ::clearerr(stream);
  return 0;
}

namespace {

// Windows' long has 32 bits: a position past it is an error there (EINVAL).
long AsWindowsLong(long position) {
  if (position <= 0x7FFFFFFFL) return position;
  errno = EINVAL;
  return -1;
}

long TellBytes(FILE* stream) {
  TextStream* s = FindText(stream);
  if (s == nullptr) return ::ftell(stream);
  // The FILE's own answer: the stream's position less the characters it holds
  // unread, or plus those it holds to write.
  const long told = ::ftell(stream);
  if (told < 0) return -1;
  if (told > s->position) {
    // Written first, so that the position counts each LF's CR.
    if (::fflush(stream) != 0) return -1;
    return long(s->position);
  }
  return long(s->position - BytesOfLast(s, std::size_t(s->position - told)));
}

}  // namespace

long ftell(FILE* stream) { return AsWindowsLong(TellBytes(stream)); }

// The unlocked forms, inline from glibc's header, for start-up's loop of an
// fgetc and an feof a character.
// Pays: see doc/performance.md (unlocked character reads).
int fgetc(FILE* stream) { return ::getc_unlocked(stream); }
char* fgets(char* str, int numChars, FILE* stream) { return ::fgets(str, numChars, stream); }
int fputs(const char* str, FILE* stream) { return ::fputs(str, stream); }
std::size_t fread(void* buffer, std::size_t size, std::size_t count, FILE* stream) {
  return ::fread(buffer, size, count, stream);
}
std::size_t fwrite(const void* buffer, std::size_t size, std::size_t count, FILE* stream) {
  return ::fwrite(buffer, size, count, stream);
}
int feof(FILE* stream) { return ::feof_unlocked(stream); }

int remove(const char* path) {
  std::string posix = platform::PosixPath(path);
  if (::unlink(posix.c_str()) == 0) return 0;
  if (errno == EISDIR) errno = EACCES;
  return -1;
}

}  // namespace crt
