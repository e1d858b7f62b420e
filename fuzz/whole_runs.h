// Shared by the targets that run the program whole, in-process: the input
// read as one byte of options, a configuration, then up to 16 logs, each
// after kLogMarker; the files made from it, in memory; and a run on them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/fatal.h"
#include "common/line_reader.h"
#include "common/memory_file_system.h"
#include "common/settings.h"
#include "config/command_line.h"
#include "config/config_reader.h"
#include "config/string_blocks.h"
#include "config/text_stores.h"
#include "fuzz_support.h"
#include "run/run.h"

namespace mdr::fuzz {

inline constexpr std::string_view kLogMarker = "\n==LOG==\n";
inline constexpr size_t kMaxRunLogs = 16;

// Option bits of the first byte; the targets may give the others meanings of their own.
inline constexpr uint8_t kOutputsOnCommandLine = 0x01;  // else the configuration names them
inline constexpr uint8_t kEmptyLogIsFile = 0x02;        // else an empty log part names no file

inline constexpr Date kToday{22, 12, 2026};

inline std::string logName(size_t node) {
  return (node < 10 ? "node0" : "node") + std::to_string(node) + ".log";
}

struct RunInput {
  uint8_t flags = 0;
  std::string_view config;
  std::vector<std::string_view> logs;
  std::vector<std::string> parameters;
};

// Nothing when the input is empty, or when its configuration holds "/" or
// "..": every file a run makes must be one of the one folder, named as the
// checks name what they find there.
inline std::optional<RunInput> readRunInput(const uint8_t* data, size_t size) {
  if (size == 0) return std::nullopt;
  RunInput input;
  input.flags = data[0];
  std::vector<std::string_view> parts =
      splitAt(asText(data + 1, size - 1), kLogMarker, kMaxRunLogs + 1);
  input.config = parts[0];
  if (input.config.find('/') != std::string_view::npos ||
      input.config.find("..") != std::string_view::npos)
    return std::nullopt;
  input.logs.assign(parts.begin() + 1, parts.end());
  input.parameters = {"/CNF=fuzz.cnf", "/LOG=" + logName(1)};
  if (input.flags & kOutputsOnCommandLine) {
    input.parameters.push_back("/ANS=out.ans");
    input.parameters.push_back("/ASC=out.asc");
  }
  return input;
}

// Puts the configuration and the logs in `files`; returns the names of the files made.
inline std::set<std::string> populate(MemoryFileSystem& files, const RunInput& input) {
  std::set<std::string> names = {"fuzz.cnf"};
  // The logs after the first are listed ahead of the input's own lines.
  std::string prefix;
  if (input.logs.size() > 1) prefix = "MULTINODE = YES\r\n";
  for (size_t node = 2; node <= input.logs.size(); ++node)
    prefix += "LOGNAME = " + logName(node) + "\r\n";
  files.put("fuzz.cnf", prefix + std::string(input.config));
  for (size_t node = 1; node <= input.logs.size(); ++node) {
    std::string_view log = input.logs[node - 1];
    if (log.empty() && !(input.flags & kEmptyLogIsFile)) continue;
    files.put(logName(node), log);
    names.insert(logName(node));
  }
  return names;
}

struct Outcome {
  int status = 0;
  std::string output;
  std::map<std::string, std::string> files;  // every file there after the run
};

// Every file of the folder with its bytes.
inline std::map<std::string, std::string> filesOf(MemoryFileSystem& files) {
  std::map<std::string, std::string> contents;
  std::vector<std::string> names;
  if (files.list("", names) != 0) fail("the folder cannot be listed");
  for (const std::string& name : names) contents[name] = files.contents(name).value_or("");
  return contents;
}

// A run on fresh files made from the input. Every file the run opened must
// be closed when it returns, whatever the outcome.
inline Outcome runOnce(const RunInput& input, const RunMethod& method) {
  MemoryFileSystem files;
  populate(files, input);
  Outcome outcome;
  CapturedOutput console;
  RunEnvironment environment{console, files, kToday, "", method};
  outcome.status = runMdr(input.parameters, environment);
  outcome.output = console.text();
  if (files.openHandles() != 0) fail("the run left a file open");
  outcome.files = filesOf(files);
  return outcome;
}

// What the run will make of its command line and configuration, read the
// same way; the checks take the page height, the width and the paths from it.
struct Expected {
  Settings settings;
  std::optional<ErrorCode> configError;
  std::set<std::string> inputs;  // the files made from the input
};

inline Expected readExpected(const fuzz::RunInput& input) {
  Expected expected;
  MemoryFileSystem files;
  expected.inputs = populate(files, input);
  CapturedOutput ignored;
  try {
    readCommandLine(input.parameters, "", expected.settings, ignored);
    LineReader file(5120);
    if (!file.open(files, expected.settings.configPath)) fail("the configuration does not open");
    TextStores stores;
    if (std::optional<std::string> header = readKeySection(file, expected.settings))
      readStringBlocks(file, std::move(*header), stores);
  } catch (const FatalError& error) {
    expected.configError = error.code();
  }
  fillDefaults(expected.settings);
  return expected;
}

inline std::optional<std::string> fileOf(const Outcome& outcome, const std::string& name) {
  auto found = outcome.files.find(name);
  if (found == outcome.files.end()) return std::nullopt;
  return found->second;
}

}  // namespace mdr::fuzz
