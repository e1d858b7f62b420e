#include "output/bulletin_file.h"

#include "common/fatal.h"
#include "output/temporary_names.h"

namespace mdr {

// The system's own parts are in bulletin_file_posix.cc and bulletin_file_windows.cc.

void BulletinFile::fail() {
  discard();
  throw FatalError::cannotCreate(path_);
}

void BulletinFile::create() {
  FileStatus earlier;
  bool exists = false;
  if (openInPlace(earlier, exists)) return;
  size_t nameAt = fileNameStart(target_);
  temporary_ = target_.substr(0, nameAt) + "." + target_.substr(nameAt) + ".XXXXXX";
  if (files_.createUnique(temporary_, handle_) != 0) {
    handle_ = FileSystem::kNoHandle;
    temporary_.clear();
    fail();
  }
  registerTemporary(temporary_);
  if (exists && files_.setMode(handle_, earlier.mode) != 0) fail();
}

void BulletinFile::write(const char* bytes, size_t size) {
  if (!isOpen()) return;
  while (size > 0) {
    size_t written = 0;
    if (files_.write(handle_, bytes, size, written) != 0 || written == 0) fail();
    bytes += written;
    size -= written;
  }
}

void BulletinFile::commit() {
  if (!isOpen()) return;
  FileSystem::Handle handle = handle_;
  handle_ = FileSystem::kNoHandle;
  if (files_.close(handle) != 0) fail();
  if (temporary_.empty()) return;
  if (files_.rename(temporary_, target_) != 0) fail();
  unregisterTemporary(temporary_);
  temporary_.clear();
}

void BulletinFile::discard() {
  if (isOpen()) files_.close(handle_);
  handle_ = FileSystem::kNoHandle;
  if (!temporary_.empty()) {
    files_.remove(temporary_);
    unregisterTemporary(temporary_);
    temporary_.clear();
  }
}

}  // namespace mdr
