#include "platform/win32/CrtFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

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
    if (*p == '+' && !plus) plus = true;
    else if (*p == 't' && !seenT && !seenB) seenT = true;
    else if (*p == 'b' && !seenT && !seenB) seenB = true;
    else return false;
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

// A text-mode stream: the FILE is unbuffered, so that every byte it has handed
// out has been taken from here and `position` is the stream's byte offset.
struct TextStream {
  int fd = -1;
  FILE* file = nullptr;
  unsigned char raw[4096];
  std::size_t rawPos = 0, rawLen = 0;  // read ahead from fd, not yet delivered
  off_t position = 0;                  // file offset of raw[rawPos]
  bool ctrlZ = false;                  // a Ctrl-Z ended the text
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
  size_t out = 0;
  while (out < size && !s->ctrlZ) {
    if (s->rawLen - s->rawPos < 2 && !Refill(s)) return out > 0 ? ssize_t(out) : -1;
    if (s->rawPos == s->rawLen) break;
    unsigned char c = s->raw[s->rawPos];
    if (c == 0x1A) {
      s->ctrlZ = true;
      break;
    }
    std::size_t used = 1;
    if (c == '\r' && s->rawPos + 1 < s->rawLen && s->raw[s->rawPos + 1] == '\n') {
      c = '\n';
      used = 2;
    }
    buf[out++] = char(c);
    s->rawPos += used;
    s->position += off_t(used);
  }
  return ssize_t(out);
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
    s->rawPos = s->rawLen = 0;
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
  return ssize_t(size);
}

int TextSeek(void* cookie, off64_t* offset, int whence) {
  auto* s = static_cast<TextStream*>(cookie);
  off_t target = *offset;
  if (whence == SEEK_CUR) {
    target += s->position;
    whence = SEEK_SET;
  }
  off_t at = ::lseek(s->fd, target, whence);
  if (at < 0) return -1;
  s->rawPos = s->rawLen = 0;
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
  ::setvbuf(file, nullptr, _IONBF, 0);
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
  *pFile = file;
  return 0;
}

int fclose(FILE* stream) { return ::fclose(stream); }

int fseek(FILE* stream, long offset, int origin) {
  TextStream* s = FindText(stream);
  if (s == nullptr) return ::fseek(stream, offset, origin);
  // The FILE's own seek would count delivered characters; the stream seeks by
  // bytes itself. Being unbuffered, the FILE holds nothing that this loses.
  if (::fflush(stream) != 0) return -1;
  off64_t target = offset;
  if (TextSeek(s, &target, origin) != 0) return -1;
  ::__fpurge(stream);
  ::clearerr(stream);
  return 0;
}

long ftell(FILE* stream) {
  TextStream* s = FindText(stream);
  return s == nullptr ? ::ftell(stream) : long(s->position);
}

int fgetc(FILE* stream) { return ::fgetc(stream); }
char* fgets(char* str, int numChars, FILE* stream) { return ::fgets(str, numChars, stream); }
int fputs(const char* str, FILE* stream) { return ::fputs(str, stream); }
std::size_t fread(void* buffer, std::size_t size, std::size_t count, FILE* stream) {
  return ::fread(buffer, size, count, stream);
}
std::size_t fwrite(const void* buffer, std::size_t size, std::size_t count, FILE* stream) {
  return ::fwrite(buffer, size, count, stream);
}
int feof(FILE* stream) { return ::feof(stream); }

int remove(const char* path) {
  std::string posix = platform::PosixPath(path);
  if (::unlink(posix.c_str()) == 0) return 0;
  if (errno == EISDIR) errno = EACCES;
  return -1;
}

}  // namespace crt
