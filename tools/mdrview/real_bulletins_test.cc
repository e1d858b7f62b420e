// mdrview on bulletins that mdr itself wrote: every page as text, as HTML and
// as a picture shows what the ASCII bulletin holds for that page.
#include <gtest/gtest.h>
#include <png.h>

#include "bulletin.h"
#include "test_support.h"

namespace mdrview {
namespace {

using testing::ProgramRun;
using testing::runProgram;

// The same number goes into mdr's HEIGHT and mdrview's --height and cuts the text output into
// pages, so all of these have to agree.
constexpr int kHeight = 12;
constexpr int kWidth = 80;

// A bulletin of six pages of three calls, 80 columns wide, written by mdr into `directory`.
void writeBulletin(const testing::TempDir& directory, bool fancy) {
  std::string log;
  // At three calls a page, 17 calls fill five pages and leave two calls for a sixth, so the last
  // page holds fewer calls than the rest.
  for (int i = 0; i < 17; ++i) {
    char header[96];
    std::snprintf(header, sizeof header,
                  "22-Dec-26 %02d:%02d  Caller Number %d online at 2400 baud\r\n", 8 + i / 4,
                  (i * 13) % 60, i + 1);
    log += header;
    // Each call takes two log lines; i = 0, 3, 6, 9, 12 and 15 end with the sysop hanging up, the
    // other eleven with a lost carrier.
    log += i % 3 ? "User offline (Carrier lost)\r\n" : "SysOp hung-up\r\n";
  }
  directory.write("system.log", log);
  directory.write("mdr-201.cnf",
                  "CONFIG = 1|1V3R0B 1|1A25L0F 1|1D6R0E 1|1H5R0A 1|1M6L0B 1|1W2R07 1|1U11L0C\r\n"
                  "BBSNAME = \"@1EThe Lighthouse\"\r\nSYSOPNAME = \"Morvenna\"\r\n"
                  "HEIGHT = " +
                      std::to_string(kHeight) + "\r\nLABELS = YES\r\nTOTALS = YES\r\n" +
                      "FANCY = " + (fancy ? "YES" : "NO") + "\r\n" +
                      "$LABEL\r\nV = \"#\"\r\nA = \"Caller\"\r\nZ = \"Totals\"\r\n");
  // One run writes both bulletins from the same log, which lets the ASCII one serve as the
  // expected text for the ANSI one.
  ProgramRun mdr = runProgram({MDR_BINARY, "/CNF=" + directory.file("mdr-201.cnf").string(),
                               "/LOG=" + directory.file("system.log").string(),
                               "/ANS=" + directory.file("mdr.ans").string(),
                               "/ASC=" + directory.file("mdr.asc").string()});
  // ASSERT_EQ leaves the function by a plain return, so this helper has to stay void.
  ASSERT_EQ(mdr.exitStatus, 0) << mdr.output;
}

std::vector<std::vector<std::string>> asciiPages(const testing::TempDir& directory) {
  std::vector<std::vector<std::string>> pages;
  // Width 0 has asciiPageLines split at CR LF instead of at fixed columns.
  for (const std::string& page : splitBulletin(directory.read("mdr.asc")).pages)
    pages.push_back(testing::asciiPageLines(page, 0));
  return pages;
}

// The parameter is the FANCY setting that writeBulletin puts into the configuration.
class RealBulletins : public ::testing::TestWithParam<bool> {};

TEST_P(RealBulletins, TextShowsEachAsciiPage) {
  testing::TempDir directory;
  writeBulletin(directory, GetParam());
  auto expected = asciiPages(directory);
  // Without a fixed count, an empty bulletin and an empty view would compare as equal.
  ASSERT_EQ(expected.size(), 6u);
  for (const char* file : {"mdr.ans", "mdr.asc"}) {
    ProgramRun view = runProgram({MDRVIEW_BINARY, "--plain", "--height", std::to_string(kHeight),
                                  directory.file(file).string()});
    ASSERT_EQ(view.exitStatus, 0) << view.errors;
    // outputPages starts a new page after every 12 lines, so a line too many or too few on one
    // page shifts the pages after it.
    EXPECT_EQ(testing::outputPages(view.output, kHeight), expected) << file;
  }
}

TEST_P(RealBulletins, HtmlIsWellFormedAndShowsEachAsciiPage) {
  testing::TempDir directory;
  writeBulletin(directory, GetParam());
  ProgramRun view =
      runProgram({MDRVIEW_BINARY, "--height", std::to_string(kHeight), "--html",
                  directory.file("today.html").string(), directory.file("mdr.ans").string()});
  ASSERT_EQ(view.exitStatus, 0) << view.errors;
  // The top left corner in the default border colour, the board's name in
  // its own colour, both on page 2.
  testing::HtmlCheck check = testing::checkHtml(directory.file("today.html"), {"2,2,0", "2,1,37"});
  ASSERT_EQ(check.exitStatus, 0) << check.errors;
  EXPECT_EQ(check.pages, asciiPages(directory));
  // Colour 04 is ANSI blue, the PC's dark blue; 1E is bright cyan on red.
  EXPECT_EQ(check.cells, (std::vector<std::string>{"#0000AA #000000 0", "#55FFFF #AA0000 0"}));
}

TEST_P(RealBulletins, OnePictureAPageOfThePcFontsSize) {
  testing::TempDir directory;
  writeBulletin(directory, GetParam());
  ProgramRun view =
      runProgram({MDRVIEW_BINARY, "--height", std::to_string(kHeight), "--png",
                  directory.file("today").string(), directory.file("mdr.ans").string()});
  ASSERT_EQ(view.exitStatus, 0) << view.errors;
  for (int page = 1; page <= 6; ++page) {
    std::string png = directory.read("today-" + std::to_string(page) + ".png");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << page;
    EXPECT_EQ(image.width, static_cast<png_uint_32>(kWidth * 8)) << page;
    EXPECT_EQ(image.height, static_cast<png_uint_32>(kHeight * 16)) << page;
    // Reading the header set the format to the file's own, so the override comes after it, and
    // before PNG_IMAGE_SIZE, which depends on the format. Gray is one byte a pixel: 640 x 192
    // gives 122880 bytes.
    image.format = PNG_FORMAT_GRAY;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    size_t lit = 0;
    for (unsigned char pixel : pixels) lit += pixel != 0;
    // More than one pixel in twenty must be other than black, which is over 6144 of the 122880.
    EXPECT_GT(lit, pixels.size() / 20) << "page " << page << " is almost blank";
  }
}

INSTANTIATE_TEST_SUITE_P(Fancy, RealBulletins, ::testing::Values(true, false));

}  // namespace
}  // namespace mdrview
