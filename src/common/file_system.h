// Every call the program makes on files, behind one interface: a run gets the
// system's own from its entry point, and a test can hand it one that fails any
// chosen call. Each operation is one call of the system (on Windows its
// nearest equal) and returns that call's error as an errno value, 0 when it
// succeeded. They work on whole blocks, never on single lines or bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mdr {

enum class FileKind : uint8_t {
  kRegular,
  kDirectory,
  kLink,   // only from linkStatus
  kOther,  // a device, a pipe, a socket
};

struct FileStatus {
  FileKind kind = FileKind::kRegular;
  // What a file put in place of this one keeps: the permission bits, or on
  // Windows the hidden and system attributes.
  uint32_t mode = 0;
  uint64_t size = 0;
  // Seconds since 1970 by the file system's own clock: the last change to the
  // bytes, and the last change to the file or its names.
  int64_t modified = 0;
  int64_t changed = 0;
};

class FileSystem {
 public:
  using Handle = int;
  static constexpr Handle kNoHandle = -1;

  enum class Access : uint8_t {
    kRead,          // reading from the start; a pipe does not hold the open
    kWriteInPlace,  // writing an existing file or device where it stands
  };

  virtual ~FileSystem() = default;

  virtual int open(const std::string& path, Access access, Handle& handle) = 0;
  // Creates a new file for writing at `path`, whose last six characters
  // ("XXXXXX") are first replaced to give a name that no file has. It gets the
  // permissions of any new file (0666 less the umask).
  virtual int createUnique(std::string& path, Handle& handle) = 0;
  // The handle is gone afterwards, whatever the result.
  virtual int close(Handle handle) = 0;
  // At most `size` bytes; `got` is 0 at the end of the file.
  virtual int read(Handle handle, char* destination, size_t size, size_t& got) = 0;
  // At most `size` bytes; `written` says how many.
  virtual int write(Handle handle, const char* bytes, size_t size, size_t& written) = 0;
  virtual int seek(Handle handle, uint64_t offset) = 0;
  // Returns when everything written through the handle is on the disk.
  virtual int sync(Handle handle) = 0;
  virtual int status(Handle handle, FileStatus& status) = 0;
  virtual int setMode(Handle handle, uint32_t mode) = 0;

  // ENOENT when nothing has the name.
  virtual int status(const std::string& path, FileStatus& status) = 0;
  // The same for a symbolic link itself rather than what it points to.
  virtual int linkStatus(const std::string& path, FileStatus& status) = 0;
  virtual int readLink(const std::string& path, std::string& target) = 0;
  // A second name for the file `existing`; EEXIST when `name` is taken.
  virtual int link(const std::string& existing, const std::string& name) = 0;
  // Puts `from` in the place of `to` in one step, replacing what is there.
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int remove(const std::string& path) = 0;
  // The names in `folder` ("" for the current one), without "." and "..".
  virtual int list(const std::string& folder, std::vector<std::string>& names) = 0;
  // Returns when the names in `folder` are on the disk.
  virtual int syncFolder(const std::string& folder) = 0;
};

// The system's own calls.
class NativeFileSystem final : public FileSystem {
 public:
  int open(const std::string& path, Access access, Handle& handle) override;
  int createUnique(std::string& path, Handle& handle) override;
  int close(Handle handle) override;
  int read(Handle handle, char* destination, size_t size, size_t& got) override;
  int write(Handle handle, const char* bytes, size_t size, size_t& written) override;
  int seek(Handle handle, uint64_t offset) override;
  int sync(Handle handle) override;
  int status(Handle handle, FileStatus& status) override;
  int setMode(Handle handle, uint32_t mode) override;
  int status(const std::string& path, FileStatus& status) override;
  int linkStatus(const std::string& path, FileStatus& status) override;
  int readLink(const std::string& path, std::string& target) override;
  int link(const std::string& existing, const std::string& name) override;
  int rename(const std::string& from, const std::string& to) override;
  int remove(const std::string& path) override;
  int list(const std::string& folder, std::vector<std::string>& names) override;
  int syncFolder(const std::string& folder) override;
};

// Where the last part of `path` (its file name) starts: after its last
// separator ("/", on Windows also "\" and the ":" of a drive).
size_t fileNameStart(std::string_view path);

// For the implementations: six letters or digits (one case, for Windows) to
// try for a new name, which differ between processes, moments and attempts.
std::string uniqueSuffix(uint64_t processId, unsigned attempt);

}  // namespace mdr
