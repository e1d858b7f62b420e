/*
 * Checks the file system in memory against the system's own and then tests what it adds. One
 * Transcript script runs on both kinds of files and writes each result as text; the two texts must
 * match once made-up names are masked. The other tests cover the helpers for whole files, the
 * settable clock and calls from several threads. Several of them also check that no handle is left
 * open.
 */
#include "common/memory_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "unit_support.h"

namespace mdr {
namespace {

// One script of calls, each result written down: errors by name, bytes read,
// kinds and sizes, listings. The same script on the system's own files and
// on files in memory must write down the same.
class Transcript {
 public:
  // `root` is put in front of each path and so must end in a separator or be empty. `mkdir` gets
  // paths without it, since each side makes folders in its own way.
  Transcript(FileSystem& files, std::string root, std::function<void(const std::string&)> mkdir)
      : files_(files), root_(std::move(root)), mkdir_(std::move(mkdir)) {}

  std::string run();

 private:
  std::string at(const std::string& path) const { return root_ + path; }
  // Each call adds one line, so a mismatch shows which call answered differently and with what
  // error.
  void note(const std::string& what, int error) {
    text_ += what + ": " + (error == 0 ? "ok" : std::strerror(error)) + "\n";
  }
  // Notes the path without the root; otherwise the two transcripts would differ in every line that
  // names a file.
  FileSystem::Handle open(const std::string& path, FileSystem::Access access) {
    FileSystem::Handle handle = FileSystem::kNoHandle;
    note("open " + path, files_.open(at(path), access, handle));
    return handle;
  }
  void write(FileSystem::Handle handle, const std::string& bytes) {
    size_t written = 0;
    int error = files_.write(handle, bytes.data(), bytes.size(), written);
    note("write " + std::to_string(written), error);
  }
  // Shows just the first `got` bytes, so a short read is told apart from a full one and the zero
  // padding stays out of the text.
  void read(FileSystem::Handle handle, size_t size) {
    std::string bytes(size, '\0');
    size_t got = 0;
    int error = files_.read(handle, bytes.data(), size, got);
    note("read \"" + bytes.substr(0, got) + "\"", error);
  }
  void status(const std::string& path) {
    FileStatus status;
    int error = files_.status(at(path), status);
    note("status " + path + " " + describe(status, error), error);
    error = files_.linkStatus(at(path), status);
    note("link status " + path + " " + describe(status, error), error);
  }
  // The kind's number picks the word, so the array has to follow the order of FileKind. A folder's
  // size is left out: in memory it is 0, while a disk gives its own figure.
  static std::string describe(const FileStatus& status, int error) {
    if (error != 0) return "";
    const char* kinds[] = {"file", "folder", "link", "other"};
    std::string text = kinds[static_cast<int>(status.kind)];
    if (status.kind == FileKind::kRegular) text += " of " + std::to_string(status.size);
    return text;
  }
  void list(const std::string& folder) {
    std::vector<std::string> names;
    int error = files_.list(at(folder), names);
    // A system lists a folder in no promised order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    std::string shown;
    for (const std::string& name : names) shown += " " + name;
    note("list " + folder + ":" + shown, error);
  }

  FileSystem& files_;
  std::string root_;
  std::function<void(const std::string&)> mkdir_;
  std::string text_;
};

// The steps depend on each other: later ones use the files, names and folders that earlier ones
// left, so adding or moving a step can change the lines after it. Run it once for each Transcript,
// as the text only grows.
std::string Transcript::run() {
  using Access = FileSystem::Access;
  // A new file under a unique name, written, overwritten in the middle, given a mode.
  std::string name = at("new.XXXXXX");
  FileSystem::Handle handle;
  note("create", files_.createUnique(name, handle));
  std::string suffix = name.substr(name.size() - 6);
  bool letters = std::all_of(suffix.begin(), suffix.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) ||
           (std::isalpha(static_cast<unsigned char>(c)) && std::islower(c));
  });
  // The suffixes differ between the two runs, so only their form is noted, not the characters.
  note(std::string("six letters or digits: ") + (letters ? "yes" : "no"), 0);
  write(handle, "hello world");
  // "hello world" has 11 bytes; 10 new ones from offset 6 make it "hello there, all", 16 bytes.
  note("seek", files_.seek(handle, 6));
  write(handle, "there, all");
  // The handle is open for writing, so this is expected to fail on both sides.
  read(handle, 4);
  note("sync", files_.sync(handle));
  note("set mode", files_.setMode(handle, 0640));
  FileStatus own;
  int error = files_.status(handle, own);
  // The mode is printed in decimal: 0640 shows as 416.
  note("status by handle " + describe(own, error) + " mode " + std::to_string(own.mode), error);
  note("close", files_.close(handle));
  const std::string created = name.substr(root_.size());
  note("rename", files_.rename(name, at("a")));
  status("a");
  status(created);

  // Read in pieces to the end; neither handle takes the other's calls.
  FileSystem::Handle reading = open("a", Access::kRead);
  // The 16 bytes come as 5, then 11, then none, which shows that the end is a success with nothing
  // read.
  read(reading, 5);
  read(reading, 100);
  read(reading, 100);
  write(reading, "no");
  note("seek", files_.seek(reading, 12));
  read(reading, 100);
  // Opening in place empties the file under the reading handle. After "new" is written and the
  // reader goes back to 0, it must see those 3 bytes and none of the old ones.
  FileSystem::Handle inPlace = open("a", Access::kWriteInPlace);
  read(inPlace, 10);
  write(inPlace, "new");
  note("seek", files_.seek(reading, 0));
  read(reading, 100);
  note("close", files_.close(inPlace));
  note("close", files_.close(reading));

  // Names that lead nowhere.
  open("missing", Access::kRead);
  // A file used as a folder gives a different error from a missing name, and so does a file with a
  // separator after it.
  open("a/inside", Access::kRead);
  open("a/", Access::kRead);
  status("missing/a");

  // Folders.
  mkdir_("sub");
  mkdir_("sub/deeper");
  // Opening a folder to read works; it is the read that fails. Opening it for writing fails at
  // once.
  FileSystem::Handle folder = open("sub", Access::kRead);
  read(folder, 10);
  status("sub");
  note("close", files_.close(folder));
  open("sub", Access::kWriteInPlace);
  status("sub/../a");
  status("./sub/./deeper/..");
  status("sub/deeper/../../a");

  // Second names, and renames over what is there while it is open.
  note("link", files_.link(at("a"), at("b")));
  note("link again", files_.link(at("a"), at("b")));
  note("link missing", files_.link(at("missing"), at("c")));
  note("link folder", files_.link(at("sub"), at("c")));
  note("link into missing folder", files_.link(at("a"), at("missing/c")));
  // Both names stay, which the status of "b" on the next line shows.
  note("rename onto its other name", files_.rename(at("b"), at("a")));
  status("b");
  std::string other = at("other.XXXXXX");
  note("create", files_.createUnique(other, handle));
  write(handle, "older");
  note("close", files_.close(handle));
  // Opened before the rename, so the read after it must still give "older", while the name by then
  // leads to the 3 bytes of "new".
  reading = open(other.substr(root_.size()), Access::kRead);
  note("rename over", files_.rename(at("b"), other));
  read(reading, 100);
  note("close", files_.close(reading));
  status(other.substr(root_.size()));
  note("rename missing", files_.rename(at("missing"), at("d")));
  note("rename file over folder", files_.rename(at("a"), at("sub")));
  note("rename folder over file", files_.rename(at("sub"), at("a")));
  note("rename folder into itself", files_.rename(at("sub"), at("sub/deeper/sub")));
  // Something inside "full" is needed here, because a rename over an empty folder would succeed.
  mkdir_("full");
  mkdir_("full/x");
  note("rename folder over a full one", files_.rename(at("sub/deeper"), at("full")));
  note("rename folder", files_.rename(at("sub/deeper"), at("moved")));
  list("sub");

  // Removal: what is open stays readable.
  reading = open("a", Access::kRead);
  note("remove", files_.remove(at("a")));
  read(reading, 100);
  note("close", files_.close(reading));
  note("remove again", files_.remove(at("a")));
  note("remove folder", files_.remove(at("sub")));
  std::string target;
  note("read link of a file", files_.readLink(at(other.substr(root_.size())), target));
  note("read link of nothing", files_.readLink(at("a"), target));
  // By now "a", "b" and the first made-up name are gone; left are the folders full, moved and sub,
  // and the second made-up file.
  list("");
  list(".");
  list(other.substr(root_.size()));
  list("missing");
  note("sync folder", files_.syncFolder(at("sub")));
  note("sync folder of a file", files_.syncFolder(at(other.substr(root_.size()))));
  note("sync missing folder", files_.syncFolder(at("missing")));
  std::string nowhere = at("missing/x.XXXXXX");
  note("create in a missing folder", files_.createUnique(nowhere, handle));
  return text_;
}

TEST(MemoryFileSystem, AnswersEveryCallAsTheSystemDoes) {
  testing::TempDir directory;
  NativeFileSystem native;
  const std::string root = directory.path().string() + "/";
  std::string expected = Transcript(native, root, [&](const std::string& folder) {
                           std::filesystem::create_directory(root + folder);
                         }).run();

  MemoryFileSystem memory;
  std::string got = Transcript(memory, "", [&](const std::string& folder) {
                      ASSERT_EQ(memory.makeFolder(folder), 0);
                    }).run();
  // Two names are made up, and differ: the listings show them masked.
  auto masked = [](std::string text) {
    // Replaces the six characters after each prefix. A new made-up name in the script needs its
    // prefix added here if it shows up in the text.
    for (const char* prefix : {"new.", "other."})
      for (size_t at = 0; (at = text.find(prefix, at)) != std::string::npos; at += 6)
        text.replace(at + std::strlen(prefix), 6, "XXXXXX");
    return text;
  };
  EXPECT_EQ(masked(got), masked(expected));
  // Holds only while the script closes each handle it manages to open.
  EXPECT_EQ(memory.openHandles(), 0u);
}

TEST(MemoryFileSystem, HelpersPutAndShowWholeFiles) {
  MemoryFileSystem files;
  EXPECT_EQ(files.put("logs/node1.log", "one\r\n"), 0);
  EXPECT_EQ(files.append("logs/node1.log", "two\r\n"), 0);
  EXPECT_EQ(files.append("fresh", "new"), 0);
  EXPECT_EQ(files.contents("logs/node1.log"), "one\r\ntwo\r\n");
  EXPECT_EQ(files.contents("/logs/./node1.log"), "one\r\ntwo\r\n");
  EXPECT_EQ(files.contents("fresh"), "new");
  EXPECT_EQ(files.contents("logs"), std::nullopt);
  EXPECT_EQ(files.put("logs", "x"), EISDIR);
  // "fresh" is a file, so making the folders on the way stops there.
  EXPECT_EQ(files.put("fresh/inside", "x"), ENOTDIR);
  FileStatus status;
  EXPECT_EQ(files.status("", status), ENOENT);

  LineReader reader;
  ASSERT_TRUE(reader.open(files, "logs/node1.log"));
  EXPECT_EQ(files.openHandles(), 1u);
  // Cleared with the reader still open, to show that the handle keeps the file without its name.
  files.clear();
  // What was open stays readable; the names are gone.
  std::string_view line;
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "one\r\n");
  EXPECT_EQ(files.contents("fresh"), std::nullopt);
  reader.close();
  EXPECT_EQ(files.openHandles(), 0u);
}

TEST(MemoryFileSystem, StampsChangesWithItsClock) {
  MemoryFileSystem files;
  files.setClock(1000);
  ASSERT_EQ(files.put("a", "x"), 0);
  // Moving the clock between the two calls lets the test tell which stamp each of them set.
  files.setClock(5000);
  ASSERT_EQ(files.link("a", "b"), 0);
  FileStatus status;
  ASSERT_EQ(files.status("a", status), 0);
  // A second name changes the file's names, not its bytes.
  EXPECT_EQ(status.modified, 1000);
  EXPECT_EQ(status.changed, 5000);
  std::string name = "c.XXXXXX";
  FileSystem::Handle handle;
  ASSERT_EQ(files.createUnique(name, handle), 0);
  ASSERT_EQ(files.status(handle, status), 0);
  EXPECT_EQ(status.modified, 5000);
  EXPECT_EQ(files.close(handle), 0);
}

// The threads use different prefixes but draw on one count and one handle table. Each file holds
// its own name, so bytes that went to the wrong file would show.
TEST(MemoryFileSystem, TakesCallsFromSeveralThreadsAtOnce) {
  MemoryFileSystem files;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&files, t] {
      for (int i = 0; i < 200; ++i) {
        std::string name = "t" + std::to_string(t) + ".XXXXXX";
        FileSystem::Handle handle;
        size_t written;
        ASSERT_EQ(files.createUnique(name, handle), 0);
        ASSERT_EQ(files.write(handle, name.data(), name.size(), written), 0);
        ASSERT_EQ(files.close(handle), 0);
        ASSERT_EQ(files.contents(name), name);
        ASSERT_EQ(files.remove(name), 0);
      }
    });
  // The threads use `files` by reference, so they must end before it is examined or destroyed.
  for (std::thread& thread : threads) thread.join();
  std::vector<std::string> names;
  EXPECT_EQ(files.list("", names), 0);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(files.openHandles(), 0u);
}

}  // namespace
}  // namespace mdr
