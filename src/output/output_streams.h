// The two bulletins, written side by side: the ANSI file gets each cell with
// the fewest colour escapes that reach its attribute, the ASCII file gets the
// characters alone. Every drawing operation writes to both.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/cell.h"
#include "common/concurrency.h"
#include "common/console.h"
#include "common/settings.h"
#include "output/background_writer.h"
#include "output/bulletin_file.h"
#include "output/byte_buffer.h"
#include "output/colour_encoder.h"

namespace mdr {

class OutputStreams {
 public:
  explicit OutputStreams(const Settings& settings);

  // Creates the enabled bulletin files, reports their paths and writes each
  // file's first byte, 0x05. The bytes are written in a thread of their own
  // when `concurrency` allows one.
  void open(Console& console, Concurrency concurrency);
  // Writes out what is buffered and puts both files in place, the ASCII file last.
  void commit();
  // Leaves the earlier bulletins as they were.
  void discard();

  // For tests: both enabled streams collect their bytes in memory, unflushed.
  void openInMemory();
  std::string ansiText() const { return std::string(ansi_.buffer.view()); }
  std::string asciiText() const { return std::string(ascii_.buffer.view()); }

  void putCell(uint8_t character, Attribute attribute);
  // The context-coloured cells that start `cells` take `attribute`, in the
  // caller's string, where the change stays.
  void putCells(std::span<Cell> cells, Attribute attribute);
  void putRepeat(uint8_t character, Attribute attribute, int count);
  void endLine();

  // Fixed control texts, written past the encoder.
  void writeAnsi(std::string_view bytes);
  void writeAscii(std::string_view bytes);

  bool ansiEnabled() const { return ansi_.enabled; }
  bool asciiEnabled() const { return ascii_.enabled; }
  // While muted, nothing reaches the ANSI file and its colour state stands still:
  // the lines drawn then are still on the caller's screen from the page before.
  bool ansiMuted() const { return muted_; }
  void setAnsiMuted(bool muted) { muted_ = muted; }
  ColourState& colour() { return colour_; }

 private:
  struct Stream {
    bool enabled = false;
    bool open = false;
    std::unique_ptr<BulletinFile> file;  // none when kept in memory
    ByteBuffer buffer;
  };

  bool ansiWritable() const { return ansi_.enabled && ansi_.open && !muted_; }
  bool asciiWritable() const { return ascii_.enabled && ascii_.open; }
  void openStream(Stream& stream, const std::string& path, const char* label, const char* message,
                  Console& console);
  void flushIfFull(Stream& stream);
  void flush(Stream& stream);

  const Settings& settings_;
  std::unique_ptr<BackgroundWriter> writer_;  // from open() on
  Stream ansi_;
  Stream ascii_;
  bool muted_ = false;
  ColourState colour_;
  ColourSteps steps_;
};

// Mutes the ANSI stream for a scope and gives it back its earlier state.
class AnsiMute {
 public:
  AnsiMute(OutputStreams& out, bool mute) : out_(out), previous_(out.ansiMuted()) {
    if (mute) out.setAnsiMuted(true);
  }
  ~AnsiMute() { out_.setAnsiMuted(previous_); }
  AnsiMute(const AnsiMute&) = delete;
  AnsiMute& operator=(const AnsiMute&) = delete;

 private:
  OutputStreams& out_;
  bool previous_;
};

}  // namespace mdr
