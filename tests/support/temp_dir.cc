/*
 * Gives a test a folder of its own for the life of an object, and removes the tree when the object
 * goes. File names are taken relative to that folder. A second type keeps a single file in such a
 * folder, and a third changes the current folder of the whole process until it is destroyed.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "support/files.h"

namespace test_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mdr-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so `pattern` holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests may take permissions away; give them back so the tree can go.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // Links are left out: permissions set through one would change its target, perhaps outside the
    // tree.
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
  }
  // The iterator does not yield the top folder itself.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, std::string_view bytes) const {
  std::filesystem::path target = path_ / name;
  std::filesystem::create_directories(target.parent_path());
  writeFile(target, bytes);
}

std::string TempDir::read(const std::string& name) const {
  return readFile(path_ / name);
}

bool TempDir::exists(const std::string& name) const {
  std::error_code ignored;
  // Asks about the link rather than its target, so a dangling link counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path_ / name, ignored));
}

std::vector<std::string> TempDir::list(const std::string& folder) const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_ / folder))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting lets a test compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

TempFile::TempFile(std::string_view content) : path_(directory_.file("file").string()) {
  writeFile(path_, content);
}

void TempFile::append(std::string_view content) const {
  appendFile(path_, content);
}

InDirectory::InDirectory(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

InDirectory::~InDirectory() {
  std::error_code failed;
  std::filesystem::current_path(previous_, failed);
  // Whatever ran next would run in the wrong folder.
  if (failed) {
    std::fprintf(stderr, "cannot go back to %s\n", previous_.c_str());
    std::abort();
  }
}

}  // namespace test_support
