// Scratch space for a test: a folder or a file of its own under the system's
// temporary folder, gone with the object, and a stay in a folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }

  // Writes `bytes` to `name` (relative to the folder), creating its parent folders.
  void write(const std::string& name, std::string_view bytes) const;
  std::string read(const std::string& name) const;
  // Whether `name` is there, as anything, a broken link too.
  bool exists(const std::string& name) const;
  // The names of the entries directly inside `folder` (the folder itself by
  // default), sorted.
  std::vector<std::string> list(const std::string& folder = "") const;

 private:
  std::filesystem::path path_;
};

// A file holding `content`, removed with the object.
class TempFile {
 public:
  explicit TempFile(std::string_view content);

  const std::string& path() const { return path_; }
  void append(std::string_view content) const;

 private:
  TempDir directory_;
  std::string path_;
};

// Makes `folder` the current folder while the object lives, then goes back.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& folder);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace test_support
