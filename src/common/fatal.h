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
  // One named constructor for each error, so that each throw says what it passes.
  static FatalError badColourCode(std::string code) { return {kBadColourCode, 0, std::move(code)}; }
  static FatalError badLabelDefinition(std::string line) {
    return {kBadLabelDefinition, 0, std::move(line)};
  }
  static FatalError badStringDefinition(std::string line) {
    return {kBadStringDefinition, 0, std::move(line)};
  }
  static FatalError cannotOpenConfig(std::string path) {
    return {kCannotOpenConfig, 0, std::move(path)};
  }
  static FatalError cannotCreate(std::string path) { return {kCannotCreate, 0, std::move(path)}; }
  static FatalError ratingMissingLetter(uint16_t lineNumber) {
    return {kRatingMissingLetter, lineNumber};
  }
  static FatalError unknownKey(std::string key, uint16_t lineNumber) {
    return {kUnknownKey, lineNumber, std::move(key)};
  }
  static FatalError invalidFieldType(char letter) {
    return {kInvalidFieldType, static_cast<uint8_t>(letter)};
  }
  static FatalError wrongLength(std::string key, uint16_t length) {
    return {kWrongLength, length, std::move(key)};
  }
  static FatalError badTableWidth(uint16_t width) { return {kBadTableWidth, width}; }
  static FatalError tooManyParameters(uint16_t count) { return {kTooManyParameters, count}; }
  static FatalError invalidParameter(uint16_t position, std::string shown) {
    return {kInvalidParameter, position, std::move(shown)};
  }
  static FatalError unknownBlock(std::string name) { return {kUnknownBlock, 0, std::move(name)}; }
  static FatalError badCustomLabel(std::string key) { return {kBadCustomLabel, 0, std::move(key)}; }
  static FatalError noLayout() { return {kNoLayout, 0}; }
  static FatalError cannotAllocate(uint16_t size, std::string store) {
    return {kCannotAllocate, size, std::move(store)};
  }
  // The height as the message shows it: its 16 bits read unsigned.
  static FatalError heightTooSmall(int16_t height) {
    return {kHeightTooSmall, static_cast<uint16_t>(height)};
  }
  static FatalError borderNotQuoted(std::string key) {
    return {kBorderNotQuoted, 0, std::move(key)};
  }
  static FatalError notASwitchValue(uint16_t lineNumber) { return {kNotASwitchValue, lineNumber}; }
  static FatalError multipleLogNames() { return {kMultipleLogNames, 0}; }
  static FatalError tooManyLogs() { return {kTooManyLogs, 0}; }
  static FatalError cannotAllocateBuffer(uint16_t size, std::string what) {
    return {kCannotAllocateBuffer, size, std::move(what)};
  }
  static FatalError tooManyIgnoreNames() { return {kTooManyIgnoreNames, 0}; }

  ErrorCode code() const { return code_; }
  uint16_t number() const { return number_; }
  const std::string& text() const {
    static const std::string none;
    return text_ ? *text_ : none;
  }

 private:
  FatalError(ErrorCode code, uint16_t number, std::optional<std::string> text = std::nullopt)
      : std::runtime_error("mdr fatal error"),
        code_(code),
        number_(number),
        text_(std::move(text)) {}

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
