// What the bulletin will look like with the calls that mdr shows. mdr's own
// page writer draws them, into bulletins that are never opened, so that the
// errors it meets on the way are mdr's; beside it, what each column cuts and
// where a total turns to stars.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "check/config_check.h"
#include "check/finding.h"
#include "common/caller_record.h"
#include "common/settings.h"
#include "common/totals_table.h"
#include "config/text_stores.h"
#include "draw/page_writer.h"
#include "draw/row_context.h"
#include "layout/column_layout.h"
#include "output/output_streams.h"

namespace mdr {

class BulletinCheck {
 public:
  BulletinCheck(const Settings& settings, const ColumnLayout& layout, const TextStores& stores,
                uint16_t tableWidth, const ConfigCheck& config, Findings& findings);

  const PageWriter& pages() const { return pages_; }

  // The labels that do not fit their columns.
  void checkLabels();
  // The next call mdr shows, whose header stands at `line` of `path`.
  void show(const CallerRecord& call, const std::string& path, uint64_t line);
  // After the last call shown: the end of the listing, or the page of a day
  // without calls; and what was found on the way.
  void finish();
  // The one page that BLANKLOG writes when no log opens.
  void drawEmptyBulletin();

  uint32_t shown() const { return shown_; }

 private:
  struct Cut {
    std::string text;
    std::string shown;
    std::string path;
    uint64_t line;
    uint64_t calls;
  };
  struct Column {
    bool unreadable = false;  // mdr cannot make its text: an error told elsewhere
    std::vector<Cut> cuts;
    std::unordered_map<std::string, size_t> cutAt;
    uint64_t otherCuts = 0;  // calls whose cut value is not listed
    std::optional<uint32_t> totalTooWideOnPage;
    std::string total;
  };
  static constexpr size_t kCutsListed = 10;

  void stop(const FatalError& error);
  void checkColumns(const CallerRecord& call, const std::string& path, uint64_t line);
  void checkTotals(uint32_t page);
  void reportColumns();
  void reportUnshownErrors();
  std::optional<uint64_t> lineOfField(size_t index) const;
  void add(Severity severity, std::optional<std::string> path, std::optional<uint64_t> line,
           std::string message);

  const Settings& settings_;
  const ColumnLayout& layout_;
  const TextStores& stores_;
  const ConfigCheck& config_;
  Findings& findings_;
  OutputStreams out_;  // never opened: the drawing goes nowhere
  RowBuffers drawing_;
  PageWriter pages_;
  RowBuffers texts_;
  RowContext textContext_;
  TotalsTable totals_;
  std::vector<Column> columns_;
  uint32_t shown_ = 0;
  bool stopped_ = false;
};

}  // namespace mdr
