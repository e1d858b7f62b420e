// The two bulletins, written side by side: the ANSI file gets each cell with
// the fewest colour escapes that reach its attribute, the ASCII file gets the
// characters alone. Every drawing operation writes to both.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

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
  void open(Console& console, FileSystem& files, Concurrency concurrency);
  // Writes out what is buffered and puts both files in place, the ASCII file
  // last: both, or neither.
  void commit();
  // Leaves the earlier bulletins as they were.
  void discard();

  // For tests, and for drawing rows elsewhere: both enabled streams collect
  // their bytes in memory, unflushed.
  void openInMemory();
  std::string ansiText() const { return std::string(ansi_.buffer.view()); }
  std::string asciiText() const { return std::string(ascii_.buffer.view()); }
  std::string_view ansiBytes() const { return ansi_.buffer.view(); }
  std::string_view asciiBytes() const { return ascii_.buffer.view(); }
  // In memory: gives the bytes written so far in exchange for `ansi` and
  // `ascii`, which it empties first.
  void exchangeBytes(ByteBuffer& ansi, ByteBuffer& ascii) {
    ansi.clear();
    ascii.clear();
    std::swap(ansi, ansi_.buffer);
    std::swap(ascii, ascii_.buffer);
  }
  // In memory: forgets the bytes, and goes on as if the ANSI terminal stood
  // in `rendition`.
  void restartFrom(const ColourState& rendition) {
    ansi_.buffer.clear();
    ascii_.buffer.clear();
    colour_ = rendition;
  }

  // Bytes that streams of the same settings wrote from the rendition `from`,
  // leaving the terminal in `to`: written as they stand when these streams
  // stand in `from`, which makes them the bytes these would write. False,
  // with nothing written, when they stand elsewhere or the ANSI file is muted.
  bool putDrawn(std::string_view ansi, std::string_view ascii, const ColourState& from,
                const ColourState& to);

  void putCell(uint8_t character, Attribute attribute);
  // The context-coloured cells that start `cells` take `attribute`, in the
  // caller's string, where the change stays.
  void putCells(std::span<Cell> cells, Attribute attribute);
  void putRepeat(uint8_t character, Attribute attribute, int count);
  void endLine();

  // Where pages begin and end, and the lines that a page painted over the one
  // before leaves standing on the caller's screen. Each keeps the colour state
  // true to the terminal's rendition.

  // Starts a page on a cleared screen: a form feed in the ASCII file; in the
  // ANSI file a reset and a clear, which the colour state follows, and the
  // cursor home, since not every terminal homes it on a clear.
  void clearForPage();
  // Starts a page painted over the one before: the ANSI cursor goes to the
  // start of screen line `line`, counted from 1; the ASCII file gets its form feed.
  void repaintFromLine(unsigned line);
  // Runs `draw` for lines that the caller's screen still shows from the page
  // before: they reach the ASCII file alone, and the colour state stands still.
  template <class Draw>
  void drawAsciiOnly(Draw&& draw) {
    Muted muted(*this);
    draw();
  }
  // The same for the one line under the ANSI cursor, which steps down over it.
  template <class Draw>
  void stepOverLine(Draw&& draw) {
    cursorDown();
    drawAsciiOnly(draw);
  }
  // Erases `lines` screen lines on black, from the cursor's down: what a
  // longer page before left below the last page's footer.
  void eraseLines(int lines);
  // Ends a page: the byte 0x01 after its prompt, in both files.
  void endPage();
  // Leaves the caller's terminal in its plain rendition after the last page.
  void resetRendition();

  // The rendition the ANSI file leaves the terminal in, for tests.
  const ColourState& colour() const { return colour_; }

 private:
  struct Stream {
    bool enabled = false;
    bool open = false;
    std::unique_ptr<BulletinFile> file;  // none when kept in memory
    ByteBuffer buffer;
  };

  // While muted, nothing reaches the ANSI file and its colour state stands
  // still; a mute gives back the state it found.
  class Muted {
   public:
    explicit Muted(OutputStreams& out) : out_(out), previous_(out.muted_) { out.muted_ = true; }
    ~Muted() { out_.muted_ = previous_; }
    Muted(const Muted&) = delete;
    Muted& operator=(const Muted&) = delete;

   private:
    OutputStreams& out_;
    bool previous_;
  };

  // Fixed control texts, written past the encoder.
  void writeAnsi(std::string_view bytes);
  void writeAscii(std::string_view bytes);
  void cursorDown();
  // Takes the ANSI background to black unless it is black already.
  void toBlackBackground();
  bool ansiWritable() const { return ansi_.enabled && ansi_.open && !muted_; }
  bool asciiWritable() const { return ascii_.enabled && ascii_.open; }
  void openStream(Stream& stream, const std::string& path, const char* label, const char* message,
                  Console& console, FileSystem& files);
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

}  // namespace mdr
