/*
 * Turns the program's parameters into settings after printing the banner, and finds the directory
 * that the default configuration path is built from. Parameters are applied from left to right,
 * each overwriting what an earlier one of its kind set, so the last wins. The first bad one ends
 * the reading with a fatal error, after the usage text.
 */
#include "config/command_line.h"

#include <string_view>

#include "common/bytes.h"
#include "common/fatal.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace mdr {

namespace {

constexpr size_t kMaxParameters = 4;

std::string rule(size_t length) {
  return std::string(length, '\xC4');
}

}  // namespace

void printBanner(Console& console) {
  console.print("Morvenna Dialup Register v2.01 - today's callers bulletin generator\n");
  console.print(rule(77) + "\n");
  console.print(
      "Release 2.01 for boards of 1 to 16 nodes.  By Ostrander Vielko; freely given.\n\n");
}

void printUsage(Console& console) {
  console.print("Valid Parameters\n" + rule(16) +
                "\n"
                "  /CNF=<configname> [defaults to MDR-201.CNF]\n"
                "  /LOG=<logname>    [defaults to SYSTEM.LOG]\n"
                "  /ASC=<asciiname>  [defaults to MDR.ASC]\n"
                "  /ANS=<ansiname>   [defaults to MDR.ANS]\n\n");
}

bool readCommandLine(const std::vector<std::string>& parameters,
                     const std::string& programDirectory, Settings& settings, Console& console) {
  printBanner(console);
  // Set before the loop so that a /CNF= parameter replaces it.
  settings.configPath = programDirectory + "mdr-201.cnf";
  // The usual spellings, alone and exactly so; "-help" or "/?" are still bad parameters.
  if (parameters.size() == 1 && parameters[0] == "--version") return false;
  if (parameters.size() == 1 && parameters[0] == "--help") {
    printUsage(console);
    return false;
  }
  if (parameters.size() > kMaxParameters) {
    printUsage(console);
    throw FatalError::tooManyParameters(static_cast<uint16_t>(parameters.size()));
  }
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string& parameter = parameters[i];
    const uint16_t position = static_cast<uint16_t>(i + 1);
    // The equals sign must be the fifth character, as in "/LOG=a.log"; "/LOG=" with nothing after
    // it passes and gives an empty name.
    if (parameter.size() < 5 || parameter[4] != '=') {
      printUsage(console);
      throw FatalError::invalidParameter(position, parameter);
    }
    // The switch is read in any case; the name after "=" keeps its own.
    std::string upper = upperCase(parameter);
    std::string_view which = std::string_view(upper).substr(1, 3);
    std::string name = parameter.substr(5);
    if (which == "CNF") {
      settings.configPath = name;
    } else if (which == "LOG") {
      settings.logPaths = {name};
      // The flag lets the configuration reader tell this log from one named by LOGNAME.
      settings.logOnCommandLine = true;
    } else if (which == "ANS") {
      settings.ansiPath = name;
    } else if (which == "ASC") {
      settings.asciiPath = name;
    } else {
      printUsage(console);
      throw FatalError::invalidParameter(position, upper.substr(0, 4));
    }
  }
  return true;
}

std::string programDirectory(const char* argument0) {
  std::string path;
#ifdef _WIN32
  std::string buffer(32768, '\0');
  DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  // A length equal to the buffer's size means the path was cut off, so it is not used.
  if (length > 0 && length < buffer.size()) path.assign(buffer.data(), length);
  const char* separators = "\\/";
#else
  std::string buffer(4096, '\0');
  // readlink adds no closing NUL and cuts a long path silently; a full buffer is therefore treated
  // as a failure.
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length > 0 && static_cast<size_t>(length) < buffer.size())
    path.assign(buffer.data(), static_cast<size_t>(length));
  const char* separators = "/";
#endif
  if (path.empty() && argument0 != nullptr) path = argument0;
  size_t separator = path.find_last_of(separators);
  // "/opt/mdr/mdr" gives "/opt/mdr/"; a bare "mdr" gives the empty text, which leaves the default
  // configuration name relative to the current directory.
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

}  // namespace mdr
