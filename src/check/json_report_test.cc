#include "check/json_report.h"

#include <gtest/gtest.h>

namespace mdr {
namespace {

TEST(JsonReport, TextsAreUtf8AndEscaped) {
  EXPECT_EQ(jsonString("plain"), "\"plain\"");
  EXPECT_EQ(jsonString("a \"b\" \\ c"), "\"a \\\"b\\\" \\\\ c\"");
  EXPECT_EQ(jsonString("\x1B[2J\r\n\x7F"), "\"\\u001b[2J\\u000d\\u000a\\u007f\"");
  // Code page 437: box drawing and accented letters.
  EXPECT_EQ(jsonString("\xC9\xCD\xBB \x82t\x82"), "\"╔═╗ été\"");
  // A path keeps its UTF-8, and is read as code page 437 when it is not UTF-8.
  EXPECT_EQ(jsonPath("logs/n\xC3\xB6"
                     "de.log"),
            "\"logs/nöde.log\"");
  EXPECT_EQ(jsonPath("LOGS\\N\x94"
                     "DE.LOG"),
            "\"LOGS\\\\NöDE.LOG\"");
  EXPECT_EQ(jsonPath("\xC0\xAF"), "\"└»\"");       // an overlong form is no UTF-8
  EXPECT_EQ(jsonPath("\xED\xA0\x80"), "\"φáÇ\"");  // nor is a surrogate
}

}  // namespace
}  // namespace mdr
