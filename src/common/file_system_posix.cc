// The system's own calls on POSIX systems.
#ifndef _WIN32

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/file_system.h"

namespace mdr {

namespace {

// Turns a negative result into errno, which has to be read before another system call can
// overwrite it; a descriptor or any other result from 0 up gives 0.
int errorOf(int result) {
  return result < 0 ? errno : 0;
}

// Runs `call` again while a signal interrupts it.
template <typename Call>
auto retried(Call call) {
  for (;;) {
    auto result = call();
    // A successful call may leave an old EINTR in errno, so the result is tested first.
    if (result >= 0 || errno != EINTR) return result;
  }
}

FileStatus statusOf(const struct stat& info) {
  FileStatus status;
  // stat() and fstat() follow links, so kLink can come only from the lstat() in linkStatus().
  if (S_ISREG(info.st_mode))
    status.kind = FileKind::kRegular;
  else if (S_ISDIR(info.st_mode))
    status.kind = FileKind::kDirectory;
  else if (S_ISLNK(info.st_mode))
    status.kind = FileKind::kLink;
  else
    status.kind = FileKind::kOther;
  // Drops the file type bits, which `kind` already tells: 0100644 becomes 0644.
  status.mode = static_cast<uint32_t>(info.st_mode & 07777);
  status.size = static_cast<uint64_t>(info.st_size);
  status.modified = static_cast<int64_t>(info.st_mtime);
  status.changed = static_cast<int64_t>(info.st_ctime);
  return status;
}

}  // namespace

int NativeFileSystem::open(const std::string& path, Access access, Handle& handle) {
  // Without O_NONBLOCK a pipe with no writer would hold the open forever; it
  // changes nothing in how a regular file is read.
  int flags = access == Access::kRead ? O_RDONLY | O_NONBLOCK : O_WRONLY | O_TRUNC;
  handle = retried([&] { return ::open(path.c_str(), flags | O_CLOEXEC); });
  return errorOf(handle);
}

// Writes a new suffix over the last six characters of `path` for each attempt, so `path` must hold
// at least six; on success it names the file created.
int NativeFileSystem::createUnique(std::string& path, Handle& handle) {
  const size_t suffixAt = path.size() - 6;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    path.replace(suffixAt, 6, uniqueSuffix(static_cast<uint64_t>(getpid()), attempt));
    // O_EXCL fails with EEXIST when the name is taken, so a file already there is neither opened
    // nor changed.
    handle = retried(
        [&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
    // Only a taken name is worth another suffix; a missing folder would fail the same way each
    // time.
    if (handle >= 0 || errno != EEXIST) return errorOf(handle);
  }
  return EEXIST;
}

int NativeFileSystem::close(Handle handle) {
  // After EINTR the descriptor is closed all the same.
  int result = ::close(handle);
  return result < 0 && errno != EINTR ? errno : 0;
}

int NativeFileSystem::read(Handle handle, char* destination, size_t size, size_t& got) {
  ssize_t result = retried([&] { return ::read(handle, destination, size); });
  // Fewer bytes than asked for is no error, and 0 bytes with a result of 0 means the end of the
  // file.
  got = result > 0 ? static_cast<size_t>(result) : 0;
  return result < 0 ? errno : 0;
}

int NativeFileSystem::write(Handle handle, const char* bytes, size_t size, size_t& written) {
  ssize_t result = retried([&] { return ::write(handle, bytes, size); });
  // A short write counts as success, so the caller has to go on from `written`.
  written = result > 0 ? static_cast<size_t>(result) : 0;
  return result < 0 ? errno : 0;
}

int NativeFileSystem::seek(Handle handle, uint64_t offset) {
  return lseek(handle, static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
}

int NativeFileSystem::sync(Handle handle) {
  return errorOf(retried([&] { return fsync(handle); }));
}

int NativeFileSystem::status(Handle handle, FileStatus& status) {
  struct stat info;
  if (fstat(handle, &info) != 0) return errno;
  status = statusOf(info);
  return 0;
}

int NativeFileSystem::setMode(Handle handle, uint32_t mode) {
  return errorOf(fchmod(handle, static_cast<mode_t>(mode)));
}

int NativeFileSystem::status(const std::string& path, FileStatus& status) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return errno;
  status = statusOf(info);
  return 0;
}

int NativeFileSystem::linkStatus(const std::string& path, FileStatus& status) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return errno;
  status = statusOf(info);
  return 0;
}

int NativeFileSystem::readLink(const std::string& path, std::string& target) {
  for (size_t room = 256;; room *= 2) {
    target.resize(room);
    ssize_t length = readlink(path.c_str(), target.data(), room);
    if (length < 0) return errno;
    // readlink() cuts a long target without an error and adds no NUL, so only a length below
    // `room` proves it whole: a target of 256 bytes fills the first buffer and is read again with
    // room for 512.
    if (static_cast<size_t>(length) < room) {
      target.resize(static_cast<size_t>(length));
      return 0;
    }
  }
}

// Fails with EEXIST when `name` exists, where rename() would replace it.
int NativeFileSystem::link(const std::string& existing, const std::string& name) {
  return errorOf(::link(existing.c_str(), name.c_str()));
}

int NativeFileSystem::rename(const std::string& from, const std::string& to) {
  return errorOf(std::rename(from.c_str(), to.c_str()));
}

int NativeFileSystem::remove(const std::string& path) {
  return errorOf(unlink(path.c_str()));
}

int NativeFileSystem::list(const std::string& folder, std::vector<std::string>& names) {
  DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
  if (directory == nullptr) return errno;
  names.clear();
  int error = 0;
  for (;;) {
    // readdir() returns null both at the end and on an error; only an errno cleared beforehand
    // tells them apart.
    errno = 0;
    const dirent* entry = readdir(directory);
    if (entry == nullptr) {
      error = errno;
      break;
    }
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  closedir(directory);
  return error;
}

// Syncing a file does not put its name on the disk; the folder that holds the name needs its own
// fsync().
int NativeFileSystem::syncFolder(const std::string& folder) {
  int handle = retried([&] {
    return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  });
  if (handle < 0) return errno;
  // Kept before the close below, which could change errno.
  int error = errorOf(retried([&] { return fsync(handle); }));
  ::close(handle);
  return error;
}

}  // namespace mdr

#endif  // _WIN32
