// The system's own calls on Windows. File names are kept as the program
// received them, in the ANSI code page, and handed to the ANSI functions,
// which read them the same way as the C runtime does.
#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>

#include "common/file_system.h"

namespace mdr {

namespace {

int errorFromSystem(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
      return ENOTSUP;
    case ERROR_TOO_MANY_LINKS:
      return EMLINK;
    default:
      return EIO;
  }
}

int lastError() {
  return errorFromSystem(GetLastError());
}

// A board that shows the bulletin at this moment holds it open and keeps it
// from being replaced, or given a second name; it lets go of it soon.
template <typename Call>
int retriedWhileHeld(Call call) {
  for (int attempt = 0;; ++attempt) {
    if (call()) return 0;
    DWORD error = GetLastError();
    bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                error == ERROR_LOCK_VIOLATION;
    if (!held || attempt == 20) return errorFromSystem(error);
    Sleep(100);
  }
}

// A handle of the C runtime for a Windows file handle.
int runtimeHandle(HANDLE file, FileSystem::Handle& handle) {
  handle = FileSystem::kNoHandle;
  if (file == INVALID_HANDLE_VALUE) return lastError();
  handle = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
  if (handle >= 0) return 0;
  CloseHandle(file);
  return EMFILE;
}

HANDLE systemHandle(FileSystem::Handle handle) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(handle));
}

// Seconds since 1970 from the hundreds of nanoseconds since 1601.
int64_t unixSeconds(LARGE_INTEGER time) {
  return (time.QuadPart - 116444736000000000LL) / 10000000LL;
}

int diskStatus(HANDLE file, FileStatus& status) {
  FILE_BASIC_INFO basic;
  LARGE_INTEGER size;
  if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) return lastError();
  bool folder = (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (!folder && !GetFileSizeEx(file, &size)) return lastError();
  status.kind = folder ? FileKind::kDirectory : FileKind::kRegular;
  status.mode = basic.FileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  status.size = folder ? 0 : static_cast<uint64_t>(size.QuadPart);
  status.modified = unixSeconds(basic.LastWriteTime);
  status.changed = unixSeconds(basic.ChangeTime);
  return 0;
}

}  // namespace

int NativeFileSystem::open(const std::string& path, Access access, Handle& handle) {
  if (access == Access::kRead) {
    handle = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    return handle < 0 ? errno : 0;
  }
  // Neither creates nor truncates: a device or a pipe is written as it is.
  return runtimeHandle(CreateFileA(path.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
                       handle);
}

int NativeFileSystem::createUnique(std::string& path, Handle& handle) {
  const size_t suffixAt = path.size() - 6;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    path.replace(suffixAt, 6, uniqueSuffix(GetCurrentProcessId(), attempt));
    // FILE_SHARE_DELETE lets a console handler remove the file while it is open.
    int error = runtimeHandle(CreateFileA(path.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr),
                              handle);
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

int NativeFileSystem::close(Handle handle) {
  return _close(handle) != 0 ? errno : 0;
}

int NativeFileSystem::read(Handle handle, char* destination, size_t size, size_t& got) {
  unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
  int result = _read(handle, destination, chunk);
  got = result > 0 ? static_cast<size_t>(result) : 0;
  return result < 0 ? errno : 0;
}

int NativeFileSystem::write(Handle handle, const char* bytes, size_t size, size_t& written) {
  unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
  int result = _write(handle, bytes, chunk);
  written = result > 0 ? static_cast<size_t>(result) : 0;
  return result < 0 ? errno : 0;
}

int NativeFileSystem::seek(Handle handle, uint64_t offset) {
  return _lseeki64(handle, static_cast<__int64>(offset), SEEK_SET) < 0 ? errno : 0;
}

int NativeFileSystem::sync(Handle handle) {
  return FlushFileBuffers(systemHandle(handle)) ? 0 : lastError();
}

int NativeFileSystem::status(Handle handle, FileStatus& status) {
  HANDLE file = systemHandle(handle);
  if (GetFileType(file) == FILE_TYPE_DISK) return diskStatus(file, status);
  // Only a device or a pipe opens as something other than a disk file.
  status = FileStatus{};
  status.kind = FileKind::kOther;
  return 0;
}

int NativeFileSystem::setMode(Handle handle, uint32_t mode) {
  // The new bulletin stays hidden or a system file when the one it replaces was.
  if (mode == 0) return 0;
  FILE_BASIC_INFO basic{};  // times of 0 stay as they are
  basic.FileAttributes = mode | FILE_ATTRIBUTE_ARCHIVE;
  return SetFileInformationByHandle(systemHandle(handle), FileBasicInfo, &basic, sizeof basic)
             ? 0
             : lastError();
}

int NativeFileSystem::status(const std::string& path, FileStatus& status) {
  // FILE_FLAG_BACKUP_SEMANTICS opens a folder too.
  HANDLE file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return lastError();
  int error = diskStatus(file, status);
  CloseHandle(file);
  return error;
}

int NativeFileSystem::linkStatus(const std::string& path, FileStatus& status) {
  return this->status(path, status);
}

int NativeFileSystem::readLink(const std::string&, std::string&) {
  return EINVAL;
}

int NativeFileSystem::link(const std::string& existing, const std::string& name) {
  return retriedWhileHeld([&] { return CreateHardLinkA(name.c_str(), existing.c_str(), nullptr); });
}

int NativeFileSystem::rename(const std::string& from, const std::string& to) {
  return retriedWhileHeld([&] {
    return MoveFileExA(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  });
}

int NativeFileSystem::remove(const std::string& path) {
  return DeleteFileA(path.c_str()) ? 0 : lastError();
}

int NativeFileSystem::list(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : lastError();
  int error = 0;
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(std::move(name));
  } while (FindNextFileA(search, &found));
  if (GetLastError() != ERROR_NO_MORE_FILES) error = lastError();
  FindClose(search);
  return error;
}

int NativeFileSystem::syncFolder(const std::string&) {
  // Every move was written through: the names are on the disk already.
  return 0;
}

}  // namespace mdr

#endif  // _WIN32
