#include "output/output_streams.h"

#include <new>

#include "common/fatal.h"

namespace mdr {

namespace {

constexpr size_t kFlushAt = 64 * 1024;

}  // namespace

OutputStreams::OutputStreams(const Settings& settings) : settings_(settings) {
  ansi_.enabled = settings.ansiEnabled;
  ascii_.enabled = settings.asciiEnabled;
}

void OutputStreams::openStream(Stream& stream, const std::string& path, const char* label,
                               const char* message, Console& console) {
  stream.file = std::make_unique<BulletinFile>(path);
  stream.file->create();
  try {
    stream.buffer.reserve(kFlushAt + 4096);
  } catch (const std::bad_alloc&) {
    throw FatalError::cannotAllocateBuffer(settings_.bufferSize, label);
  }
  stream.open = true;
  console.printPathLine(message, path);
  stream.buffer.push('\x05');
}

void OutputStreams::open(Console& console, Concurrency concurrency) {
  writer_ = std::make_unique<BackgroundWriter>(concurrency);
  if (ansi_.enabled)
    openStream(ansi_, settings_.ansiPath, "ANSI file", "ANSI Output File   : ", console);
  if (ascii_.enabled)
    openStream(ascii_, settings_.asciiPath, "ASCII file", "ASCII Output File  : ", console);
}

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
  if (writer_) writer_->drain();
  if (ansi_.file) ansi_.file->commit();
  if (ascii_.file) ascii_.file->commit();
}

void OutputStreams::discard() {
  if (writer_) writer_->cancel();
  if (ansi_.file) ansi_.file->discard();
  if (ascii_.file) ascii_.file->discard();
}

void OutputStreams::putCell(uint8_t character, Attribute attribute) {
  if (ansiWritable()) {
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
      if (cell.attribute != kContextColour) break;
      cell.attribute = attribute;
    }
  if (ansiWritable()) {
    char* out = ansi_.buffer.reserve(cells.size() * (kColourStepRoom + 1));
    // Most cells are in the rendition already: one comparison tells.
    Attribute current = attributeOf(colour_);
    for (const Cell& cell : cells) {
      // A context-coloured cell is drawn in whatever rendition the terminal is in.
      if (cell.attribute != kContextColour && cell.attribute != current) {
        out = cell.character == ' ' ? writeBlankColour(out, colour_, cell.attribute)
                                    : steps_.write(out, colour_, cell.attribute);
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

void OutputStreams::putRepeat(uint8_t character, Attribute attribute, int count) {
  if (count <= 0) return;
  putCell(character, attribute);
  size_t more = static_cast<size_t>(count - 1);
  if (ansiWritable()) {
    // Blank space on a black background costs one cursor movement, where the
    // terminal's own line ends can be relied on.
    if (character == ' ' && colour_.background == 0 && more > 4 && !settings_.fancy &&
        settings_.ansiCr) {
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

void OutputStreams::endLine() {
  if (ansiWritable() && settings_.ansiCr) {
    if (colour_.background != 0) {
      ansi_.buffer.append("\x1B[40m");
      colour_.background = 0;
    }
    ansi_.buffer.append("\r\n");
    flushIfFull(ansi_);
  }
  if (asciiWritable() && settings_.asciiCr) {
    ascii_.buffer.append("\r\n");
    flushIfFull(ascii_);
  }
}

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
