// Reads the configuration file as mdr does, watching every line: where each
// key, log, layout part and block entry came from, and the errors mdr would
// stop on, named by file, line and key even where mdr's message names none.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "check/finding.h"
#include "check/line_counter.h"
#include "common/fatal.h"
#include "common/file_system.h"
#include "common/settings.h"
#include "config/config_observer.h"
#include "config/text_stores.h"
#include "draw/page_frame.h"
#include "layout/column_layout.h"

namespace mdr {

class ConfigCheck : public ConfigObserver {
 public:
  ConfigCheck(Settings& settings, TextStores& stores, Findings& findings);

  // Reads settings.configPath into the settings and the stores, as a run of
  // mdr does. False after an error, which it has reported.
  bool read(FileSystem& files);
  // The tests mdr makes of what it read before it opens the logs: HEIGHT and
  // the table's width. False after an error, which it has reported.
  bool checkHeightAndWidth(const ColumnLayout& layout);

  // What is almost certainly not meant, or worth knowing, in the settings of
  // a file that mdr reads without an error: a table too wide for a screen,
  // colours that cannot be read, the title, the day's calls or all.
  void reportSettings(const ColumnLayout& layout, uint16_t tableWidth, const PageFrame& frame);

  // mdr's error, as a finding at `line` of the configuration file.
  void reportError(const FatalError& error, std::optional<uint64_t> line,
                   const std::string& explanation = "") const;

  const std::string& path() const { return settings_.configPath; }
  // Where things were set, as lines of the file: the last line of a key; the
  // CONFIG line that holds a place of the layout; the LOGNAME line of a node
  // (from 0); the $LABEL line of a label slot.
  std::optional<uint64_t> lineOfKey(std::string_view key) const;
  std::optional<uint64_t> lineOfLayout(size_t position) const;
  std::optional<uint64_t> lineOfLog(size_t node) const;
  std::optional<uint64_t> lineOfLabel(int slot) const;

  // ConfigObserver
  void pieceRead(const LineReader& file, std::string_view line) override;
  void keyApplied(std::string_view line) override;

 private:
  struct LayoutPart {
    uint64_t line;
    size_t begin, end;  // its place in settings.layout
  };
  struct BlockEntry {
    std::string block;   // the block line's first six characters
    size_t blockNumber;  // which block of the file, from 1
    uint64_t line;
    std::string text;
  };

  std::string explanationOf(const FatalError& error) const;
  void add(Severity severity, FindingCode code, std::optional<uint64_t> line,
           std::string message) const;
  void reportInvisibleColours(const ColumnLayout& layout, const PageFrame& frame);
  // The entry lines of the last block named `block`, in order.
  std::vector<const BlockEntry*> entriesOf(std::string_view block) const;
  // The last entry line of the last block `block` whose key begins with `key`.
  std::optional<uint64_t> lineOfEntry(std::string_view block, int slot, int (*slotOf)(char)) const;

  Settings& settings_;
  TextStores& stores_;
  Findings& findings_;
  LineCounter lines_;
  // The piece read last, for an error raised on it.
  std::string lastPiece_;
  std::string lastText_;
  LineCounter::Piece lastCounted_;
  bool inBlocks_ = false;
  std::string block_;
  size_t blocksBegun_ = 0;
  // The last block of each name, which replaced any before it.
  std::map<std::string, size_t, std::less<>> lastBlock_;
  size_t layoutBefore_ = 0;
  size_t logsBefore_ = 0;
  std::map<std::string, uint64_t, std::less<>> keyLines_;
  std::vector<LayoutPart> layoutParts_;
  std::map<size_t, uint64_t> logLines_;
  std::vector<BlockEntry> blockEntries_;
};

// mdr's message for `error` on one line, without its number.
std::string mdrMessage(const FatalError& error);

// An attribute whose text cannot be read: its foreground is its background.
bool isInvisible(Attribute attribute);
// "blue on blue", "bright white on red".
std::string colourName(Attribute attribute);

}  // namespace mdr
