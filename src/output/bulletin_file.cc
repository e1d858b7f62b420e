#include "output/bulletin_file.h"

#include <cerrno>
#include <string_view>

#include "common/fatal.h"
#include "output/temporary_names.h"

namespace mdr {

// The system's own parts are in bulletin_file_posix.cc and bulletin_file_windows.cc.

namespace {

constexpr std::string_view kWayBackEnding = ".old";

// The errors of a file system that has no second names for a file (FAT, some
// network shares), or that refuses one for a file of another user.
bool noSecondNames(int error) {
  return error == EPERM || error == ENOTSUP || error == ENOSYS || error == EMLINK
#if EOPNOTSUPP != ENOTSUP
         || error == EOPNOTSUPP
#endif
      ;
}

}  // namespace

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

void BulletinFile::finish() {
  if (!isOpen()) return;
  // Without the sync a crash soon after the rename can leave an empty or short
  // bulletin in place of the earlier one. A device or a pipe keeps nothing.
  if (!temporary_.empty() && files_.sync(handle_) != 0) fail();
  FileSystem::Handle handle = handle_;
  handle_ = FileSystem::kNoHandle;
  if (files_.close(handle) != 0) fail();
}

BulletinFile::WayBack BulletinFile::keepWayBack() {
  backup_ = temporary_ + std::string(kWayBackEnding);
  int error = files_.link(target_, backup_);
  if (error == 0) {
    registerTemporary(backup_);
    return WayBack::kLink;
  }
  backup_.clear();
  if (error == ENOENT) return WayBack::kNoneThere;
  if (noSecondNames(error)) return WayBack::kNone;
  fail();
}

void BulletinFile::putInPlace() {
  if (temporary_.empty()) return;
  if (files_.rename(temporary_, target_) != 0) fail();
  unregisterTemporary(temporary_);
  temporary_.clear();
  replaced_ = true;
}

void BulletinFile::putBack(WayBack way) {
  if (way == WayBack::kNoneThere) files_.remove(target_);
  if (way != WayBack::kLink) return;
  // Should this fail as well, the earlier bulletin is still there under its
  // second name.
  files_.rename(backup_, target_);
  unregisterTemporary(backup_);
  backup_.clear();
}

void BulletinFile::dropWayBack() {
  if (backup_.empty()) return;
  // One that stays is removed by a later run.
  files_.remove(backup_);
  unregisterTemporary(backup_);
  backup_.clear();
}

void BulletinFile::commitBoth(BulletinFile* first, BulletinFile* second) {
  if (first != nullptr) first->finish();
  if (second != nullptr) second->finish();
  bool bothRenamed = first != nullptr && !first->temporary_.empty() && second != nullptr &&
                     !second->temporary_.empty();
  WayBack way = bothRenamed ? first->keepWayBack() : WayBack::kNone;
  if (first != nullptr) {
    try {
      first->putInPlace();
    } catch (const FatalError&) {
      first->dropWayBack();
      throw;
    }
  }
  if (second != nullptr) {
    try {
      second->putInPlace();
    } catch (const FatalError&) {
      if (first != nullptr) first->putBack(way);
      throw;
    }
  }
  if (first != nullptr) first->dropWayBack();
  // Both bulletins are whole and in place now: should a folder fail to sync,
  // only how long they last is in doubt, and the run has still succeeded.
  if (first != nullptr && first->replaced_) first->files_.syncFolder(first->folder());
  if (second != nullptr && second->replaced_ &&
      (first == nullptr || !first->replaced_ || first->folder() != second->folder()))
    second->files_.syncFolder(second->folder());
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
