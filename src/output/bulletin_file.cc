#include "output/bulletin_file.h"

#include <cerrno>
#include <string_view>
#include <vector>

#include "common/fatal.h"
#include "output/temporary_names.h"

namespace mdr {

// The system's own parts are in bulletin_file_posix.cc and bulletin_file_windows.cc.

namespace {

// A temporary file that is older than this belongs to no run going on: a run
// writes its temporary files from start to end in much less.
constexpr int64_t kStaleAfterSeconds = 60 * 60;

constexpr std::string_view kWayBackEnding = ".old";

enum class Leftover : uint8_t { kNone, kTemporary, kWayBack };

bool isLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// What `name` is to the bulletin named `bulletin`: one of its temporary files
// ("." NAME "." and six letters or digits), the second name of a bulletin it
// replaced (the same with ".old"), or neither.
Leftover leftoverOf(std::string_view name, std::string_view bulletin) {
  if (name.size() < bulletin.size() + 8 || name[0] != '.' ||
      name.substr(1, bulletin.size()) != bulletin || name[bulletin.size() + 1] != '.')
    return Leftover::kNone;
  std::string_view suffix = name.substr(bulletin.size() + 2);
  for (size_t i = 0; i < 6; ++i)
    if (!isLetterOrDigit(suffix[i])) return Leftover::kNone;
  if (suffix.size() == 6) return Leftover::kTemporary;
  return suffix.substr(6) == kWayBackEnding ? Leftover::kWayBack : Leftover::kNone;
}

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
  removeStaleTemporaries();
}

void BulletinFile::removeStaleTemporaries() {
  // The file system's own clock stamped the leftovers, and tells the time now
  // by the file just made: no other clock is compared with it.
  FileStatus own;
  std::vector<std::string> names;
  const std::string folder = this->folder();
  if (files_.status(handle_, own) != 0 || files_.list(folder, names) != 0) return;
  std::string_view bulletin = std::string_view(target_).substr(folder.size());
  std::string_view ownName = std::string_view(temporary_).substr(folder.size());
  for (const std::string& name : names) {
    Leftover kind = leftoverOf(name, bulletin);
    if (kind == Leftover::kNone || name == ownName) continue;
    std::string path = folder + name;
    FileStatus status;
    if (files_.linkStatus(path, status) != 0 || status.kind != FileKind::kRegular) continue;
    // A second name shares the times of the bulletin it names; only the change
    // of its names tells when it was made.
    int64_t since = kind == Leftover::kWayBack ? status.changed : status.modified;
    if (own.modified - since > kStaleAfterSeconds) files_.remove(path);
  }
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
