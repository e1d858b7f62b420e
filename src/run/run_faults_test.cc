// Whole runs on the example board in which one call on a file fails: every
// call the run makes, in turn, with each error that call can meet. Each run
// must end either in success with the right bulletins, or in its numbered
// error with the earlier bulletins untouched; and it leaves no file of its own.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "run/run.h"
#include "unit_support.h"

namespace mdr {
namespace {

constexpr int64_t kTwoHours = 2 * 60 * 60;

// One call on a file: its kind, the name of the file it is made on (a
// temporary name with XXXXXX for its random part), and how many calls of that
// kind on that file came before it, plus one.
struct Site {
  std::string call;
  std::string file;
  int nth = 0;
  bool operator<(const Site& other) const {
    return std::tie(call, file, nth) < std::tie(other.call, other.file, other.nth);
  }
  std::string text() const { return call + " " + file + " #" + std::to_string(nth); }
};

// The system's own calls, counted by site; the chosen one fails with an
// error, or (a read) finds the end of the file instead. Names with "stale" in
// them look two hours older than they are.
class FaultyFiles : public FileSystem {
 public:
  void failAt(const Site& site, int error) { faults_[site] = error; }
  const std::vector<Site>& sites() const { return sites_; }
  // Whether every fault asked for has come.
  bool fired() const { return fired_ == faults_.size(); }
  // Reads of bytes read before, in the counting pass.
  bool readAgain(const Site& site) const { return readAgain_.count(site) > 0; }
  // The calls made once the bulletins' files were created.
  bool whileDrawing(const Site& site) const { return whileDrawing_.count(site) > 0; }

  int open(const std::string& path, Access access, Handle& handle) override {
    const char* call = access == Access::kRead ? "open" : "open (in place)";
    if (int error = fault(call, nameOf(path))) return error;
    int error = real_.open(path, access, handle);
    if (error != 0) return error;
    std::string name = nameOf(path);
    std::lock_guard<std::mutex> lock(mutex_);
    remember(handle, name);
    return 0;
  }
  int createUnique(std::string& path, Handle& handle) override {
    std::string shown = nameOf(path);
    if (int error = fault("open (create)", shown)) return error;
    int error = real_.createUnique(path, handle);
    if (error != 0) return error;
    std::lock_guard<std::mutex> lock(mutex_);
    temporaries_[baseName(path)] = shown;
    remember(handle, shown);
    return 0;
  }
  int close(Handle handle) override {
    int error = fault("close", handleName(handle));
    real_.close(handle);
    return error;
  }
  int read(Handle handle, char* destination, size_t size, size_t& got) override {
    got = 0;
    std::string name = handleName(handle);
    bool again;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      again = offsets_[handle] < furthest_[name];
    }
    if (int error = fault("read", name, again)) return error == kEnd ? 0 : error;
    int error = real_.read(handle, destination, size, got);
    std::lock_guard<std::mutex> lock(mutex_);
    offsets_[handle] += got;
    furthest_[name] = std::max(furthest_[name], offsets_[handle]);
    return error;
  }
  int write(Handle handle, const char* bytes, size_t size, size_t& written) override {
    if (int error = fault("write", handleName(handle))) return error;
    return real_.write(handle, bytes, size, written);
  }
  int seek(Handle handle, uint64_t offset) override {
    if (int error = fault("lseek", handleName(handle))) return error;
    std::lock_guard<std::mutex> lock(mutex_);
    offsets_[handle] = offset;
    return real_.seek(handle, offset);
  }
  int sync(Handle handle) override {
    if (int error = fault("fsync", handleName(handle))) return error;
    return real_.sync(handle);
  }
  int status(Handle handle, FileStatus& status) override {
    std::string name = handleName(handle);
    if (int error = fault("fstat", name)) return error;
    return aged(name, real_.status(handle, status), status);
  }
  int setMode(Handle handle, uint32_t mode) override {
    if (int error = fault("fchmod", handleName(handle))) return error;
    return real_.setMode(handle, mode);
  }
  int status(const std::string& path, FileStatus& status) override {
    if (int error = fault("stat", nameOf(path))) return error;
    return aged(path, real_.status(path, status), status);
  }
  int linkStatus(const std::string& path, FileStatus& status) override {
    if (int error = fault("lstat", nameOf(path))) return error;
    return aged(path, real_.linkStatus(path, status), status);
  }
  int readLink(const std::string& path, std::string& target) override {
    if (int error = fault("readlink", nameOf(path))) return error;
    return real_.readLink(path, target);
  }
  int link(const std::string& existing, const std::string& name) override {
    if (int error = fault("link", nameOf(existing))) return error;
    return real_.link(existing, name);
  }
  int rename(const std::string& from, const std::string& to) override {
    if (int error = fault("rename", nameOf(from))) return error;
    return real_.rename(from, to);
  }
  int remove(const std::string& path) override {
    if (int error = fault("unlink", nameOf(path))) return error;
    return real_.remove(path);
  }
  int list(const std::string& folder, std::vector<std::string>& names) override {
    if (int error = fault("readdir", folder.empty() ? "." : folder)) return error;
    return real_.list(folder, names);
  }
  int syncFolder(const std::string& folder) override {
    if (int error = fault("fsync (folder)", folder.empty() ? "." : folder)) return error;
    return real_.syncFolder(folder);
  }

  // Not an errno value: the read finds the end of the file.
  static constexpr int kEnd = -1;

 private:
  static std::string baseName(const std::string& path) { return path.substr(fileNameStart(path)); }

  // Temporary names as they were asked for, with XXXXXX.
  std::string nameOf(const std::string& path) {
    std::string name = baseName(path);
    std::lock_guard<std::mutex> lock(mutex_);
    auto known = temporaries_.find(name);
    if (known != temporaries_.end()) return known->second;
    const std::string old = ".old";
    if (name.size() > old.size() && name.compare(name.size() - old.size(), old.size(), old) == 0) {
      known = temporaries_.find(name.substr(0, name.size() - old.size()));
      if (known != temporaries_.end()) return known->second + old;
    }
    return name;
  }
  // With the mutex held.
  void remember(Handle handle, const std::string& name) {
    handles_[handle] = name;
    offsets_[handle] = 0;
    if (name.find("mdr.a") != std::string::npos) drawing_ = true;
  }
  std::string handleName(Handle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    return handles_[handle];
  }
  static int aged(const std::string& name, int error, FileStatus& status) {
    if (error == 0 && name.find("stale") != std::string::npos) {
      status.modified -= kTwoHours;
      status.changed -= kTwoHours;
    }
    return error;
  }

  // Counts the call and returns the error it is to fail with, or 0.
  int fault(const char* call, const std::string& file, bool again = false) {
    std::lock_guard<std::mutex> lock(mutex_);
    Site site{call, file, ++counts_[{call, file}]};
    sites_.push_back(site);
    if (again) readAgain_.insert(site);
    if (drawing_) whileDrawing_.insert(site);
    auto fault = faults_.find(site);
    if (fault == faults_.end()) return 0;
    ++fired_;
    return fault->second;
  }

  NativeFileSystem real_;
  std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, int> counts_;
  std::map<Handle, std::string> handles_;
  std::map<Handle, uint64_t> offsets_;
  std::map<std::string, uint64_t> furthest_;        // by file: the end of what was read
  std::map<std::string, std::string> temporaries_;  // real name to the name asked for
  std::vector<Site> sites_;
  std::set<Site> readAgain_, whileDrawing_;
  bool drawing_ = false;
  std::map<Site, int> faults_;
  size_t fired_ = 0;
};

using Board = std::map<std::string, std::string>;  // file names and contents

struct Outcome {
  int status = -1;
  std::string output, ansi, ascii;
  Board after;  // every file in the board's folder afterwards
};

const char* const kEarlierAnsi = "earlier ANSI bulletin";
const char* const kEarlierAscii = "earlier ASCII bulletin";
// A temporary file of a run killed long ago, its way back, and one of a run
// going on now.
const std::set<std::string> kStale = {".mdr.ans.stale1", ".mdr.asc.stale2.old"};
const char* const kFresh = ".mdr.ans.fresh1";

std::string exampleFile(const char* name) {
  std::ifstream file(std::string(MDR_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The example board with its earlier bulletins and leftovers.
Board exampleBoard() {
  Board board;
  for (const char* name : {"mdr-201.cnf", "node1.log", "node2.log", "node3.log"})
    board[name] = exampleFile(name);
  board["mdr.ans"] = kEarlierAnsi;
  board["mdr.asc"] = kEarlierAscii;
  for (const std::string& name : kStale) board[name] = "left by a killed run";
  board[kFresh] = "being written";
  return board;
}

// Runs the board in a folder of its own.
Outcome runBoard(FileSystem& files, const Board& board = exampleBoard(),
                 const std::vector<std::string>& parameters = {"/CNF=mdr-201.cnf"}) {
  testing::TempDir scratch;
  testing::InDirectory inside(scratch.path());
  for (const auto& [name, bytes] : board) scratch.write(name, bytes);
  CapturedOutput console;
  // In one thread, so that the calls on files come in the same order every time.
  RunEnvironment environment{console, files, Date{22, 12, 2026}, "", RunMethod{}};
  Outcome outcome;
  outcome.status = runMdr(parameters, environment);
  outcome.output = console.text();
  for (const std::string& name : scratch.list()) outcome.after[name] = scratch.read(name);
  for (auto [name, bytes] : {std::pair{"mdr.ans", &outcome.ansi}, {"mdr.asc", &outcome.ascii}})
    if (outcome.after.count(name) > 0) *bytes = outcome.after[name];
  return outcome;
}

std::set<std::string> namesIn(const Board& board) {
  std::set<std::string> names;
  for (const auto& entry : board) names.insert(entry.first);
  return names;
}

TEST(RunFaults, WhenTheSecondRenameFailsTheFirstBulletinIsPutBack) {
  FaultyFiles recording;
  const std::string newAnsi = runBoard(recording).ansi;
  const Site renameAscii{"rename", ".mdr.asc.XXXXXX", 1};
  struct Case {
    const char* what;
    std::vector<std::string> earlier;  // the bulletins there before the run
    std::vector<std::string> parameters;
    std::vector<std::pair<Site, int>> faults;
    Board bulletins;  // the bulletins there after it
  };
  const std::vector<Case> cases = {
      {"none there before: none after", {}, {}, {{renameAscii, EIO}}, {}},
      {"one file for both: it stays as it was",
       {"both.txt"},
       {"/ANS=both.txt", "/ASC=both.txt"},
       {{{"rename", ".both.txt.XXXXXX", 2}, EIO}},
       {{"both.txt", "earlier"}}},
      // Without second names for a file (FAT, some network shares) there is
      // no way back: the one case in which the bulletins do not match.
      {"no second names: the ANSI bulletin is the new one",
       {"mdr.ans", "mdr.asc"},
       {},
       {{{"link", "mdr.ans", 1}, EPERM}, {renameAscii, EIO}},
       {{"mdr.ans", newAnsi}, {"mdr.asc", "earlier"}}},
  };
  for (const Case& c : cases) {
    Board board;
    for (const char* name : {"mdr-201.cnf", "node1.log", "node2.log", "node3.log"})
      board[name] = exampleFile(name);
    for (const std::string& name : c.earlier) board[name] = "earlier";
    std::vector<std::string> parameters = {"/CNF=mdr-201.cnf"};
    parameters.insert(parameters.end(), c.parameters.begin(), c.parameters.end());
    FaultyFiles files;
    for (const auto& [site, error] : c.faults) files.failAt(site, error);
    Outcome outcome = runBoard(files, board, parameters);
    EXPECT_EQ(outcome.status, 250) << c.what;
    EXPECT_TRUE(files.fired()) << c.what;
    // Nothing else there but the board's own files.
    Board expected = c.bulletins;
    for (const char* name : {"mdr-201.cnf", "node1.log", "node2.log", "node3.log"})
      expected[name] = board[name];
    EXPECT_EQ(namesIn(outcome.after), namesIn(expected)) << c.what;
    for (const auto& [name, bytes] : c.bulletins)
      EXPECT_TRUE(outcome.after[name] == bytes) << c.what << ": " << name;
  }
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The number of calls the ASCII bulletin's final footer tells, when the
// bulletin ends with it; -1 otherwise.
int finalCount(const std::string& ascii) {
  const std::string words = "Listing complete, ";
  size_t at = ascii.rfind(words);
  if (at == std::string::npos || ascii.find("so far", at) != std::string::npos ||
      !endsWith(ascii, "\x01"))
    return -1;
  return std::atoi(ascii.c_str() + at + words.size());
}

size_t countOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(RunFaults, AReadErrorWhileTheRowsAreDrawnEndsTheListingWithItsFinalPage) {
  // A log of several read blocks, so that the output pass reads while it draws.
  const int kCalls = 20000;
  std::string log;
  for (int i = 0; i < kCalls; ++i) {
    char header[32];
    std::snprintf(header, sizeof header, "22-Dec-26 %02d:%02d  ", 8 + i / 1500, i / 25 % 60);
    log += header + std::string("Caller ") + std::to_string(i) +
           " online at 2400 baud\r\nUser offline\r\n";
  }
  // Shown as they come, and counted first.
  for (const char* keys : {"", "CALLCOUNT = 30000\r\n"}) {
    Board board = {{"mdr-201.cnf", std::string("CONFIG = A60L07\r\nHEIGHT = 8\r\n") + keys},
                   {"system.log", log}};
    FaultyFiles recording;
    ASSERT_EQ(runBoard(recording, board).status, 0);
    const Site* drawing = nullptr;
    for (const Site& site : recording.sites())
      if (site.call == "read" && site.file == "system.log" && recording.whileDrawing(site)) {
        drawing = &site;
        break;
      }
    ASSERT_NE(drawing, nullptr) << keys;
    FaultyFiles failing, cut;
    failing.failAt(*drawing, EIO);
    cut.failAt(*drawing, FaultyFiles::kEnd);
    Outcome outcome = runBoard(failing, board);
    Outcome shorter = runBoard(cut, board);
    ASSERT_EQ(outcome.status, 0) << keys << outcome.output;
    EXPECT_EQ(outcome.ansi, shorter.ansi) << keys;
    EXPECT_EQ(outcome.ascii, shorter.ascii) << keys;
    int calls = finalCount(outcome.ascii);
    EXPECT_GT(calls, 0) << keys;
    EXPECT_LT(calls, kCalls) << keys;
    EXPECT_EQ(countOf(outcome.ascii, "Caller "), static_cast<size_t>(calls)) << keys;
  }
}

std::vector<int> errorsFor(const std::string& call) {
  if (call == "write" || call == "fsync" || call == "close" || call == "rename" ||
      call == "open (create)")
    return {EIO, ENOSPC};
  // EPERM: a file system without second names (or one that refuses them).
  if (call == "link") return {EIO, ENOSPC, EPERM};
  return {EIO};
}

std::string errorName(int error) {
  switch (error) {
    case EIO:
      return "EIO";
    case ENOSPC:
      return "ENOSPC";
    case EPERM:
      return "EPERM";
    default:
      return std::to_string(error);
  }
}

TEST(RunFaults, EveryCallOnAFileFailsInTurn) {
  FaultyFiles recording;
  const Outcome clean = runBoard(recording);
  ASSERT_EQ(clean.status, 0) << clean.output;
  const int allCalls = finalCount(clean.ascii);
  ASSERT_EQ(allCalls, 21);
  // The leftovers of the killed run are gone; the running one's file stays.
  std::set<std::string> earlier = {"mdr-201.cnf", "node1.log", "node2.log", "node3.log",
                                   "mdr.ans",     "mdr.asc",   kFresh};
  EXPECT_EQ(namesIn(clean.after), earlier);
  earlier.insert(kStale.begin(), kStale.end());

  std::ostringstream table;
  table << "call | which | error | outcome\n---|---|---|---\n";
  std::set<std::string> readFaultsSeen;
  std::map<std::string, int> callsWithout;  // by log: the calls shown when it takes no part
  for (const Site& site : recording.sites()) {
    for (int error : errorsFor(site.call)) {
      FaultyFiles files;
      files.failAt(site, error);
      Outcome outcome = runBoard(files);
      std::string label = site.text() + " " + errorName(error);
      ASSERT_TRUE(files.fired()) << label << ": the run made other calls this time";

      std::string shown;
      if (outcome.status == 0) {
        bool isLog = site.file.find(".log") != std::string::npos;
        int calls = finalCount(outcome.ascii);
        EXPECT_GE(calls, 0) << label << ": the bulletin does not end with its final page";
        EXPECT_TRUE(endsWith(outcome.ansi, "\x01\x1B[0m")) << label;
        if (isLog && site.call == "open") callsWithout[site.file] = calls;
        // Whatever happens to one log, the calls of the others are all shown.
        if (isLog) {
          EXPECT_GE(calls, callsWithout.at(site.file)) << label;
        }
        if (!isLog) {
          EXPECT_EQ(outcome.ansi, clean.ansi) << label;
          EXPECT_EQ(outcome.ascii, clean.ascii) << label;
        } else if (site.call == "read") {
          // A read that fails is the log's end there, as if the log had been
          // cut short.
          FaultyFiles cut;
          cut.failAt(site, FaultyFiles::kEnd);
          Outcome shorter = runBoard(cut);
          EXPECT_EQ(outcome.ansi, shorter.ansi) << label;
          EXPECT_EQ(outcome.ascii, shorter.ascii) << label;
          if (calls < allCalls)
            readFaultsSeen.insert(files.readAgain(site) ? "output" : "counting");
        }
        shown = "succeeds, ";
        shown += calls == allCalls ? "the same bulletins"
                                   : std::to_string(calls) + " of " + std::to_string(allCalls) +
                                         " calls shown, final page drawn";
      } else {
        // Error 6 names the bulletin whose call failed; error 5 the
        // configuration.
        std::string path = site.file.find("mdr.ans") != std::string::npos   ? "mdr.ans"
                           : site.file.find("mdr.asc") != std::string::npos ? "mdr.asc"
                                                                            : "mdr-201.cnf";
        int number = path == "mdr-201.cnf" ? 5 : 6;
        std::string message = path == "mdr-201.cnf" ? "Can't open" : "Can't create";
        EXPECT_EQ(outcome.status, 256 - number) << label << "\n" << outcome.output;
        EXPECT_TRUE(
            endsWith(outcome.output, testing::errorText(number, message + " \"" + path + "\".\n")))
            << label << "\n"
            << outcome.output;
        EXPECT_EQ(outcome.ansi, kEarlierAnsi) << label;
        EXPECT_EQ(outcome.ascii, kEarlierAscii) << label;
        shown = "error " + std::to_string(number) + ", earlier bulletins kept";
      }
      // Nothing of the run's own stays, but a file whose removal was the call
      // that failed.
      for (const std::string& name : namesIn(outcome.after)) {
        bool allowed = earlier.count(name) > 0 ||
                       (site.call == "unlink" && name.find(".old") != std::string::npos);
        EXPECT_TRUE(allowed) << label << ": " << name << " stays";
        if (allowed && earlier.count(name) == 0) shown += ", " + site.file + " stays";
      }
      table << site.call << " | " << site.file << " #" << site.nth
            << (site.call == "read" && site.file.find(".log") != std::string::npos
                    ? (files.readAgain(site) ? " (output pass)" : " (counting pass)")
                    : "")
            << " | " << errorName(error) << " | " << shown << "\n";
    }
  }
  // A log that cannot be read further ends there, in either pass.
  EXPECT_EQ(readFaultsSeen, (std::set<std::string>{"counting", "output"}));
  std::cout << table.str();
}

}  // namespace
}  // namespace mdr
