// Reads a file as the board's tools always have: in lines of at most 254 bytes,
// a longer line arriving as several pieces, each ending after its LF when one
// comes first. Reads in large blocks and hands out views into its buffer, so a
// line costs no copy.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/input_file.h"

namespace mdr {

class LineReader {
 public:
  static constexpr size_t kMaxLine = 254;
  static constexpr size_t kDefaultBlock = 128 * 1024;
  // What a buffer holds beyond a small file's length when it opens, for the
  // lines the board adds while the file is read.
  static constexpr size_t kGrowthRoom = 4096;

  explicit LineReader(size_t blockSize = kDefaultBlock) : blockSize_(blockSize) {}

  // Opens the file; its read buffer is taken only then.
  bool open(FileSystem& files, const std::string& path);
  bool isOpen() const { return file_.isOpen(); }
  // Why the last open() failed (InputFile::openError); 0 when it opened.
  int openError() const { return file_.openError(); }
  void close() {
    file_.close();
    buffer_.reset();
    capacity_ = 0;
  }

  // The next line, valid until the next call. Its text ends at the first NUL
  // byte, as every test on a line reads it, and keeps its line end. False at
  // the end of the input.
  bool next(std::string_view& text);
  // The piece next() handed out last as the file holds it, its NUL bytes and
  // its line end included: for a reader that tells where in the file it is.
  // Only right after next(); empty anywhere else.
  std::string_view lastPiece() const { return {buffer_.get() + pieceStart_, begin_ - pieceStart_}; }
  // Takes back the piece next() handed out last, so that the next call of
  // next() gives it again and position() stands at its start: for a line that
  // ends one call and belongs to the next. Only right after next(); anywhere
  // else it takes back nothing.
  void unread() {
    begin_ = pieceStart_;
    nextNul_ = pieceNul_;
  }

  // For skimming: the bytes read ahead from the current position, at least a
  // whole line piece unless the input ends first; empty at the end.
  std::string_view buffered() {
    if (end_ - begin_ < kMaxLine && !atEnd_ && capacity_ > 0) refill();
    return {buffer_.get() + begin_, end_ - begin_};
  }
  // Passes over `count` bytes of buffered(); they must end where a line piece ends.
  void skip(size_t count) {
    begin_ += count;
    if (nextNul_ < begin_) findNextNul(begin_);
    forgetPiece();
  }

  // Whether everything up to the end of the input has been read ahead.
  bool atEnd() const { return atEnd_; }
  // Whether the input ended early, where a read failed.
  bool failed() const { return file_.failed(); }

  // Offset of the first byte not yet handed out.
  uint64_t position() const { return bufferOffset_ + begin_; }
  // Goes back to `offset` (the start by default); false when the file cannot seek.
  bool rewind(uint64_t offset = 0);
  // Goes to the first line start at or after `offset`, or to the end: a place
  // where reading gives the line pieces that reading from the top gives.
  bool rewindToLineStart(uint64_t offset);
  // From now on the input ends at `length` bytes, whatever the file grows to.
  void limitTo(uint64_t length) { limit_ = length; }
  uint64_t limit() const { return limit_; }
  // The same at the file's length now.
  void limitToCurrentLength() {
    uint64_t length = file_.length();
    limit_ = length > bufferOffset_ + end_ ? length : bufferOffset_ + end_;
  }

 private:
  bool refill();
  void findNextNul(size_t from);
  // Nothing to take back from here.
  void forgetPiece() {
    pieceStart_ = begin_;
    pieceNul_ = nextNul_;
  }

  size_t blockSize_;
  InputFile file_;
  // Not a vector, whose zeros would touch every page of a block that a small
  // log never fills, and that a log read elsewhere never uses.
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
  size_t begin_ = 0;  // first byte not handed out
  size_t end_ = 0;    // end of the bytes read
  size_t nextNul_ = 0;
  // Where the piece last handed out starts, and the first NUL from there.
  size_t pieceStart_ = 0;
  size_t pieceNul_ = 0;
  uint64_t bufferOffset_ = 0;  // file offset of buffer_[0]
  uint64_t limit_ = std::numeric_limits<uint64_t>::max();
  bool atEnd_ = false;
};

}  // namespace mdr
