// Reads the board's logs as mdr does, one call after another in the merge's
// order, and follows each call through its log: the line of its header, how
// it ended, where it re-entered, and every line that mdr reads otherwise than
// the SysOp may think.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "check/finding.h"
#include "check/line_counter.h"
#include "common/date.h"
#include "common/file_system.h"
#include "common/settings.h"
#include "config/text_stores.h"
#include "log/log_observer.h"
#include "log/log_parser.h"
#include "log/node_merge.h"

namespace mdr {

class LogCheck : public LogObserver {
 public:
  // `day` is the day taken as today.
  LogCheck(const Settings& settings, const TextStores& stores, Date day, Findings& findings);
  ~LogCheck() override;

  // Opens the logs of settings.logPaths as mdr does; returns how many opened.
  size_t open(FileSystem& files);
  // Why the log of `node` (from 0) did not open, or 0.
  int openError(size_t node) const { return merge_.openError(node); }

  // The next call in mdr's order, or nullptr after the last; `headerLine`
  // gets the line of the call's (first) header in its log.
  const CallerRecord* nextCall(uint64_t& headerLine);

  // LogObserver
  void pieceRead(const LineReader& log, std::string_view line) override;
  void headerTaken(std::string_view line, const HeaderMark& mark,
                   const CallerRecord& record) override;
  void bodyPieceRead(const LineReader& log, std::string_view line,
                     const Classified& found) override;

 private:
  class Reader;
  struct Node;

  // Told by the reader around each call it reads for `node` (from 1).
  void callBegins(uint8_t node);
  void callRead(bool delivered, const CallerRecord& record);

  LineCounter::Piece counted(Node& node, const LineReader& log, std::string_view line);
  void callNotShown(Node& node);
  void controlBytes(Node& node, uint64_t line, const std::string& what, std::string_view written,
                    std::string_view shown);
  void add(const Node& node, Severity severity, FindingCode code, uint64_t line,
           std::string message);

  const Settings& settings_;
  Date day_;
  Findings& findings_;
  std::vector<std::unique_ptr<Node>> nodes_;
  Node* current_ = nullptr;
  LogParser parser_;
  std::unique_ptr<Reader> reader_;
  NodeMerge merge_;
};

}  // namespace mdr
