// Every error ends the run: the part that meets it throws a FatalError, and
// the program's entry catches it once, prints the numbered message and shuts down.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/console.h"

namespace mdr {

// The error numbers; the exit status is 256 minus the number.
enum ErrorCode : int16_t {
  kBadColourCode = -2,
  kBadLabelDefinition = -3,
  kBadStringDefinition = -4,
  kCannotOpenConfig = -5,
  kCannotCreate = -6,
  kRatingMissingLetter = -7,
  kUnknownKey = -8,
  kInvalidFieldType = -9,
  kWrongLength = -10,
  kBadTableWidth = -12,
  kTooManyParameters = -13,
  kInvalidParameter = -14,
  kUnknownBlock = -15,
  kBadCustomLabel = -16,
  kNoLayout = -17,
  kCannotAllocate = -18,
  kHeightTooSmall = -19,
  kBorderNotQuoted = -20,
  kNotASwitchValue = -21,
  kMultipleLogNames = -22,
  kTooManyLogs = -23,
  kCannotAllocateBuffer = -24,
  kTooManyIgnoreNames = -25,
};

class FatalError : public std::runtime_error {
 public:
  FatalError(ErrorCode code, uint16_t number, std::optional<std::string> text = std::nullopt)
      : std::runtime_error("mdr fatal error"),
        code_(code),
        number_(number),
        text_(std::move(text)) {}

  ErrorCode code() const { return code_; }
  uint16_t number() const { return number_; }
  const std::string& text() const {
    static const std::string none;
    return text_ ? *text_ : none;
  }

 private:
  ErrorCode code_;
  uint16_t number_;
  std::optional<std::string> text_;
};

// What the user sees: "\nMDR Error N: " and the message with its arguments.
std::string fatalMessage(const FatalError& error);
// The same on the console: the text the message quotes (a path, a line of the
// configuration file) is the user's, and is printed exactly as it was given.
void printFatalMessage(const FatalError& error, Console& console);

// The process exit status for an error code: its low 8 bits.
inline int exitStatusFor(int code) {
  return code & 0xFF;
}

}  // namespace mdr
