// Files held in memory, behind the same interface as the system's own: for
// fuzz targets that run the program tens of thousands of times a second, and
// for tests that want files without a disk. It answers each call as a POSIX
// system does, with the same errors, so that the run cannot tell. One tree of
// folders, whose root is also the current folder: "/x", "./x" and "x" are
// one file. No symbolic links and no devices. Safe to call from several
// threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"

namespace mdr {

class MemoryFileSystem final : public FileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;

  // For the test or target that holds it; each returns an errno value as the
  // calls below do. The folders on the way are made when they are missing.
  int put(const std::string& path, std::string_view bytes);
  int append(const std::string& path, std::string_view bytes);
  int makeFolder(const std::string& path);
  // A file's bytes, or nothing when `path` names no file.
  std::optional<std::string> contents(const std::string& path) const;
  // Forgets every file and folder; handles still open keep their files.
  void clear();
  // How many handles are open: each one the program opened and never closed.
  size_t openHandles() const;
  // The time, in seconds since 1970, stamped on each change from now on.
  void setClock(int64_t seconds);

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

 private:
  struct Node;
  using NodePointer = std::shared_ptr<Node>;
  struct OpenFile {
    NodePointer node;
    uint64_t offset = 0;
    bool writable = false;
  };
  // Where a name goes: its folder, and its last part.
  struct Place {
    Node* folder = nullptr;
    std::string name;
  };

  // What `path` names, walked from the root part by part: "." stays, ".."
  // goes back a folder (never above the root).
  int find(std::string_view path, NodePointer& node) const;
  // The folder a new name goes into, which must exist.
  int placeOf(std::string_view path, Place& place) const;
  // Makes the folders that the first `count` parts of a path name, where missing.
  int makeFolders(const std::vector<std::string_view>& parts, size_t count);
  int putFile(const std::string& path, std::string_view bytes, bool replace);
  OpenFile* openFile(Handle handle);
  Handle keep(OpenFile file);
  NodePointer newNode(FileKind kind, uint32_t mode) const;
  void touch(Node& node, bool bytesChanged) const;
  static FileStatus statusOf(const Node& node);
  static bool holds(const Node& node, const Node* folder);

  mutable std::mutex mutex_;
  NodePointer root_;
  std::vector<std::optional<OpenFile>> handles_;  // by handle
  size_t openHandles_ = 0;
  uint64_t created_ = 0;  // for unique names
  int64_t clock_ = 0;
};

}  // namespace mdr
