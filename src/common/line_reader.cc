/*
 * Cuts a file into line pieces inside one buffer. open() sizes the buffer, and next() has refill()
 * read more when less than a full piece is waiting, then moves begin_ past the piece it hands out.
 * Bytes from begin_ to end_ are still to be handed out; nextNul_ is the first NUL among them, or
 * end_ when there is none, which saves a search for each line.
 */
#include "common/line_reader.h"

#include <algorithm>
#include <cstring>

namespace mdr {

bool LineReader::open(FileSystem& files, const std::string& path) {
  begin_ = end_ = nextNul_ = 0;
  forgetPiece();
  bufferOffset_ = 0;
  atEnd_ = false;
  if (!file_.open(files, path)) return false;
  // A file smaller than a block gets a buffer of its own size and some room to
  // grow: the bytes come out the same, and many small files open fast.
  const uint64_t wanted = std::min<uint64_t>(blockSize_, file_.lengthAtOpen() + kGrowthRoom);
  // With the default block, a file of 7 bytes gets 7 + 4096 = 4103. The floor of 508 leaves room
  // for a full piece behind an unfinished one.
  const size_t capacity = std::max<size_t>(static_cast<size_t>(wanted), 2 * kMaxLine);
  if (capacity_ != capacity) {
    buffer_.reset(new char[capacity]);
    capacity_ = capacity;
  }
  return true;
}

bool LineReader::rewind(uint64_t offset) {
  begin_ = end_ = nextNul_ = 0;
  forgetPiece();
  bufferOffset_ = offset;
  atEnd_ = false;
  return file_.seek(offset);
}

bool LineReader::rewindToLineStart(uint64_t offset) {
  if (offset == 0) return rewind(0);
  // A line starts at `offset` when the byte before it ends one.
  if (!rewind(offset - 1)) return false;
  for (;;) {
    std::string_view bytes = buffered();
    if (bytes.empty()) return true;
    if (const void* lineFeed = std::memchr(bytes.data(), '\n', bytes.size())) {
      // In "a\nb\n", offset 2 finds the LF at byte 1 and stays at 2, while offset 3 moves on to 4.
      skip(static_cast<size_t>(static_cast<const char*>(lineFeed) - bytes.data()) + 1);
      return true;
    }
    skip(bytes.size());
  }
}

void LineReader::findNextNul(size_t from) {
  const void* found = std::memchr(buffer_.get() + from, '\0', end_ - from);
  nextNul_ = found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - buffer_.get())
                              : end_;
}

bool LineReader::refill() {
  // Keep the bytes not yet handed out, then read behind them.
  size_t kept = end_ - begin_;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
    bufferOffset_ += begin_;
    nextNul_ -= begin_;
    begin_ = 0;
    end_ = kept;
    forgetPiece();
  }
  size_t searchedTo = end_;
  while (!atEnd_ && end_ < capacity_) {
    uint64_t fileEnd = bufferOffset_ + end_;
    size_t room = capacity_ - end_;
    if (limit_ <= fileEnd) {
      atEnd_ = true;
      break;
    }
    if (limit_ - fileEnd < room) room = static_cast<size_t>(limit_ - fileEnd);
    size_t got = file_.read(buffer_.get() + end_, room);
    if (got == 0) {
      atEnd_ = true;
      break;
    }
    end_ += got;
    if (end_ - begin_ >= kMaxLine) break;
  }
  // A NUL known among the kept bytes is still the first; otherwise only the new bytes need a
  // search.
  if (nextNul_ >= searchedTo) findNextNul(searchedTo);
  return end_ > begin_;
}

bool LineReader::next(std::string_view& text) {
  if (capacity_ == 0) return false;
  // With fewer bytes, a piece could end where the buffer does and not at its LF.
  if (end_ - begin_ < kMaxLine && !atEnd_) refill();
  size_t available = end_ - begin_;
  if (available == 0) {
    forgetPiece();
    return false;
  }
  const char* start = buffer_.get() + begin_;
  size_t length = std::min(available, kMaxLine);
  if (const void* lineFeed = std::memchr(start, '\n', length))
    length = static_cast<size_t>(static_cast<const char*>(lineFeed) - start) + 1;
  size_t pieceEnd = begin_ + length;
  // Saved before findNextNul() moves on, so that unread() can restore both.
  pieceStart_ = begin_;
  pieceNul_ = nextNul_;
  if (nextNul_ < pieceEnd) {
    text = std::string_view(start, nextNul_ - begin_);
    findNextNul(pieceEnd);
  } else {
    text = std::string_view(start, length);
  }
  begin_ = pieceEnd;
  return true;
}

}  // namespace mdr
