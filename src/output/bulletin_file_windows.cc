// The bulletin files on Windows.
#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "output/bulletin_file.h"
#include "output/temporary_names.h"

namespace mdr {

namespace {

// File names are kept as the program received them, in the ANSI code page,
// and handed to the ANSI functions, which read them the same way as the C
// runtime does when the logs are opened.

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

// The part of `path` up to and with its last separator; "C:" counts as one.
size_t nameStart(const std::string& path) {
  size_t separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? 0 : separator + 1;
}

// Six letters or digits that differ between processes and between calls.
std::string uniqueSuffix() {
  static std::atomic<uint64_t> calls{0};
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  uint64_t x = (static_cast<uint64_t>(GetCurrentProcessId()) << 32) ^
               static_cast<uint64_t>(counter.QuadPart) ^ (++calls * 0x9E3779B97F4A7C15ull);
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  // One case only: Windows file names do not tell the cases apart.
  const char* digits = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 6; ++i, x /= 36) suffix += digits[x % 36];
  return suffix;
}

// A handle of the C runtime for a Windows file handle, or -1.
int runtimeHandle(HANDLE file) {
  if (file == INVALID_HANDLE_VALUE) return -1;
  int handle = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
  if (handle < 0) CloseHandle(file);
  return handle;
}

}  // namespace

void removeTemporaryBulletinsOnSignals() {
  SetConsoleCtrlHandler(removeTemporariesOnConsoleEvent, TRUE);
}

void BulletinFile::create() {
  target_ = path_;
  // Only a device or a pipe opens as something other than a disk file; the
  // open is kept then, since opening a pipe twice would take two of its ends.
  // It neither creates nor truncates a file.
  HANDLE existing = CreateFileA(target_.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    if (GetFileType(existing) != FILE_TYPE_DISK) {
      handle_ = runtimeHandle(existing);
      if (handle_ < 0) fail();
      return;
    }
    CloseHandle(existing);
  }
  DWORD attributes = GetFileAttributesA(target_.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) fail();
  size_t start = nameStart(target_);
  std::string prefix = target_.substr(0, start) + "." + target_.substr(start) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix + uniqueSuffix();
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      break;
    }
    temporary_ = name;
    registerTemporary(temporary_);
    handle_ = runtimeHandle(file);
    break;
  }
  if (handle_ < 0) fail();
}

void BulletinFile::write(const char* bytes, size_t size) {
  if (handle_ < 0) return;
  while (size > 0) {
    unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    int written = _write(handle_, bytes, chunk);
    if (written <= 0) fail();
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

void BulletinFile::commit() {
  if (handle_ < 0) return;
  int handle = handle_;
  handle_ = -1;
  if (_close(handle) != 0) fail();
  if (temporary_.empty()) return;
  // The new bulletin stays hidden or a system file when the one it replaces was.
  DWORD earlier = GetFileAttributesA(target_.c_str());
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (earlier != INVALID_FILE_ATTRIBUTES && (earlier & kept) != 0)
    SetFileAttributesA(temporary_.c_str(), (earlier & kept) | FILE_ATTRIBUTE_ARCHIVE);
  // A board that shows the bulletin at this moment holds it open and keeps it
  // from being replaced; it lets go of it soon.
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) break;
    DWORD error = GetLastError();
    bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                error == ERROR_LOCK_VIOLATION;
    if (!held || attempt == 20) fail();
    Sleep(100);
  }
  unregisterTemporary(temporary_);
  temporary_.clear();
}

void BulletinFile::discard() {
  if (handle_ >= 0) _close(handle_);
  handle_ = -1;
  if (!temporary_.empty()) {
    DeleteFileA(temporary_.c_str());
    unregisterTemporary(temporary_);
    temporary_.clear();
  }
}

}  // namespace mdr

#endif  // _WIN32
