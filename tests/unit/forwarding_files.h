// A file system that hands every call to the system's own: a test overrides
// only the calls it watches or fails.
#pragma once

#include <string>
#include <vector>

#include "common/file_system.h"

namespace mdr::testing {

// Implements the file system interface by passing each call, with its arguments and result code,
// to a private native file system. A test derives from it and overrides single calls; the rest
// keep working on real files. Because the native object is private, an override that still wants
// the real effect calls this class's version of the method. The native object is separate, so
// calls it makes on itself don't come back to the test's overrides.
class ForwardingFiles : public FileSystem {
 public:
  int open(const std::string& path, Access access, Handle& handle) override {
    return real_.open(path, access, handle);
  }
  // `path` goes on by reference, so a name filled in by the native call reaches the caller.
  int createUnique(std::string& path, Handle& handle) override {
    return real_.createUnique(path, handle);
  }
  int close(Handle handle) override { return real_.close(handle); }
  int read(Handle handle, char* destination, size_t size, size_t& got) override {
    return real_.read(handle, destination, size, got);
  }
  int write(Handle handle, const char* bytes, size_t size, size_t& written) override {
    return real_.write(handle, bytes, size, written);
  }
  int seek(Handle handle, uint64_t offset) override { return real_.seek(handle, offset); }
  int sync(Handle handle) override { return real_.sync(handle); }
  int status(Handle handle, FileStatus& status) override { return real_.status(handle, status); }
  int setMode(Handle handle, uint32_t mode) override { return real_.setMode(handle, mode); }
  // Separate from the overload that takes a handle: a test that watches or fails status calls by
  // path leaves those by handle untouched, and the other way round.
  int status(const std::string& path, FileStatus& status) override {
    return real_.status(path, status);
  }
  int linkStatus(const std::string& path, FileStatus& status) override {
    return real_.linkStatus(path, status);
  }
  int readLink(const std::string& path, std::string& target) override {
    return real_.readLink(path, target);
  }
  int link(const std::string& existing, const std::string& name) override {
    return real_.link(existing, name);
  }
  int rename(const std::string& from, const std::string& to) override {
    return real_.rename(from, to);
  }
  int remove(const std::string& path) override { return real_.remove(path); }
  int list(const std::string& folder, std::vector<std::string>& names) override {
    return real_.list(folder, names);
  }
  int syncFolder(const std::string& folder) override { return real_.syncFolder(folder); }

 private:
  NativeFileSystem real_;
};

}  // namespace mdr::testing
