// One call as read from a node's log. Each node has one slot that every call
// of its log is read into in turn.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace mdr {

// A text of at most N - 1 bytes, cut to fit: log texts are as long as callers
// make them, the fields are not.
template <size_t N>
class FieldText {
 public:
  std::string_view view() const { return {bytes_.data(), length_}; }
  bool empty() const { return length_ == 0; }
  void clear() { length_ = 0; }
  // Keeps the first N - 1 bytes; control bytes become "?" so that no caller can
  // put a control sequence on another caller's terminal.
  void assignShown(std::string_view text) {
    length_ = static_cast<uint8_t>(text.size() < N - 1 ? text.size() : N - 1);
    for (size_t i = 0; i < length_; ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      bytes_[i] = (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
  }

 private:
  std::array<char, N> bytes_{};
  uint8_t length_ = 0;
};

inline constexpr uint16_t kNoLogoff = 255;  // offHour when no logoff time was read

struct CallerRecord {
  FieldText<80> name;
  FieldText<80> alias;
  FieldText<13> ulFile;
  FieldText<13> dlFile;
  FieldText<13> lastFile;
  char outcome = 'A';  // OutcomeLetter A..M
  std::array<uint8_t, 26> customHits{};
  // The counters wrap at 256, as the bulletin has always shown them.
  uint8_t enteredCount = 0;
  uint8_t ulCount = 0;
  uint8_t dlCount = 0;
  uint8_t pageCount = 0;
  bool isLocal = false;
  bool lastWasUpload = false;
  uint8_t node = 0;  // 1..16, set once per slot
  uint16_t onMin = 0;
  uint16_t onHour = 0;
  uint16_t offMin = 0;
  uint16_t offHour = 0;
  int16_t level = 0;  // -1 for a new user
  uint32_t baud = 0;  // 0 for a local call
  uint8_t day = 0;
  uint8_t month = 0;
  uint16_t year = 0;

  // Clears what each call sets afresh. The logon time, the date and offMin
  // stay: a header or logoff line that lacks them leaves the earlier values.
  void resetForNextCall() {
    name.clear();
    alias.clear();
    ulFile.clear();
    dlFile.clear();
    lastFile.clear();
    outcome = 'A';
    customHits.fill(0);
    enteredCount = ulCount = dlCount = pageCount = 0;
    isLocal = false;
    lastWasUpload = false;
    offHour = kNoLogoff;
    level = 0;
    baud = 0;
  }

  bool hasLogoff() const { return offHour != kNoLogoff; }
};

// What a call takes over from the one read before it into the same slot.
struct CarriedFields {
  uint16_t onMin = 0, onHour = 0, offMin = 0;
  uint8_t day = 0, month = 0;
  uint16_t year = 0;

  friend bool operator==(const CarriedFields&, const CarriedFields&) = default;

  static CarriedFields of(const CallerRecord& call) {
    return {call.onMin, call.onHour, call.offMin, call.day, call.month, call.year};
  }
  void restore(CallerRecord& call) const {
    call.onMin = onMin;
    call.onHour = onHour;
    call.offMin = offMin;
    call.day = day;
    call.month = month;
    call.year = year;
  }
};

// A slot as it is before its node's first call is read.
inline CallerRecord startOfRunRecord(uint8_t node) {
  CallerRecord record;
  record.node = node;
  return record;
}

}  // namespace mdr
