#include "common/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>

namespace mdr {

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}

#ifdef _WIN32

bool InputFile::open(const std::string& path) {
  close();
  int handle = _open(path.c_str(), _O_RDONLY | _O_BINARY);
  if (handle < 0) return false;
  struct _stat64 status;
  if (_fstat64(handle, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
    _close(handle);
    return false;
  }
  handle_ = handle;
  return true;
}

void InputFile::close() {
  if (handle_ >= 0) _close(handle_);
  handle_ = -1;
}

size_t InputFile::read(char* destination, size_t size) {
  if (handle_ < 0 || size == 0) return 0;
  unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
  int got = _read(handle_, destination, chunk);
  return got > 0 ? static_cast<size_t>(got) : 0;
}

bool InputFile::seek(uint64_t offset) {
  return handle_ >= 0 && _lseeki64(handle_, static_cast<__int64>(offset), SEEK_SET) >= 0;
}

uint64_t InputFile::length() const {
  struct _stat64 status;
  return handle_ >= 0 && _fstat64(handle_, &status) == 0 ? static_cast<uint64_t>(status.st_size)
                                                          : 0;
}

#else

bool InputFile::open(const std::string& path) {
  close();
  // Without O_NONBLOCK a pipe with no writer would hold the open forever.
  int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (handle < 0) return false;
  struct stat status;
  // Only a regular file can be read twice from the start.
  if (fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(handle);
    return false;
  }
  int flags = fcntl(handle, F_GETFL);
  if (flags >= 0) fcntl(handle, F_SETFL, flags & ~O_NONBLOCK);
  handle_ = handle;
  return true;
}

void InputFile::close() {
  if (handle_ >= 0) ::close(handle_);
  handle_ = -1;
}

size_t InputFile::read(char* destination, size_t size) {
  if (handle_ < 0 || size == 0) return 0;
  for (;;) {
    ssize_t got = ::read(handle_, destination, size);
    if (got < 0 && errno == EINTR) continue;
    return got > 0 ? static_cast<size_t>(got) : 0;
  }
}

bool InputFile::seek(uint64_t offset) {
  return handle_ >= 0 && lseek(handle_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

uint64_t InputFile::length() const {
  struct stat status;
  return handle_ >= 0 && fstat(handle_, &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
}

#endif

}  // namespace mdr
