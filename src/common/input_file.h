// A file opened for reading raw bytes, with no line-end translation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mdr {

class InputFile {
 public:
  InputFile() = default;
  ~InputFile() { close(); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  InputFile(InputFile&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }
  InputFile& operator=(InputFile&& other) noexcept;

  // Opens a file that can be read and rewound; a directory, a pipe or anything
  // else that is not a plain readable file does not open.
  bool open(const std::string& path);
  bool isOpen() const { return handle_ >= 0; }
  void close();

  // Reads up to `size` bytes; 0 at the end of the file, and on a read error,
  // which reading treats as the end.
  size_t read(char* destination, size_t size);
  bool seek(uint64_t offset);
  // The file's length now; 0 when it cannot be told.
  uint64_t length() const;

 private:
  int handle_ = -1;
};

}  // namespace mdr
