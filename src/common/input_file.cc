/*
 * Owns one read handle of a FileSystem and gives it up on reopening, on move assignment and on
 * destruction. open() keeps the handle only once its status shows a regular file, so a failed open
 * leaves the object closed. Reading, seeking and asking for the length go through files_, which
 * must outlive the open file; on a closed object they return 0 or false without touching it.
 */
#include "common/input_file.h"

#include <cerrno>

namespace mdr {

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    close();
    files_ = other.files_;
    handle_ = other.handle_;
    failed_ = other.failed_;
    lengthAtOpen_ = other.lengthAtOpen_;
    // The handle has one owner: left in `other`, it would be closed twice.
    other.handle_ = FileSystem::kNoHandle;
  }
  return *this;
}

bool InputFile::open(FileSystem& files, const std::string& path) {
  close();
  FileSystem::Handle handle;
  openError_ = files.open(path, FileSystem::Access::kRead, handle);
  if (openError_ != 0) return false;
  // Only a regular file can be read twice from the start.
  FileStatus status;
  openError_ = files.status(handle, status);
  if (openError_ == 0 && status.kind != FileKind::kRegular)
    openError_ = status.kind == FileKind::kDirectory ? EISDIR : kNotARegularFile;
  if (openError_ != 0) {
    files.close(handle);
    return false;
  }
  files_ = &files;
  handle_ = handle;
  failed_ = false;
  lengthAtOpen_ = status.size;
  return true;
}

void InputFile::close() {
  // Nothing was written: a failed close loses nothing.
  if (isOpen()) files_->close(handle_);
  handle_ = FileSystem::kNoHandle;
}

size_t InputFile::read(char* destination, size_t size) {
  if (!isOpen() || size == 0) return 0;
  size_t got = 0;
  if (files_->read(handle_, destination, size, got) != 0) failed_ = true;
  return got;
}

bool InputFile::seek(uint64_t offset) {
  return isOpen() && files_->seek(handle_, offset) == 0;
}

uint64_t InputFile::length() const {
  FileStatus status;
  return isOpen() && files_->status(handle_, status) == 0 ? status.size : 0;
}

}  // namespace mdr
