// The bulletin files on Windows.
#ifdef _WIN32

#include <windows.h>

#include <cerrno>

#include "output/bulletin_file.h"
#include "output/temporary_names.h"

namespace mdr {

namespace {

// Runs on a thread of its own while the run goes on. It takes each name out
// of its slot and never frees it, so the run cannot free it underneath; the
// files were opened with FILE_SHARE_DELETE, so they go even while still open.
BOOL WINAPI removeTemporariesOnConsoleEvent(DWORD event) {
  for (auto& slot : temporaryNames)
    if (char* name = slot.exchange(nullptr)) DeleteFileA(name);
  // Ends as Windows' own handler does, so that the status tells of the
  // interrupt under wine too, whose handler ends with 0. After the other
  // events the system ends the process itself.
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) ExitProcess(STATUS_CONTROL_C_EXIT);
  return FALSE;
}

}  // namespace

void removeTemporaryBulletinsOnSignals() {
  SetConsoleCtrlHandler(removeTemporariesOnConsoleEvent, TRUE);
}

bool BulletinFile::openInPlace(FileStatus& earlier, bool& exists) {
  target_ = path_;
  // Only a device or a pipe opens as something other than a disk file; the
  // open is kept then, since opening a pipe twice would take two of its ends.
  // It neither creates nor truncates a file.
  FileSystem::Handle handle;
  if (files_.open(target_, FileSystem::Access::kWriteInPlace, handle) == 0) {
    FileStatus status;
    if (files_.status(handle, status) == 0 && status.kind == FileKind::kOther) {
      handle_ = handle;
      return true;
    }
    files_.close(handle);
  }
  int error = files_.status(target_, earlier);
  exists = error == 0;
  if (error != 0 && error != ENOENT) fail();
  if (exists && earlier.kind == FileKind::kDirectory) fail();
  return false;
}

}  // namespace mdr

#endif  // _WIN32
