#include "log/node_merge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/settings.h"
#include "log/log_parser.h"
#include "unit_support.h"

namespace mdr {
namespace {

std::string call(const std::string& date, const std::string& time, const std::string& name) {
  return date + " " + time + "  " + name + " online at 2400 baud\r\nUser offline\r\n";
}

struct Delivered {
  std::string name;
  int node;
  friend bool operator==(const Delivered&, const Delivered&) = default;
};

class Merge {
 public:
  explicit Merge(const std::vector<std::string>& logs) : parser_(options()) {
    std::vector<std::string> paths;
    for (const std::string& log : logs) {
      if (log == "missing") {
        paths.push_back("/nonexistent/mdr.log");
        continue;
      }
      files_.push_back(std::make_unique<testing::TempFile>(log));
      paths.push_back(files_.back()->path());
    }
    merge_.open(paths);
  }

  std::vector<Delivered> pass() {
    std::vector<Delivered> calls;
    while (const CallerRecord* record = merge_.nextCall())
      calls.push_back({std::string(record->name.view()), record->node});
    return calls;
  }

  NodeMerge& merge() { return merge_; }
  testing::TempFile& file(size_t i) { return *files_[i]; }

 private:
  static ParserOptions options() {
    ParserOptions options;
    options.rating = kDefaultRating;
    return options;
  }
  std::vector<std::unique_ptr<testing::TempFile>> files_;
  LogParser parser_;
  NodeMerge merge_{parser_};
};

TEST(NodeMerge, TimeOrderAcrossNodesWithTheLowerNodeFirstOnTies) {
  Merge merge({call("22-Dec-26", "14:00", "One A") + call("22-Dec-26", "14:05", "One B"),
               call("22-Dec-26", "14:05", "Two A") + call("22-Dec-26", "14:10", "Two B"), "",
               call("31-Dec-25", "23:59", "Four A") + call("01-Jan-26", "00:01", "Four B")});
  EXPECT_EQ(
      merge.pass(),
      (std::vector<Delivered>{
          {"Four A", 4}, {"Four B", 4}, {"One A", 1}, {"One B", 1}, {"Two A", 2}, {"Two B", 2}}));
  EXPECT_EQ(merge.merge().nextCall(), nullptr);  // and stays done
}

TEST(NodeMerge, AnOutOfOrderLogIsNotReordered) {
  Merge single({call("22-Dec-26", "14:00", "Late") + call("21-Dec-26", "09:00", "Early")});
  EXPECT_EQ(single.pass(), (std::vector<Delivered>{{"Late", 1}, {"Early", 1}}));
  // Across nodes a node's next call is read only once its previous one is out.
  Merge two({call("22-Dec-26", "12:00", "A1") + call("22-Dec-26", "09:00", "A2"),
             call("22-Dec-26", "10:00", "B1")});
  EXPECT_EQ(two.pass(), (std::vector<Delivered>{{"B1", 2}, {"A1", 1}, {"A2", 1}}));
}

TEST(NodeMerge, LogsThatDoNotOpenTakeNoPart) {
  Merge merge({"missing", call("22-Dec-26", "14:00", "Two"), "missing"});
  EXPECT_EQ(merge.merge().state(0), NodeState::kClosed);
  EXPECT_EQ(merge.pass(), (std::vector<Delivered>{{"Two", 2}}));
}

TEST(NodeMerge, BothPassesSeeTheSameCallsWhileTheLogsGrow) {
  Merge merge({call("22-Dec-26", "14:00", "A") + call("22-Dec-26", "14:10", "B"),
               call("22-Dec-26", "14:05", "C")});
  auto first = merge.pass();
  merge.file(0).append(call("22-Dec-26", "15:00", "Late Caller"));
  merge.file(1).append(call("22-Dec-26", "15:00", "Later Caller"));
  merge.merge().rewind();
  EXPECT_EQ(merge.pass(), first);
}

TEST(NodeMerge, TheRewindForgetsWhatTheFirstPassLeftInTheSlots) {
  // The first call has no date and no logoff time of its own: it keeps the
  // slot's earlier values, which the second pass must not take from the last call.
  std::string log =
      "nodate 15:00     First online at 2400\r\nUser offline\r\n"
      "22-Dec-26 14:00  Second online at 2400\r\n22-Dec-26 14:30  User offline\r\n";
  for (size_t logs : {1u, 2u}) {
    Merge merge(std::vector<std::string>(logs, log));
    std::vector<CallerRecord> first, second;
    while (const CallerRecord* record = merge.merge().nextCall()) first.push_back(*record);
    merge.merge().rewind();
    while (const CallerRecord* record = merge.merge().nextCall()) second.push_back(*record);
    ASSERT_EQ(first.size(), 2 * logs);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(second[i].day, first[i].day);
      EXPECT_EQ(second[i].offMin, first[i].offMin);
      EXPECT_EQ(second[i].offHour, first[i].offHour);
      EXPECT_EQ(second[i].name.view(), first[i].name.view());
    }
  }
}

}  // namespace
}  // namespace mdr
