/*
 * Turns a FatalError into the text the user sees. One switch builds each message in three parts,
 * with the quoted text kept apart from the program's own words. Both public functions start from
 * those parts: one joins them into a string, the other prints them in turn, so that a UTF-8
 * console converts the outer parts and leaves the middle one alone.
 */
#include "common/fatal.h"

#include <utility>

namespace mdr {

namespace {

std::string number(unsigned value) {
  return std::to_string(value);
}

// The program's own words around the one text the message quotes, if any.
struct FatalMessage {
  // Not explicit, so that the switch can return a braced list of one to three parts; parts left
  // out are empty. In the initializers each name inside std::move is the parameter, not the
  // member.
  FatalMessage(std::string before, std::string quoted = {}, std::string after = {})
      : before(std::move(before)), quoted(std::move(quoted)), after(std::move(after)) {}
  std::string before;
  std::string quoted;
  std::string after;
};

FatalMessage fatalMessageParts(const FatalError& error) {
  // For an error without text this is a shared empty string, so no case has to test for it.
  const std::string& s = error.text();
  const unsigned u = error.number();
  // The codes are negative and shown positive: kCannotOpenConfig, -5, is printed as 5.
  std::string message = "\nMDR Error " + number(static_cast<unsigned>(-error.code())) + ": ";
  switch (error.code()) {
    case kBadColourCode:
      return {message + "Bad colour code: \"", s, "\".\n"};
    case kBadLabelDefinition:
      return {message + "Bad label definition:\"", s, "\"\n"};
    case kBadStringDefinition:
      return {message + "Bad string definition: ", s, "\n"};
    case kCannotOpenConfig:
      return {message + "Can't open \"", s, "\".\n"};
    case kCannotCreate:
      return {message + "Can't create \"", s, "\".\n"};
    case kRatingMissingLetter:
      return {message + "RATING string on line " + number(u) + " is missing a letter.\n"};
    case kUnknownKey:
      return {message + "Unknown label \"", s, "\" on line " + number(u) + " of CNF file.\n"};
    case kInvalidFieldType:
      // The number holds the field letter as 0 to 255, and the cast restores the byte. It goes in
      // the quoted part, so 0xB3 reaches a UTF-8 console unconverted.
      return {message + "Invalid field type ", std::string(1, static_cast<char>(u)),
              " in CONFIG string.\n"};
    case kWrongLength:
      // The key opens this sentence, so the part before it is only the numbered prefix.
      return {message, s, " string must be " + number(u) + " characters long.\n"};
    case kBadTableWidth:
      return {message + "Total width of fields is " + number(u) +
              ", must be between 17 and 255.\n"};
    case kTooManyParameters:
      return {message + number(u) + " parameters given (only 4 parameters exist!).\n"};
    case kInvalidParameter:
      return {message + "Invalid parameter " + number(u) + ": \"", s, "\"\n"};
    case kUnknownBlock:
      return {message + "Unknown string block: \"", s, "\"\n"};
    case kBadCustomLabel:
      return {message +
                  "Label in $CUSTOM block must be a single lowercase letter.\n"
                  "              (Label is now \"",
              s, "\".)\n"};
    case kNoLayout:
      return {message + "No CONFIG string was defined; it must be.\n"};
    case kCannotAllocate:
      return {message + "Unable to allocate " + number(u) + " bytes for ", s, ".\n"};
    case kHeightTooSmall:
      return {message + "Specified HEIGHT (" + number(u) +
              ") is too small.  If you can't increase\n"
              "              it, set LABELS and/or TOTALS to NO, if they aren't already.\n"};
    case kBorderNotQuoted:
      return {message, s, " border definition must be quote-enclosed.\n"};
    case kNotASwitchValue:
      return {message + "Variable on line " + number(u) +
              " can only equal YES/TRUE or NO/FALSE.\n"};
    case kMultipleLogNames:
      return {message + "Found multiple LOGNAME definitions; MULTINODE must be set.\n"};
    case kTooManyLogs:
      return {message + "Sorry, this version of MDR can handle only 16 logfiles.\n"};
    case kCannotAllocateBuffer:
      return {message + "Unable to allocate " + number(u) + " byte file buffer for ", s, ".\n"};
    case kTooManyIgnoreNames:
      return {message + "Too many $IGNORE names -- pointer/text table overflow.\n"};
  }
  // Reached only by a code that no case names, which still gets its number. With no default in the
  // switch, a compiler can warn when a new code lacks a case.
  return {message};
}

}  // namespace

std::string fatalMessage(const FatalError& error) {
  FatalMessage message = fatalMessageParts(error);
  return message.before + message.quoted + message.after;
}

void printFatalMessage(const FatalError& error, Console& console) {
  // The parts stay separate here because a joined string would no longer show which bytes must not
  // be converted.
  FatalMessage message = fatalMessageParts(error);
  console.print(message.before);
  console.printUserText(message.quoted);
  console.print(message.after);
}

}  // namespace mdr
