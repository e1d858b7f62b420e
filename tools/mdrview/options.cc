/*
 * Turns the argument list into Options with getopt_long. Each option is stored as it is met,
 * numbers are checked against their limits at once, and the file name is looked at only after the
 * scan. Any mistake is thrown as a UsageError whose text names the option. The usage and help
 * texts at the end are plain strings kept by hand.
 */
#include "options.h"

#include <getopt.h>

#include <charconv>

namespace mdrview {
namespace {

// The help text repeats these limits as literals, so a change here has to be made there too.
constexpr int kWidthLimit = 255;
constexpr int kHeightLimit = 255;
constexpr int kScaleLimit = 8;

// Codes for options without a short form start at 256, above any single character getopt_long can
// return for a short one.
enum LongOnly : int {
  kHtml = 256,
  kPng,
  kPlain,
  kBlinkBright,
  kTitle,
  kScale,
};

// Options with a short form return its letter, so "--width 40" and "-W 40" reach the same case.
// The row of nulls ends the table.
constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"all", no_argument, nullptr, 'a'},
    {"width", required_argument, nullptr, 'W'},
    {"height", required_argument, nullptr, 'H'},
    {"html", required_argument, nullptr, kHtml},
    {"png", required_argument, nullptr, kPng},
    {"plain", no_argument, nullptr, kPlain},
    {"blink-bright", no_argument, nullptr, kBlinkBright},
    {"title", required_argument, nullptr, kTitle},
    {"scale", required_argument, nullptr, kScale},
    {nullptr, 0, nullptr, 0},
};

// Leading ':' makes a missing argument come back as ':' rather than '?'.
constexpr char kShortOptions[] = ":hVaW:H:";

// Accepts a number only if it uses up the whole text. "12x" stops before the x, an empty text and
// one too large for int give an error, and "+5" is refused because from_chars takes no plus sign.
int number(const char* name, const char* text, int low, int high) {
  std::string_view digits(text);
  int value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || value < low || value > high) {
    throw UsageError(std::string("--") + name + " wants a whole number from " +
                     std::to_string(low) + " to " + std::to_string(high) + ", not '" + text + "'");
  }
  return value;
}

// The option as the user wrote it. getopt_long leaves optopt at 0 for an
// unknown long option, and at the option's value for one without its value,
// which is then always the last argument looked at.
std::string optionName(const char* lastArgument, bool missingValue) {
  std::string_view argument(lastArgument);
  // For "--width" without a value optopt holds 'W', which would be reported as "-W"; the argument
  // itself gives the name the user typed. Cutting at '=' turns "--bogus=1" into "--bogus".
  if (optopt == 0 || (missingValue && argument.starts_with("--"))) {
    return std::string(argument.substr(0, argument.find('=')));
  }
  return std::string("-") + static_cast<char>(optopt);
}

}  // namespace

Options parseOptions(const std::vector<std::string>& arguments) {
  // getopt_long wants a writable argv; it reorders the pointers, never the strings.
  std::vector<std::string> storage;
  storage.reserve(arguments.size() + 1);
  storage.emplace_back("mdrview");
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers are taken only once storage is complete, as growing the vector could move the
  // strings and leave them dangling. The closing null follows the convention for argv.
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(storage.size());

  Options options;
  optind = 0;  // 0, not 1: glibc then starts a fresh scan
  // Keeps getopt_long from printing messages of its own; errors are reported through UsageError
  // alone.
  opterr = 0;
  int code;
  while ((code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr)) != -1) {
    switch (code) {
      case 'h':
        options.help = true;
        break;
      case 'V':
        options.version = true;
        break;
      case 'a':
        options.all = true;
        break;
      case 'W':
        options.width = number("width", optarg, 1, kWidthLimit);
        break;
      case 'H':
        options.height = number("height", optarg, 1, kHeightLimit);
        break;
      case kHtml:
        options.htmlOut = optarg;
        break;
      case kPng:
        options.pngOut = optarg;
        break;
      case kPlain:
        options.plain = true;
        break;
      case kBlinkBright:
        options.blink = BlinkStyle::kBrightBackground;
        break;
      case kTitle:
        options.title = optarg;
        break;
      case kScale:
        options.scale = number("scale", optarg, 1, kScaleLimit);
        break;
      case ':':
        throw UsageError(optionName(argv[optind - 1], true) + " needs a value");
      default: {
        std::string_view last = argv[optind - 1];
        // Tells a value given to an option that takes none from an unknown option. For "--plain=x"
        // optopt holds the code of --plain, so the message is "--plain takes no value"; for
        // "--bogus=x" it is 0 and the option is reported as unknown.
        if (optopt != 0 && last.starts_with("--") && last.find('=') != std::string_view::npos) {
          throw UsageError(optionName(argv[optind - 1], true) + " takes no value");
        }
        throw UsageError("unknown option " + optionName(argv[optind - 1], false));
      }
    }
  }
  // Help and version need no file, so they return before the checks below. A bad option met during
  // the scan still throws, even next to --help.
  if (options.help || options.version) return options;

  // The scan has moved the arguments that are no options to the end, so "x.ans --plain" works as
  // well and optind points at the first file name.
  int remaining = argc - optind;
  if (remaining == 0) throw UsageError("no bulletin file given");
  if (remaining > 1)
    throw UsageError("one bulletin file at a time, not " + std::to_string(remaining));
  options.file = argv[optind];
  // An empty name can arrive through "--html=" and would otherwise count as a wanted output.
  if (options.htmlOut && options.htmlOut->empty()) throw UsageError("--html needs a file name");
  if (options.pngOut && options.pngOut->empty()) throw UsageError("--png needs a file name");
  return options;
}

std::string usageLine() {
  // The text ends with a line break because runMdrview puts its hint straight after it.
  return "usage: mdrview [--all] [--plain] [--width N] [--height N] [--blink-bright]\n"
         "               [--html OUT] [--png OUT] [--title TEXT] [--scale N] FILE\n";
}

std::string helpText() {
  return usageLine() +
         "\n"
         "Shows a bulletin file (.ans or .asc) as callers see it: in this terminal one\n"
         "page at a time, or written out as one HTML page or as PNG pictures.\n"
         "\n"
         "  -a, --all           show every page at once instead of waiting for Enter\n"
         "                      (always so when standard output is not a terminal)\n"
         "      --plain         terminal text without colour escapes\n"
         "  -W, --width N       screen columns, 1 to 255 (default: the widest line, or 80)\n"
         "  -H, --height N      screen lines, 1 to 255 (default: 24)\n"
         "      --blink-bright  show blinking cells with a bright background instead\n"
         "      --html OUT      write every page into the HTML file OUT\n"
         "      --title TEXT    the HTML page's title (default: Today's callers)\n"
         "      --png OUT       write each page as a PNG picture: OUT.png for one page,\n"
         "                      OUT-1.png, OUT-2.png ... for several\n"
         "      --scale N       enlarge the PNG pictures N times, 1 to 8 (default: 1)\n"
         "  -h, --help          show this help and exit\n"
         "  -V, --version       show the version and exit\n"
         "\n"
         "Exit status: 0 done, 1 the file could not be read or written, 2 bad command line.\n";
}

}  // namespace mdrview
