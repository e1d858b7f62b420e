// The bulletin files on POSIX systems.
#ifndef _WIN32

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

}  // namespace

void removeTemporaryBulletinsOnSignals() {
  signal(SIGINT, removeTemporariesAndExit);
  signal(SIGTERM, removeTemporariesAndExit);
  signal(SIGHUP, removeTemporariesAndExit);
}

bool BulletinFile::openInPlace(FileStatus& earlier, bool& exists) {
  // Follows symbolic links, so that the file a link points to is replaced and
  // the link stays.
  target_ = path_;
  for (int hops = 0; hops < 40; ++hops) {
    FileStatus status;
    int error = files_.linkStatus(target_, status);
    if (error == ENOENT) break;
    if (error != 0) fail();
    if (status.kind != FileKind::kLink) break;
    std::string link;
    if (files_.readLink(target_, link) != 0) fail();
    target_ = (!link.empty() && link.front() == '/') ? link : folder() + link;
  }
  int error = files_.status(target_, earlier);
  exists = error == 0;
  if (error != 0 && error != ENOENT) fail();
  if (!exists || earlier.kind == FileKind::kRegular) return false;
  if (earlier.kind == FileKind::kDirectory) fail();
  // A device or a pipe cannot be replaced; it gets the bulletin as it is written.
  if (files_.open(target_, FileSystem::Access::kWriteInPlace, handle_) != 0) fail();
  return true;
}

}  // namespace mdr

#endif  // _WIN32
