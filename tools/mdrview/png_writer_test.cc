/*
 * Renders screens to PNG bytes, decodes them again with libpng and checks the picture's size and
 * the colours of chosen pixels. Cell positions become pixel positions through the 8x16 cell and
 * the scale. The coloured pages come from playing a sample bulletin, so these tests rely on
 * playback as well as on the writer. The naming of output files is checked without drawing
 * anything.
 */
#include "png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <set>

#include "playback.h"
#include "test_support.h"

namespace mdrview {
namespace {

using testing::kSampleHeight;
using testing::kSampleWidth;

struct Picture {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<uint8_t> rgb;  // three bytes a pixel

  std::string pixel(unsigned x, unsigned y) const {
    char text[8];
    // Rows follow one another without padding. In a picture 16 pixels wide, pixel (2, 1) starts at
    // byte (16 + 2) * 3 = 54. x and y must lie inside the picture.
    const uint8_t* p = &rgb[(y * width + x) * 3];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", p[0], p[1], p[2]);
    return text;
  }
};

// Reading takes two steps: the first finds the picture's size, and the second fills a buffer that
// the caller has sized from it.
Picture decode(const std::string& png) {
  png_image image{};
  // libpng refuses an image whose version is not set.
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    ADD_FAILURE() << "not a PNG: " << image.message;
    return picture;
  }
  // Must be set before PNG_IMAGE_SIZE, which works out the buffer from the format; libpng converts
  // whatever the file holds to RGB.
  image.format = PNG_FORMAT_RGB;
  picture.width = image.width;
  picture.height = image.height;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for tightly packed rows, top line first, as pixel() expects.
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "cannot decode the PNG: " << image.message;
  }
  return picture;
}

std::vector<Screen> fancyScreens() {
  return playBulletin(splitBulletin(testing::readTestData("callers-fancy.ans")), kSampleWidth,
                      kSampleHeight);
}

// The pixel in the middle of a cell's left column, where an 8x16 glyph of a blank shows only
// background.
std::string backgroundAt(const Picture& picture, int row, int column, int scale = 1) {
  // Row 1, column 1 at scale 1 is pixel (8, 24).
  return picture.pixel(static_cast<unsigned>(column * 8 * scale),
                       static_cast<unsigned>((row * 16 + 8) * scale));
}

// Covers all 128 pixels of a cell, but only in a picture drawn at scale 1, since nothing here
// multiplies by a scale.
std::set<std::string> coloursOfCell(const Picture& picture, int row, int column) {
  std::set<std::string> colours;
  for (unsigned y = 0; y < 16; ++y) {
    for (unsigned x = 0; x < 8; ++x) {
      colours.insert(picture.pixel(static_cast<unsigned>(column * 8) + x,
                                   static_cast<unsigned>(row * 16) + y));
    }
  }
  return colours;
}

TEST(PngWriter, EightBySixteenPixelsACell) {
  struct Case {
    int width, height, scale;
  };
  // 255 columns is the most that --width accepts, and gives a picture 2040 pixels wide.
  for (Case c : {Case{kSampleWidth, kSampleHeight, 1}, Case{80, 24, 1}, Case{kSampleWidth, 5, 2},
                 Case{255, 2, 1}}) {
    Screen screen(c.width, c.height);
    screen.at(0, 0) = {U'█', 15, 0, false};
    Picture picture = decode(renderPng(screen, {BlinkStyle::kBlink, c.scale}));
    EXPECT_EQ(picture.width, static_cast<unsigned>(c.width * 8 * c.scale));
    EXPECT_EQ(picture.height, static_cast<unsigned>(c.height * 16 * c.scale));
  }
}

TEST(PngWriter, PagesAreDrawnInTheirColours) {
  std::vector<Screen> screens = fancyScreens();
  for (const Screen& screen : screens) {
    Picture picture = decode(renderPng(screen, {}));
    std::set<std::string> colours;
    // Every other pixel line still crosses each cell eight times.
    for (unsigned y = 0; y < picture.height; y += 2) {
      for (unsigned x = 0; x < picture.width; ++x) colours.insert(picture.pixel(x, y));
    }
    // Black, the frame's blue, the header's blue and yellow, the callers' colours.
    EXPECT_GE(colours.size(), 5u);
  }
  Picture second = decode(renderPng(screens[1], {}));
  EXPECT_EQ(backgroundAt(second, 1, 1), "#0000AA");  // header background
  EXPECT_EQ(backgroundAt(second, 6, 0), "#000000");
  // The frame's corner: bright blue lines on black.
  EXPECT_EQ(coloursOfCell(second, 0, 0), (std::set<std::string>{"#000000", "#5555FF"}));
  // A cyan digit of a caller's time.
  EXPECT_EQ(coloursOfCell(second, 3, 2), (std::set<std::string>{"#000000", "#00AAAA"}));
}

TEST(PngWriter, BlinkIsSteadyOrABrightBackground) {
  Screen last = fancyScreens()[2];
  // Column 2 of the prompt "-- Press..." is a blank: only its background shows.
  EXPECT_EQ(backgroundAt(decode(renderPng(last, {BlinkStyle::kBlink, 1})), 5, 2), "#000000");
  // The prompt blinks on black, so the bright bit makes its background 0 | 8 = 8, dark grey.
  EXPECT_EQ(backgroundAt(decode(renderPng(last, {BlinkStyle::kBrightBackground, 1})), 5, 2),
            "#555555");
  Screen blue(2, 1);
  // Blue, 4, becomes bright blue, 12. The picture is drawn at scale 2, so backgroundAt needs the
  // same scale to find the cell.
  blue.at(0, 0) = {U' ', 7, 4, true};
  EXPECT_EQ(backgroundAt(decode(renderPng(blue, {BlinkStyle::kBrightBackground, 2})), 0, 0, 2),
            "#5555FF");
}

TEST(PngWriter, OnePictureAPage) {
  struct Case {
    std::string out;
    size_t pages;
    std::vector<std::filesystem::path> paths;
  };
  // A ".png" ending comes off before the page number goes on, so both spellings of the output name
  // give the same files. A single page gets no number.
  const std::vector<Case> cases = {
      {"callers.png", 1, {"callers.png"}},
      {"callers", 1, {"callers.png"}},
      {"out/callers.png", 3, {"out/callers-1.png", "out/callers-2.png", "out/callers-3.png"}},
      {"callers", 2, {"callers-1.png", "callers-2.png"}},
  };
  for (const Case& c : cases) EXPECT_EQ(pngPaths(c.out, c.pages), c.paths) << c.out;
}

}  // namespace
}  // namespace mdrview
