// One bulletin file on disk. Callers may be shown the bulletin at any moment,
// so a regular file is written to a temporary file beside it and renamed over
// it only when the run has succeeded; a failed run leaves the earlier bulletin
// exactly as it was. A path that is a device or a pipe is written directly.
#pragma once

#include <cstddef>
#include <string>

#include "common/file_system.h"

namespace mdr {

class BulletinFile {
 public:
  BulletinFile(FileSystem& files, std::string path) : files_(files), path_(std::move(path)) {}
  ~BulletinFile() { discard(); }
  BulletinFile(const BulletinFile&) = delete;
  BulletinFile& operator=(const BulletinFile&) = delete;

  // Creates the file that receives the bulletin, and removes what runs that
  // were killed left of this bulletin beside it. Error -6 when it cannot.
  void create();
  // Writes all of `bytes`; any failure is error -6.
  void write(const char* bytes, size_t size);
  // Gives up: removes the temporary file; a direct target is closed as it stands.
  void discard();

  // Puts the written bulletins in place, `first` and then `second` (either may
  // be none): both, or neither. Everything that can fail (syncing each file to
  // the disk, closing it) is done for both before either is renamed, and when
  // the second rename fails the first bulletin is put back as it was. Error -6
  // with the path of the bulletin that failed.
  static void commitBoth(BulletinFile* first, BulletinFile* second);

  bool isOpen() const { return handle_ != FileSystem::kNoHandle; }
  const std::string& path() const { return path_; }

 private:
  // How the bulletin that a rename replaces can be put back.
  enum class WayBack : uint8_t {
    kLink,       // a second name for it, kept under backup_
    kNoneThere,  // there was none: removing the new one puts things back
    kNone,       // the file system has no second names for a file
  };

  [[noreturn]] void fail();
  // Finds the file that the bulletin replaces (target_) and tells whether it
  // exists and what it is. A device or a pipe is opened there and then, and
  // true returned.
  bool openInPlace(FileStatus& earlier, bool& exists);
  void removeStaleTemporaries();
  // The steps that can fail before the rename: the bytes on the disk, the file closed.
  void finish();
  WayBack keepWayBack();
  void putInPlace();
  void putBack(WayBack way);
  void dropWayBack();
  std::string folder() const { return target_.substr(0, fileNameStart(target_)); }

  FileSystem& files_;
  std::string path_;       // as the user gave it; every message shows this
  std::string target_;     // the file that is replaced (a link's destination)
  std::string temporary_;  // empty when written directly
  std::string backup_;     // the second name of the bulletin replaced, while there is one
  FileSystem::Handle handle_ = FileSystem::kNoHandle;
  bool replaced_ = false;  // renamed into place
};

// Removes every temporary bulletin file when the process is interrupted or
// terminated, then lets the signal end the process. On Windows: on Ctrl-C,
// Ctrl-Break and when the console closes.
void removeTemporaryBulletinsOnSignals();

}  // namespace mdr
