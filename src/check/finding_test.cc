/*
 * Checks the report order and the limit on listed findings. The helper at builds a finding from
 * few arguments, and described turns a sorted report into short strings, so that one comparison
 * covers order, file, line and message.
 */
#include "check/finding.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

Finding at(const char* path, std::optional<uint64_t> line, const char* message,
           FindingCode code = FindingCode::kNoLogoff, Severity severity = Severity::kWarning) {
  return {severity, code, path == nullptr ? std::nullopt : std::optional<std::string>(path), line,
          message};
}

// A missing path becomes "-" and a missing line leaves nothing after the colon, as in "-: none".
std::vector<std::string> described(const std::vector<Finding>& findings) {
  std::vector<std::string> texts;
  for (const Finding& finding : findings)
    texts.push_back(finding.path.value_or("-") + ":" +
                    (finding.line ? std::to_string(*finding.line) : "") + " " + finding.message);
  return texts;
}

TEST(Findings, GroupedByFileInLineOrder) {
  Findings findings;
  findings.add(at("b.log", 9, "b9"));
  findings.add(at("a.cnf", 4, "a4"));
  findings.add(at("other", 1, "o1"));
  findings.add(at("b.log", 2, "b2"));
  findings.add(at(nullptr, std::nullopt, "none"));
  findings.add(at("a.cnf", std::nullopt, "a"));
  findings.add(at("b.log", 2, "b2 again"));
  EXPECT_EQ(described(findings.inReportOrder({"a.cnf", "b.log"})),
            (std::vector<std::string>{"-: none", "a.cnf: a", "a.cnf:4 a4", "b.log:2 b2",
                                      "b.log:2 b2 again", "b.log:9 b9", "other:1 o1"}));
  EXPECT_TRUE(findings.has(Severity::kWarning));
  EXPECT_FALSE(findings.has(Severity::kError));
}

TEST(Findings, ListsTheFirstOfACodeInAFileAndCountsTheRest) {
  Findings findings;
  // 57 findings go in, so 50 are listed and 7 are only counted.
  for (uint64_t line = 1; line <= Findings::kListedPerFileAndCode + 7; ++line)
    findings.add(at("x.log", line, "\x1B[2J", FindingCode::kControlBytes, Severity::kNote));
  findings.add(at("x.log", 1000, "other code", FindingCode::kLongLine, Severity::kNote));
  std::vector<Finding> listed = findings.inReportOrder({"x.log"});
  ASSERT_EQ(listed.size(), Findings::kListedPerFileAndCode + 2);
  EXPECT_EQ(listed.front().message, "\\x1B[2J");  // control bytes are spelled out
  EXPECT_EQ(listed.back().message, "7 more like this in this file are not listed");
  EXPECT_EQ(listed.back().code, FindingCode::kControlBytes);
  EXPECT_FALSE(listed.back().line);
}

}  // namespace
}  // namespace mdr
