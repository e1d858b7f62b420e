/*
 * Keeps a tree of nodes in memory and answers file calls on it with errno values. Paths are
 * resolved in two ways: find gives the node that a path names, while placeOf gives the folder and
 * last part where a name stands or will stand. Open files sit in a table of slots and share
 * ownership of their nodes, so bytes outlive their names for as long as a handle is open. putFile
 * and the public file calls take the mutex; the other helpers expect it held, because it must not
 * be locked twice by one thread.
 */
#include "common/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace mdr {

namespace {

// What a new file and a new folder get under the usual umask.
constexpr uint32_t kFileMode = 0644;
constexpr uint32_t kFolderMode = 0755;

bool isSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

// The parts between separators, empty ones dropped; whether a separator ends the path.
std::vector<std::string_view> split(std::string_view path, bool& endsInSeparator) {
  // The parts are views into `path`, not copies. placeOf counts on this when it measures how far
  // into the path the last part begins.
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Going one step past the last character closes the final part inside the loop: "a//b" gives "a"
  // and "b".
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !isSeparator(path[i])) continue;
    if (i > start) parts.push_back(path.substr(start, i - start));
    start = i + 1;
  }
  endsInSeparator = !path.empty() && isSeparator(path.back());
  return parts;
}

// A name without a folder, as nearly every call of a run gives.
bool isPlainName(std::string_view path) {
  if (path.empty() || path == "." || path == "..") return false;
  for (char c : path)
    if (isSeparator(c)) return false;
  return true;
}

}  // namespace

// Owned jointly by the entries that name it and the handles open on it, and freed with the last of
// them. Two entries that share one node are two names of one file.
struct MemoryFileSystem::Node {
  FileKind kind = FileKind::kRegular;
  uint32_t mode = 0;
  int64_t modified = 0;
  int64_t changed = 0;
  std::string bytes;                                        // a file's
  std::map<std::string, NodePointer, std::less<>> entries;  // a folder's, by name
};

// Whether `folder` is `node` or lies somewhere inside it.
bool MemoryFileSystem::holds(const Node& node, const Node* folder) {
  // Nodes are compared by address, not by name. The recursion ends because folders never form a
  // ring: link refuses them a second name, and rename refuses to move one inside itself.
  if (&node == folder) return true;
  for (const auto& [name, entry] : node.entries)
    if (entry->kind == FileKind::kDirectory && holds(*entry, folder)) return true;
  return false;
}

MemoryFileSystem::MemoryFileSystem() : root_(newNode(FileKind::kDirectory, kFolderMode)) {}

MemoryFileSystem::~MemoryFileSystem() = default;

MemoryFileSystem::NodePointer MemoryFileSystem::newNode(FileKind kind, uint32_t mode) const {
  auto node = std::make_shared<Node>();
  node->kind = kind;
  node->mode = mode;
  node->modified = node->changed = clock_;
  return node;
}

// `changed` moves on every call, `modified` only when the bytes did, so a new mode or a second
// name leaves the modification time alone.
void MemoryFileSystem::touch(Node& node, bool bytesChanged) const {
  node.changed = clock_;
  if (bytesChanged) node.modified = clock_;
}

FileStatus MemoryFileSystem::statusOf(const Node& node) {
  FileStatus status;
  status.kind = node.kind;
  status.mode = node.mode;
  status.size = node.kind == FileKind::kRegular ? node.bytes.size() : 0;
  status.modified = node.modified;
  status.changed = node.changed;
  return status;
}

// On failure `node` is left as it was. A missing part gives ENOENT, and going on through a file
// gives ENOTDIR, even for "." or ".." after it. For "sub/../a" the walk enters sub with the root
// remembered, returns to the root at "..", then finds a.
int MemoryFileSystem::find(std::string_view path, NodePointer& node) const {
  if (path.empty()) return ENOENT;
  if (isPlainName(path)) {
    auto found = root_->entries.find(path);
    if (found == root_->entries.end()) return ENOENT;
    node = found->second;
    return 0;
  }
  // Points at the owning pointers inside the tree, so the walk copies none until the end. They
  // stay valid because the mutex is held and nothing here changes an entry.
  const NodePointer* at = &root_;
  std::vector<const NodePointer*> walked;  // the folders gone through, for ".."
  for (size_t start = 0, end = 0; start <= path.size(); start = end + 1) {
    end = start;
    while (end < path.size() && !isSeparator(path[end])) ++end;
    std::string_view part = path.substr(start, end - start);
    if (part.empty()) continue;
    if ((*at)->kind != FileKind::kDirectory) return ENOTDIR;
    if (part == ".") continue;
    if (part == "..") {
      if (!walked.empty()) {
        at = walked.back();
        walked.pop_back();
      }
      continue;
    }
    auto found = (*at)->entries.find(part);
    if (found == (*at)->entries.end()) return ENOENT;
    walked.push_back(at);
    at = &found->second;
  }
  // The empty part after a last separator is skipped above, so "a/" reaches the file a and has to
  // be turned down here.
  if (isSeparator(path.back()) && (*at)->kind != FileKind::kDirectory) return ENOTDIR;
  node = *at;
  return 0;
}

// Does not look whether the last part exists; callers search the folder for it themselves.
// `place.folder` is a bare pointer kept alive by the tree alone, so it may be used only under the
// same lock and while that folder stays in the tree.
int MemoryFileSystem::placeOf(std::string_view path, Place& place) const {
  if (isPlainName(path)) {
    place = {root_.get(), std::string(path)};
    return 0;
  }
  bool endsInSeparator = false;
  std::vector<std::string_view> parts = split(path, endsInSeparator);
  if (path.empty()) return ENOENT;
  // The root, ".", ".." and a name with a separator after it are folders.
  if (parts.empty() || parts.back() == "." || parts.back() == "..") return EEXIST;
  if (endsInSeparator) return EISDIR;
  std::string_view name = parts.back();
  // What comes before the last part, with its separator: for "sub/x" this is 4, and find is asked
  // for "sub/". A length of 0 leaves the root as the folder.
  size_t folderLength = static_cast<size_t>(name.data() - path.data());
  NodePointer folder = root_;
  if (folderLength > 0) {
    int error = find(path.substr(0, folderLength), folder);
    if (error != 0) return error;
  }
  if (folder->kind != FileKind::kDirectory) return ENOTDIR;
  place.folder = folder.get();
  place.name = std::string(name);
  return 0;
}

// Gives null for a number out of range or a slot already closed, which callers turn into EBADF.
// The pointer is good only until keep grows the table.
MemoryFileSystem::OpenFile* MemoryFileSystem::openFile(Handle handle) {
  if (handle < 0 || static_cast<size_t>(handle) >= handles_.size() || !handles_[handle])
    return nullptr;
  return &*handles_[handle];
}

FileSystem::Handle MemoryFileSystem::keep(OpenFile file) {
  // The lowest free number, as the system gives its descriptors.
  auto free = std::find_if(handles_.begin(), handles_.end(),
                           [](const std::optional<OpenFile>& slot) { return !slot; });
  // Inserting may move the table, so the iterator is taken anew from the result. With 0, 1 and 2
  // open and 1 closed, the next file gets 1 and nothing is inserted.
  if (free == handles_.end()) free = handles_.insert(free, std::nullopt);
  *free = std::move(file);
  ++openHandles_;
  return static_cast<Handle>(free - handles_.begin());
}

// Takes the lock itself, so put and append must not. Folders made on the way stay even when a
// later step fails.
int MemoryFileSystem::putFile(const std::string& path, std::string_view bytes, bool replace) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!isPlainName(path)) {
    bool endsInSeparator = false;
    std::vector<std::string_view> parts = split(path, endsInSeparator);
    if (!parts.empty())
      if (int error = makeFolders(parts, parts.size() - 1)) return error;
  }
  Place place;
  if (int error = placeOf(path, place)) return error;
  // An absent name gets an empty pointer here, which the next line fills at once; no entry may be
  // left null, since other calls follow entries without a check.
  NodePointer& node = place.folder->entries[place.name];
  if (!node) node = newNode(FileKind::kRegular, kFileMode);
  if (node->kind != FileKind::kRegular) return EISDIR;
  // The node is emptied rather than replaced, so second names and open handles see the new bytes
  // too.
  if (replace) node->bytes.clear();
  node->bytes.append(bytes);
  touch(*node, true);
  return 0;
}

// Grows the path one part at a time, so at each step only the newest part can be missing. The path
// is rebuilt without a leading separator, which changes nothing because the root is also the
// current folder.
int MemoryFileSystem::makeFolders(const std::vector<std::string_view>& parts, size_t count) {
  std::string path;
  for (size_t i = 0; i < count; ++i) {
    path.append(parts[i]);
    NodePointer node;
    int error = find(path, node);
    if (error == ENOENT) {
      Place place;
      if ((error = placeOf(path, place)) != 0) return error;
      node = place.folder->entries[place.name] = newNode(FileKind::kDirectory, kFolderMode);
    } else if (error != 0) {
      return error;
    }
    if (node->kind != FileKind::kDirectory) return ENOTDIR;
    path += '/';
  }
  return 0;
}

int MemoryFileSystem::put(const std::string& path, std::string_view bytes) {
  return putFile(path, bytes, true);
}

int MemoryFileSystem::append(const std::string& path, std::string_view bytes) {
  return putFile(path, bytes, false);
}

// A folder that is already there is no error, and a path without parts, such as "/", succeeds
// without making anything.
int MemoryFileSystem::makeFolder(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  bool endsInSeparator = false;
  std::vector<std::string_view> parts = split(path, endsInSeparator);
  return makeFolders(parts, parts.size());
}

std::optional<std::string> MemoryFileSystem::contents(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  NodePointer node;
  if (find(path, node) != 0 || node->kind != FileKind::kRegular) return std::nullopt;
  return node->bytes;
}

void MemoryFileSystem::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the tree is dropped. The handle table, the clock and the count for unique names carry on,
  // so names made later do not start over.
  root_ = newNode(FileKind::kDirectory, kFolderMode);
}

size_t MemoryFileSystem::openHandles() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return openHandles_;
}

void MemoryFileSystem::setClock(int64_t seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  clock_ = seconds;
}

// Never creates a file: a missing one is ENOENT in both modes. A folder may be opened for reading,
// and read then answers EISDIR.
int MemoryFileSystem::open(const std::string& path, Access access, Handle& handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  NodePointer node;
  if (int error = find(path, node)) return error;
  const bool writable = access == Access::kWriteInPlace;
  if (writable) {
    if (node->kind == FileKind::kDirectory) return EISDIR;
    // Opening for writing empties the file at once, also for handles already reading it.
    node->bytes.clear();
    touch(*node, true);
  }
  handle = keep({std::move(node), 0, writable});
  return 0;
}

// `path` must have at least six characters; its last six are overwritten whatever they are. When
// the name is taken the loop tries the next number. On an error `path` has already been changed.
int MemoryFileSystem::createUnique(std::string& path, Handle& handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  const size_t suffixAt = path.size() - 6;
  Place place;
  for (;;) {
    // Six letters or digits, from a count: the same names in every run.
    uint64_t number = created_++;
    // Writes the number in base 36 from the last character backwards: 0 gives "000000" and 37
    // gives "000011".
    for (size_t i = 0; i < 6; ++i, number /= 36)
      path[suffixAt + 5 - i] = "0123456789abcdefghijklmnopqrstuvwxyz"[number % 36];
    if (int error = placeOf(path, place)) return error;
    if (place.folder->entries.count(place.name) == 0) break;
  }
  NodePointer node = newNode(FileKind::kRegular, kFileMode);
  place.folder->entries[place.name] = node;
  handle = keep({std::move(node), 0, true});
  return 0;
}

int MemoryFileSystem::close(Handle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (openFile(handle) == nullptr) return EBADF;
  // Emptying the slot frees its number for keep and lets go of the node, which goes too if no name
  // or other handle holds it.
  handles_[handle].reset();
  --openHandles_;
  return 0;
}

int MemoryFileSystem::read(Handle handle, char* destination, size_t size, size_t& got) {
  std::lock_guard<std::mutex> lock(mutex_);
  got = 0;
  OpenFile* file = openFile(handle);
  // A handle reads or writes, never both, so a writable one is refused here just as write refuses
  // a reading one.
  if (file == nullptr || file->writable) return EBADF;
  if (file->node->kind == FileKind::kDirectory) return EISDIR;
  const std::string& bytes = file->node->bytes;
  // At or past the end is success with `got` 0. This also keeps the subtraction below from
  // wrapping: with 16 bytes and offset 12, a read of 100 gets 4.
  if (file->offset >= bytes.size()) return 0;
  got = std::min<uint64_t>(size, bytes.size() - file->offset);
  std::memcpy(destination, bytes.data() + file->offset, got);
  file->offset += got;
  return 0;
}

int MemoryFileSystem::write(Handle handle, const char* bytes, size_t size, size_t& written) {
  std::lock_guard<std::mutex> lock(mutex_);
  written = 0;
  OpenFile* file = openFile(handle);
  if (file == nullptr || !file->writable) return EBADF;
  std::string& target = file->node->bytes;
  // Grows the file only when the write passes its end; 10 bytes at offset 6 turn 11 bytes into 16.
  // A gap left by seeking past the end is filled with zero bytes.
  if (target.size() < file->offset + size) target.resize(file->offset + size);
  std::memcpy(target.data() + file->offset, bytes, size);
  file->offset += size;
  written = size;
  touch(*file->node, true);
  return 0;
}

int MemoryFileSystem::seek(Handle handle, uint64_t offset) {
  std::lock_guard<std::mutex> lock(mutex_);
  OpenFile* file = openFile(handle);
  if (file == nullptr) return EBADF;
  // Any offset is taken, even past the end: read then finds nothing, and write fills the gap.
  file->offset = offset;
  return 0;
}

int MemoryFileSystem::sync(Handle handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  return openFile(handle) == nullptr ? EBADF : 0;
}

int MemoryFileSystem::status(Handle handle, FileStatus& status) {
  std::lock_guard<std::mutex> lock(mutex_);
  OpenFile* file = openFile(handle);
  if (file == nullptr) return EBADF;
  status = statusOf(*file->node);
  return 0;
}

int MemoryFileSystem::setMode(Handle handle, uint32_t mode) {
  std::lock_guard<std::mutex> lock(mutex_);
  OpenFile* file = openFile(handle);
  if (file == nullptr) return EBADF;
  // Keeps the permission, set-id and sticky bits and drops the rest. The mode is stored and
  // reported, but open does not consult it.
  file->node->mode = mode & 07777;
  touch(*file->node, false);
  return 0;
}

int MemoryFileSystem::status(const std::string& path, FileStatus& status) {
  std::lock_guard<std::mutex> lock(mutex_);
  NodePointer node;
  if (int error = find(path, node)) return error;
  status = statusOf(*node);
  return 0;
}

// Takes no lock, because status takes it.
int MemoryFileSystem::linkStatus(const std::string& path, FileStatus& status) {
  // Without symbolic links a name is what it names.
  return this->status(path, status);
}

int MemoryFileSystem::readLink(const std::string& path, std::string&) {
  std::lock_guard<std::mutex> lock(mutex_);
  NodePointer node;
  int error = find(path, node);
  return error != 0 ? error : EINVAL;
}

int MemoryFileSystem::link(const std::string& existing, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  NodePointer node;
  if (int error = find(existing, node)) return error;
  Place place;
  if (int error = placeOf(name, place)) return error;
  // Checked before the kind, so a folder linked to a name in use gives EEXIST, not EPERM.
  if (place.folder->entries.count(place.name) != 0) return EEXIST;
  if (node->kind == FileKind::kDirectory) return EPERM;
  place.folder->entries[place.name] = node;
  touch(*node, false);
  return 0;
}

// Every check comes before the first change, so a failed rename leaves the tree as it was. placeOf
// says EEXIST for the root, "." and "..", which here becomes EBUSY.
int MemoryFileSystem::rename(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> lock(mutex_);
  Place source, target;
  if (int error = placeOf(from, source)) return error == EEXIST ? EBUSY : error;
  auto moved = source.folder->entries.find(source.name);
  if (moved == source.folder->entries.end()) return ENOENT;
  if (int error = placeOf(to, target)) return error == EEXIST ? EBUSY : error;
  NodePointer node = moved->second;
  auto replaced = target.folder->entries.find(target.name);
  if (replaced != target.folder->entries.end()) {
    const Node& there = *replaced->second;
    // Two names of one file: the system leaves both as they are.
    if (&there == node.get()) return 0;
    if (there.kind == FileKind::kDirectory && node->kind != FileKind::kDirectory) return EISDIR;
    if (there.kind != FileKind::kDirectory && node->kind == FileKind::kDirectory) return ENOTDIR;
    // An empty folder may be replaced by a folder. The folder that `source` points to holds at
    // least the moved entry, so it can never be the one replaced, and its pointer stays good for
    // the erase below.
    if (there.kind == FileKind::kDirectory && !there.entries.empty()) return ENOTEMPTY;
  }
  // A folder cannot go inside itself.
  if (node->kind == FileKind::kDirectory && holds(*node, target.folder)) return EINVAL;
  target.folder->entries[target.name] = node;
  // Cannot take away the entry just set: if both paths led to one entry, the nodes were the same
  // and the call has already returned.
  source.folder->entries.erase(source.name);
  touch(*node, false);
  return 0;
}

int MemoryFileSystem::remove(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  Place place;
  if (int error = placeOf(path, place)) return error == EEXIST ? EISDIR : error;
  auto found = place.folder->entries.find(place.name);
  if (found == place.folder->entries.end()) return ENOENT;
  if (found->second->kind == FileKind::kDirectory) return EISDIR;
  // Only the name goes. The bytes stay while another name or an open handle holds the node.
  place.folder->entries.erase(found);
  return 0;
}

int MemoryFileSystem::list(const std::string& folder, std::vector<std::string>& names) {
  std::lock_guard<std::mutex> lock(mutex_);
  NodePointer node;
  // find answers ENOENT for an empty path, so an empty folder name is turned into "." to mean the
  // root.
  if (int error = find(folder.empty() ? "." : folder, node)) return error;
  if (node->kind != FileKind::kDirectory) return ENOTDIR;
  names.clear();
  names.reserve(node->entries.size());
  for (const auto& [name, entry] : node->entries) names.push_back(name);
  return 0;
}

int MemoryFileSystem::syncFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  NodePointer node;
  if (int error = find(folder.empty() ? "." : folder, node)) return error;
  return node->kind == FileKind::kDirectory ? 0 : ENOTDIR;
}

}  // namespace mdr
