// The bulletin files on POSIX systems.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "output/bulletin_file.h"
#include "output/temporary_names.h"

namespace mdr {

namespace {

extern "C" void removeTemporariesAndExit(int signalNumber) {
  for (auto& slot : temporaryNames)
    if (char* name = slot.load()) unlink(name);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows symbolic links, so that the file a link points to is replaced and
// the link stays.
std::string resolveLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    std::string target(static_cast<size_t>(status.st_size) + 256, '\0');
    ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<size_t>(length) >= target.size()) break;
    target.resize(static_cast<size_t>(length));
    path = (!target.empty() && target.front() == '/') ? target : directoryOf(path) + target;
  }
  return path;
}

mode_t currentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

}  // namespace

void removeTemporaryBulletinsOnSignals() {
  signal(SIGINT, removeTemporariesAndExit);
  signal(SIGTERM, removeTemporariesAndExit);
  signal(SIGHUP, removeTemporariesAndExit);
}

void BulletinFile::create() {
  target_ = resolveLinks(path_);
  struct stat status;
  bool exists = stat(target_.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) fail();
  if (exists && !S_ISREG(status.st_mode)) {
    // A device or a pipe cannot be replaced; it gets the bulletin as it is written.
    handle_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (handle_ < 0) fail();
    return;
  }
  size_t slash = target_.rfind('/');
  std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  temporary_ = directoryOf(target_) + "." + base + ".XXXXXX";
  handle_ = mkostemp(temporary_.data(), O_CLOEXEC);
  if (handle_ < 0) {
    temporary_.clear();
    fail();
  }
  registerTemporary(temporary_);
  mode_t mode = exists ? (status.st_mode & 07777) : (0666 & ~currentUmask());
  if (fchmod(handle_, mode) != 0) fail();
}

void BulletinFile::write(const char* bytes, size_t size) {
  if (handle_ < 0) return;
  while (size > 0) {
    ssize_t written = ::write(handle_, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) fail();
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

void BulletinFile::commit() {
  if (handle_ < 0) return;
  int handle = handle_;
  handle_ = -1;
  if (::close(handle) != 0) fail();
  if (temporary_.empty()) return;
  if (rename(temporary_.c_str(), target_.c_str()) != 0) fail();
  unregisterTemporary(temporary_);
  temporary_.clear();
}

void BulletinFile::discard() {
  if (handle_ >= 0) ::close(handle_);
  handle_ = -1;
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    unregisterTemporary(temporary_);
    temporary_.clear();
  }
}

}  // namespace mdr

#endif  // _WIN32
