// Whole runs on the example board in which chosen calls on files fail.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

using testing::ScratchDirectory;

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

// The system's own calls, counted by site; the chosen ones fail with an
// error, or (a read) find the end of the file instead.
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
    if (int error = fault("fstat", handleName(handle))) return error;
    return real_.status(handle, status);
  }
  int setMode(Handle handle, uint32_t mode) override {
    if (int error = fault("fchmod", handleName(handle))) return error;
    return real_.setMode(handle, mode);
  }
  int status(const std::string& path, FileStatus& status) override {
    if (int error = fault("stat", nameOf(path))) return error;
    return real_.status(path, status);
  }
  int linkStatus(const std::string& path, FileStatus& status) override {
    if (int error = fault("lstat", nameOf(path))) return error;
    return real_.linkStatus(path, status);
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

std::string exampleFile(const char* name) {
  std::ifstream file(std::string(MDR_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The example board with its earlier bulletins.
Board exampleBoard() {
  Board board;
  for (const char* name : {"mdr-201.cnf", "node1.log", "node2.log", "node3.log"})
    board[name] = exampleFile(name);
  board["mdr.ans"] = kEarlierAnsi;
  board["mdr.asc"] = kEarlierAscii;
  return board;
}

// Runs the board in a folder of its own.
Outcome runBoard(FileSystem& files, const Board& board = exampleBoard(),
                 const std::vector<std::string>& parameters = {"/CNF=mdr-201.cnf"}) {
  ScratchDirectory scratch;
  for (const auto& [name, bytes] : board) ScratchDirectory::write(name, bytes);
  CapturedOutput console;
  RunEnvironment environment{console, files, Date{22, 12, 2026}, ""};
  Outcome outcome;
  outcome.status = runMdr(parameters, environment);
  outcome.output = console.text();
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::string name = entry.path().filename().string();
    outcome.after[name] = ScratchDirectory::read(name);
  }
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

}  // namespace
}  // namespace mdr
