// A file opened for reading raw bytes, with no line-end translation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/file_system.h"

namespace mdr {

class InputFile {
 public:
  InputFile() = default;
  ~InputFile() { close(); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  InputFile(InputFile&& other) noexcept { *this = std::move(other); }
  InputFile& operator=(InputFile&& other) noexcept;

  // Opens a file that can be read and rewound; a directory, a pipe or anything
  // else that is not a plain readable file does not open.
  bool open(FileSystem& files, const std::string& path);
  // Why the last open() failed: the system's error number (EISDIR for a
  // directory), or kNotARegularFile for a device or a pipe; 0 when it opened.
  int openError() const { return openError_; }
  static constexpr int kNotARegularFile = -1;
  bool isOpen() const { return handle_ != FileSystem::kNoHandle; }
  void close();

  // Reads up to `size` bytes; 0 at the end of the file, and on a read error,
  // which reading treats as the end.
  size_t read(char* destination, size_t size);
  // Whether a read has failed since the file was opened.
  bool failed() const { return failed_; }
  bool seek(uint64_t offset);
  // The file's length now; 0 when it cannot be told.
  uint64_t length() const;
  // Its length when it was opened.
  uint64_t lengthAtOpen() const { return lengthAtOpen_; }

 private:
  FileSystem* files_ = nullptr;
  FileSystem::Handle handle_ = FileSystem::kNoHandle;
  bool failed_ = false;
  int openError_ = 0;
  uint64_t lengthAtOpen_ = 0;
};

}  // namespace mdr
