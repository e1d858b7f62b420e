#include "unit_support.h"

#include <iterator>
#include <stdexcept>
#include <vector>

#include "log/line_classifier.h"

namespace mdr::testing {

TextReader::TextReader(const std::string& content, size_t blockSize)
    : file_(content), reader_(blockSize) {
  if (!reader_.open(files_, file_.path())) throw std::runtime_error("cannot open " + file_.path());
}

// A piece of a log line. Half the time one of the classifier's own texts,
// whole or nearly: cut short, with a byte changed, or only its anchor, so
// that the skimmer stops where no text stands. Otherwise the rest of what a
// log holds: dates and times of every form, names, numbers and filler.
namespace {

std::string randomFragment(std::mt19937& random) {
  static const char* const kOthers[] = {
      "22-Dec-26 14:05  ",
      "05-jan-93 9:7 ",
      "22-Dec-2026 14:05  ",
      "22-Dec-126 14:05 ",
      "Ada Byteworth",
      " 2400 baud",
      " local",
      " 20",
      "-1",
      "tionnaire",
      " (Carrier lost)",
      "U",
      "Door game",
      " ",
      "   ",
      "x",
      "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
  };
  struct Text {
    std::string_view text;
    AnchorSearch::Anchor anchor;
  };
  static const std::vector<Text> kTexts = [] {
    std::vector<Text> texts;
    for (const BodyText& body : kBodyTexts) texts.push_back({body.text, body.anchor});
    for (const HeaderText& header : kHeaderTexts) texts.push_back({header.text, header.anchor});
    return texts;
  }();
  if (random() % 2) return kOthers[random() % std::size(kOthers)];
  const Text& chosen = kTexts[random() % kTexts.size()];
  std::string text(chosen.text);
  switch (random() % 8) {
    case 0:
      text.pop_back();
      break;
    case 1:
      text[random() % text.size()] = '#';
      break;
    case 2:
      if (chosen.anchor.distance == 0) break;
      text =
          chosen.anchor.first + std::string(chosen.anchor.distance - 1, '.') + chosen.anchor.second;
      break;
    default:
      break;
  }
  return text;
}

}  // namespace

std::string randomLog(std::mt19937& random, size_t lines) {
  std::string log;
  for (size_t line = 0; line < lines; ++line) {
    size_t parts = random() % 5;
    for (size_t i = 0; i < parts; ++i) log += randomFragment(random);
    switch (random() % 16) {
      case 0:
        log += '\0';
        break;
      case 1:
        log += std::string(200 + random() % 300, 'z');  // lines longer than a piece
        break;
      case 2:
        log += "\r";
        break;
      default:
        break;
    }
    log += random() % 3 == 0 ? "\n" : "\r\n";
  }
  return log;
}

std::string everyField(const CallerRecord& call) {
  std::string text;
  for (std::string_view part : {call.name.view(), call.alias.view(), call.ulFile.view(),
                                call.dlFile.view(), call.lastFile.view()}) {
    text += part;
    text += '|';
  }
  text += call.outcome;
  for (uint8_t hits : call.customHits) text += " " + std::to_string(hits);
  for (unsigned number :
       {unsigned{call.enteredCount}, unsigned{call.ulCount}, unsigned{call.dlCount},
        unsigned{call.pageCount}, unsigned{call.isLocal}, unsigned{call.lastWasUpload},
        unsigned{call.node}, unsigned{call.onMin}, unsigned{call.onHour}, unsigned{call.offMin},
        unsigned{call.offHour}, static_cast<unsigned>(call.level), unsigned{call.baud},
        unsigned{call.day}, unsigned{call.month}, unsigned{call.year}})
    text += " " + std::to_string(number);
  return text;
}

}  // namespace mdr::testing
