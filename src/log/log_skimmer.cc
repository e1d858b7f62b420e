#include "log/log_skimmer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "log/log_parser.h"

namespace mdr {

namespace {

bool countReads(const BodyText& body, bool readLevels) {
  return body.count == CountReads::kAlways || (readLevels && body.count == CountReads::kWithLevels);
}

// The longest text an anchor stands for: a text that begins less than this
// before the end of the bytes searched may have its anchor cut off there.
constexpr size_t longestAnchoredText() {
  size_t longest = 0;
  for (const BodyText& body : kBodyTexts)
    if (body.count != CountReads::kNever) longest = std::max(longest, body.text.size());
  for (const HeaderText& header : kHeaderTexts) longest = std::max(longest, header.text.size());
  return longest;
}
constexpr size_t kLongestText = longestAnchoredText();

// Texts that share an anchor share its test.
void addOnce(std::vector<AnchorSearch::Anchor>& anchors, AnchorSearch::Anchor anchor) {
  if (std::find(anchors.begin(), anchors.end(), anchor) == anchors.end()) anchors.push_back(anchor);
}

std::vector<AnchorSearch::Anchor> headerAnchors() {
  std::vector<AnchorSearch::Anchor> anchors;
  for (const HeaderText& header : kHeaderTexts) addOnce(anchors, header.anchor);
  return anchors;
}

// Where the line piece that holds byte `at` of `bytes` starts, when `bytes`
// starts a piece: pieces run from a line start in steps of the longest piece.
size_t pieceStartOf(std::string_view bytes, size_t at) {
#if defined(__GLIBC__)
  const void* lineEnd = memrchr(bytes.data(), '\n', at);
  size_t lineStart = lineEnd == nullptr ? 0 : static_cast<const char*>(lineEnd) - bytes.data() + 1;
#else
  size_t lineEnd = std::string_view(bytes.data(), at).rfind('\n');
  size_t lineStart = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
#endif
  return lineStart + (at - lineStart) / LineReader::kMaxLine * LineReader::kMaxLine;
}

}  // namespace

std::vector<AnchorSearch::Anchor> LogSkimmer::bodyAnchors(bool readLevels) {
  std::vector<AnchorSearch::Anchor> anchors;
  for (const BodyText& body : kBodyTexts)
    if (countReads(body, readLevels)) addOnce(anchors, body.anchor);
  return anchors;
}

LogSkimmer::LogSkimmer(bool readLevels)
    : readLevels_(readLevels),
      headerAnchors_(headerAnchors()),
      bodyAnchors_(bodyAnchors(readLevels)) {}

bool LogSkimmer::nextCandidate(LineReader& log, const AnchorSearch& anchors,
                               std::string_view& line) const {
  for (;;) {
    std::string_view bytes = log.buffered();
    if (bytes.empty()) return false;
    size_t at = anchors.find(bytes.data(), 0, bytes.size());
    if (at != std::string_view::npos) {
      log.skip(pieceStartOf(bytes, at));
      return log.next(line);
    }
    // Nothing here. Pass over the pieces that lie wholly in what was searched;
    // a text could still begin in the last few bytes.
    size_t searched = bytes.size() > kLongestText ? bytes.size() - kLongestText : 0;
    size_t passOver = log.atEnd() ? bytes.size() : pieceStartOf(bytes, searched);
    if (passOver > 0) {
      log.skip(passOver);
    } else if (!log.next(line)) {
      return false;  // the first piece held no candidate: read past it
    }
  }
}

bool LogSkimmer::readCall(LineReader& log, CallerRecord& record) const {
  record.resetForNextCall();
  std::string_view line;
  for (;;) {
    HeaderMark mark;
    while (mark.kind == HeaderKind::kNone) {
      if (!nextCandidate(log, headerAnchors_, line)) return false;
      mark = classifier_.findHeader(line);
    }
    takeHeader(line, mark, record);
    bool continues = false;
    while (!continues) {
      if (!nextCandidate(log, bodyAnchors_, line)) return !record.name.empty();
      Classified found = classifier_.classifyBodyLine(line);
      switch (found.kind) {
        case BodyLine::kLevel:
          if (readLevels_) takeLevel(line, found.position, record);
          break;
        case BodyLine::kNewUser:
          if (readLevels_) record.level = -1;
          break;
        case BodyLine::kOffline:
        case BodyLine::kDenied:
        case BodyLine::kHungUp:
          scanTimeWord(line, record.offHour, record.offMin);
          return true;
        case BodyLine::kReEntering:
          continues = true;
          break;
        case BodyLine::kHeader:
          // Another call's header: this one ends without a logoff, as the
          // parser ends it, and the search for the next starts on this line.
          log.unread();
          if (!record.name.empty()) return true;
          record.resetForNextCall();
          continues = true;
          break;
        case BodyLine::kNone:
        case BodyLine::kAlias:
        case BodyLine::kEntered:
        case BodyLine::kDownload:
        case BodyLine::kUpload:
        case BodyLine::kSysopPaged:
        case BodyLine::kBadPassword:
        case BodyLine::kUnknownName:
          break;  // nothing the count reads
      }
    }
  }
}

}  // namespace mdr
