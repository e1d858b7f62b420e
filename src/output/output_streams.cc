/*
 * Turns cells, line ends and page controls into the bytes of an ANSI and an ASCII bulletin. Each
 * stream collects bytes in its buffer, which goes to the background writer once it is full enough.
 * colour_ follows the rendition that the ANSI bytes leave the terminal in, so whatever changes one
 * must change the other. A run calls open() first and ends with commit() or discard(); after
 * openInMemory() the bytes simply stay in the buffers.
 */
#include "output/output_streams.h"

#include <new>

#include "common/fatal.h"

namespace mdr {

namespace {

// Compared after bytes are added, so a buffer can grow past this by what one call adds.
constexpr size_t kFlushAt = 64 * 1024;

constexpr std::string_view kClearScreen = "\x1B[0m\x1B[2J\x1B[H";  // reset, clear, cursor home
constexpr std::string_view kCursorDown = "\x1B[B";
constexpr std::string_view kEraseToLineEnd = "\x1B[K";
constexpr std::string_view kBlackBackground = "\x1B[40m";
constexpr std::string_view kResetRendition = "\x1B[0m";
constexpr std::string_view kFormFeed = "\x0C";  // a new page of the ASCII file
constexpr std::string_view kPageEnd = "\x01";

}  // namespace

OutputStreams::OutputStreams(const Settings& settings) : settings_(settings) {
  ansi_.enabled = settings.ansiEnabled;
  ascii_.enabled = settings.asciiEnabled;
}

void OutputStreams::openStream(Stream& stream, const std::string& path, const char* label,
                               const char* message, Console& console, FileSystem& files) {
  stream.file = std::make_unique<BulletinFile>(files, path);
  stream.file->create();
  try {
    // The 4096 bytes over the threshold take in the last addition before a flush, so that the
    // buffer seldom has to grow.
    stream.buffer.reserve(kFlushAt + 4096);
  } catch (const std::bad_alloc&) {
    throw FatalError::cannotAllocateBuffer(settings_.bufferSize, label);
  }
  stream.open = true;
  console.printPathLine(message, path);
  stream.buffer.push('\x05');
}

void OutputStreams::open(Console& console, FileSystem& files, Concurrency concurrency) {
  // Made before any stream has a file, since flush() uses the writer without a check whenever
  // there is a file.
  writer_ = std::make_unique<BackgroundWriter>(concurrency);
  if (ansi_.enabled)
    openStream(ansi_, settings_.ansiPath, "ANSI file", "ANSI Output File   : ", console, files);
  if (ascii_.enabled)
    openStream(ascii_, settings_.asciiPath, "ASCII file", "ASCII Output File  : ", console, files);
}

// No file is made, and flush() returns early without one, so the buffers keep everything.
void OutputStreams::openInMemory() {
  ansi_.open = ansi_.enabled;
  ascii_.open = ascii_.enabled;
}

void OutputStreams::flush(Stream& stream) {
  if (stream.file == nullptr || stream.buffer.size() == 0) return;
  writer_->write(*stream.file, stream.buffer);
}

void OutputStreams::flushIfFull(Stream& stream) {
  if (stream.buffer.size() >= kFlushAt && stream.file != nullptr) flush(stream);
}

void OutputStreams::commit() {
  flush(ansi_);
  flush(ascii_);
  // Every byte must be written before the files are synced and renamed. A failed background write
  // is thrown here, while the earlier bulletins are still in place.
  if (writer_) writer_->drain();
  BulletinFile::commitBoth(ansi_.file.get(), ascii_.file.get());
}

void OutputStreams::discard() {
  // The writer threads have to end first, or one could still be writing to a file as it is closed.
  if (writer_) writer_->cancel();
  if (ansi_.file) ansi_.file->discard();
  if (ascii_.file) ascii_.file->discard();
}

void OutputStreams::putCell(uint8_t character, Attribute attribute) {
  if (ansiWritable()) {
    // steps_ copies all kColourStepRoom bytes even for a short step, so the room must be there
    // whatever the step's length; the one more is for the character.
    char* out = ansi_.buffer.reserve(kColourStepRoom + 1);
    if (attribute != kContextColour) out = steps_.write(out, colour_, attribute);
    *out++ = static_cast<char>(character);
    ansi_.buffer.commit(out);
    flushIfFull(ansi_);
  }
  if (asciiWritable()) {
    ascii_.buffer.push(static_cast<char>(character));
    flushIfFull(ascii_);
  }
}

void OutputStreams::putCells(std::span<Cell> cells, Attribute attribute) {
  if (!cells.empty() && cells.front().attribute == kContextColour)
    for (Cell& cell : cells) {
      // Only the unbroken run at the front takes `attribute`, and it is changed in the caller's
      // cells. A context-coloured cell further on keeps its mark and follows the cell before it.
      if (cell.attribute != kContextColour) break;
      cell.attribute = attribute;
    }
  if (ansiWritable()) {
    // Room for the worst case, a full step before every cell: 80 cells reserve 1360 bytes. The
    // loop can then write without checking.
    char* out = ansi_.buffer.reserve(cells.size() * (kColourStepRoom + 1));
    // Most cells are in the rendition already: one comparison tells.
    Attribute current = attributeOf(colour_);
    for (const Cell& cell : cells) {
      // A context-coloured cell is drawn in whatever rendition the terminal is in.
      if (cell.attribute != kContextColour && cell.attribute != current) {
        out = cell.character == ' ' ? writeBlankColour(out, colour_, cell.attribute)
                                    : steps_.write(out, colour_, cell.attribute);
        // Taken from colour_ and not from the cell, because a blank may have changed the
        // background alone.
        current = attributeOf(colour_);
      }
      *out++ = static_cast<char>(cell.character);
    }
    ansi_.buffer.commit(out);
    flushIfFull(ansi_);
  }
  if (asciiWritable()) {
    char* out = ascii_.buffer.reserve(cells.size());
    for (const Cell& cell : cells) *out++ = static_cast<char>(cell.character);
    ascii_.buffer.commit(out);
    flushIfFull(ascii_);
  }
}

bool OutputStreams::putDrawn(std::string_view ansi, std::string_view ascii, const ColourState& from,
                             const ColourState& to) {
  // The ANSI bytes were drawn for a terminal in `from` and would show wrong colours after another
  // rendition. On false neither stream has received anything, and the caller still has the drawing
  // to do.
  if (muted_ || !(colour_ == from)) return false;
  if (ansiWritable()) {
    ansi_.buffer.append(ansi);
    colour_ = to;
    flushIfFull(ansi_);
  }
  if (asciiWritable()) {
    ascii_.buffer.append(ascii);
    flushIfFull(ascii_);
  }
  return true;
}

void OutputStreams::putRepeat(uint8_t character, Attribute attribute, int count) {
  if (count <= 0) return;
  // The first character brings the terminal to the right colour, so the rest need no escapes and
  // the background test below sees the new state.
  putCell(character, attribute);
  size_t more = static_cast<size_t>(count - 1);
  if (ansiWritable()) {
    // Blank space on a black background costs one cursor movement, where the
    // terminal's own line ends can be relied on.
    if (character == ' ' && colour_.background == 0 && more > 4 && !settings_.fancy &&
        settings_.ansiCr) {
      // For a count of 10 this is one blank and "\e[9C", 4 bytes in place of 9. With 4 or fewer
      // left the movement would save nothing.
      ansi_.buffer.append("\x1B[" + std::to_string(more) + "C");
    } else {
      ansi_.buffer.append(more, static_cast<char>(character));
    }
    flushIfFull(ansi_);
  }
  if (asciiWritable()) {
    ascii_.buffer.append(more, static_cast<char>(character));
    flushIfFull(ascii_);
  }
}

// Does not ask whether the ANSI stream can be written: callers must have done so, or colour_ would
// part from the terminal.
void OutputStreams::toBlackBackground() {
  if (colour_.background == 0) return;
  ansi_.buffer.append(kBlackBackground);
  colour_.background = 0;
}

void OutputStreams::endLine() {
  if (ansiWritable() && settings_.ansiCr) {
    // Some terminals fill a line that scrolls in with the current background, which would spread a
    // cell's colour across it.
    toBlackBackground();
    ansi_.buffer.append("\r\n");
    flushIfFull(ansi_);
  }
  if (asciiWritable() && settings_.asciiCr) {
    ascii_.buffer.append("\r\n");
    flushIfFull(ascii_);
  }
}

void OutputStreams::clearForPage() {
  if (ansiWritable()) {
    writeAnsi(kClearScreen);
    // The clearing bytes begin with a reset. This stays inside the condition because a terminal
    // that was sent nothing has not changed.
    colour_ = kResetColour;
  }
  writeAscii(kFormFeed);
}

void OutputStreams::repaintFromLine(unsigned line) {
  writeAnsi("\x1B[" + std::to_string(line) + ";1H");
  writeAscii(kFormFeed);
}

void OutputStreams::cursorDown() {
  writeAnsi(kCursorDown);
}

void OutputStreams::eraseLines(int lines) {
  if (!ansiWritable() || lines <= 0) return;
  // Without line ends the cursor stands after the prompt, which stops a
  // column short of the table's width: a blank fills that column first.
  if (!settings_.ansiCr) ansi_.buffer.append(" ");
  // Erasing fills with the current background on many terminals.
  toBlackBackground();
  // The last line is erased after the loop without a move down, so 3 lines take 3 erasures and 2
  // movements, and the cursor ends on the third.
  for (int line = 1; line < lines; ++line) {
    ansi_.buffer.append(kEraseToLineEnd);
    ansi_.buffer.append(kCursorDown);
  }
  ansi_.buffer.append(kEraseToLineEnd);
  flushIfFull(ansi_);
}

void OutputStreams::endPage() {
  writeAnsi(kPageEnd);
  writeAscii(kPageEnd);
}

void OutputStreams::resetRendition() {
  if (!ansiWritable()) return;
  writeAnsi(kResetRendition);
  colour_ = kResetColour;
}

// Leaves colour_ alone: a caller whose bytes change the rendition must set it, as clearForPage()
// and resetRendition() do.
void OutputStreams::writeAnsi(std::string_view bytes) {
  if (!ansiWritable()) return;
  ansi_.buffer.append(bytes);
  flushIfFull(ansi_);
}

void OutputStreams::writeAscii(std::string_view bytes) {
  if (!asciiWritable()) return;
  ascii_.buffer.append(bytes);
  flushIfFull(ascii_);
}

}  // namespace mdr
