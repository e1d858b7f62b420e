/*
 * Turns a command line into an exit status. The arguments are parsed first, then the file is read,
 * cut into pages and played onto one screen a page, and the screens go to HTML, PNG or the output
 * stream. Failures travel as exceptions up to runMdrview, which prints them and picks the status:
 * UsageError from parsing gives 2, and a standard exception after that gives 1.
 */
#include "app.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "bulletin.h"
#include "html_writer.h"
#include "options.h"
#include "page_width.h"
#include "pager.h"
#include "playback.h"
#include "png_writer.h"
#include "text_writer.h"

#ifndef MDRVIEW_VERSION
#define MDRVIEW_VERSION "unknown"
#endif

namespace mdrview {
namespace {

constexpr int kDefaultHeight = 24;
constexpr int kDefaultWidth = 80;
constexpr int kWidestScreen = 255;

// A failure to read or write a file; the message is complete.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string readFile(const std::string& path) {
  // On some systems a directory opens like a file and fails only when read, so it is turned away
  // first. A missing path counts as no directory here and is reported by the open below.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    throw FileError("cannot read " + path + ": " + std::strerror(EISDIR));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError("cannot read " + path + ": " + std::strerror(errno));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw FileError("cannot read " + path + ": " + std::strerror(errno));
  return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late failure such as a full disk shows up in the check below.
  if (out) out.close();
  if (!out) throw FileError("cannot write " + path + ": " + std::strerror(errno));
}

// A file without line ends says nothing of its width.
int screenWidth(const Options& options, const Bulletin& bulletin) {
  if (options.width) return *options.width;
  std::optional<int> widest = widestLine(bulletin.pages);
  // A widest line of 0 or 300 columns is out of range and gives 80, just as no answer does.
  return widest && *widest >= 1 && *widest <= kWidestScreen ? *widest : kDefaultWidth;
}

int run(const Options& options, Console& console) {
  Bulletin bulletin = splitBulletin(readFile(options.file));
  if (bulletin.pages.empty()) throw FileError(options.file + " holds no bulletin page");
  std::vector<Screen> screens = playBulletin(bulletin, screenWidth(options, bulletin),
                                             options.height.value_or(kDefaultHeight));

  if (options.htmlOut) {
    writeFile(*options.htmlOut, bulletinToHtml(screens, {options.title, options.blink}));
  }
  if (options.pngOut) {
    std::vector<std::filesystem::path> paths = pngPaths(*options.pngOut, screens.size());
    for (size_t i = 0; i < screens.size(); ++i) {
      writeFile(paths[i].string(), renderPng(screens[i], {options.blink, options.scale}));
    }
  }
  // HTML and PNG can be asked for together; either one keeps the pages off the output stream.
  if (options.htmlOut || options.pngOut) return 0;

  TextStyle style{!options.plain, options.blink};
  if (console.outIsTerminal && !options.all) {
    Pager(console.out, console.in, style).run(screens);
  } else {
    for (const Screen& screen : screens) console.out << screenToText(screen, style);
    console.out.flush();
  }
  // A stream stays failed once a write fails, so one check covers all pages.
  if (!console.out)
    throw FileError(std::string("cannot write the output: ") + std::strerror(errno));
  return 0;
}

}  // namespace

int runMdrview(const std::vector<std::string>& arguments, Console& console) {
  Options options;
  try {
    options = parseOptions(arguments);
  } catch (const UsageError& error) {
    console.err << "mdrview: " << error.what() << '\n'
                << usageLine() << "Try 'mdrview --help' for more information.\n";
    return 2;
  }
  if (options.help) {
    console.out << helpText();
    return 0;
  }
  if (options.version) {
    console.out << "mdrview " << MDRVIEW_VERSION << '\n';
    return 0;
  }
  try {
    return run(options, console);
  } catch (const std::exception& error) {
    console.err << "mdrview: " << error.what() << '\n';
    return 1;
  }
}

}  // namespace mdrview
