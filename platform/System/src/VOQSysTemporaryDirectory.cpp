/*
 * Gives the process a private temporary directory, made on first use, and tracks each file made in
 * it. Every file gets its own subfolder and is remembered by path, device and inode, so removal
 * touches only files that are still the ones made here. The directory's lock is held while the
 * process lives, which lets another process recognise directories left behind and delete them. The
 * shared state is guarded by one mutex, except for two atomics that RemoveNow uses without
 * locking.
 */
#include "VOQSysTemporaryDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "VOQFaultPoints.h"
#include "VOQSystemServices.h"

namespace {

// What the directory remembers of a file it made: its device and inode, so that a file
// replaced behind our back (by a link or another file) is no longer ours.
struct MadeFile {
  dev_t device;
  ino_t inode;
  // A label chosen by the maker; IsMadeHere can ask for files of one owner only.
  std::string owner;
};

struct State {
  std::mutex mutex;
  // Set at the first attempt, so a failure is remembered and not retried.
  bool tried = false;
  std::string path;
  // Keyed by normalised absolute path, which is why lookups go through Normal first.
  std::map<std::string, MadeFile> files;
};

// Never destroyed: the exit handler and late callers may still use it.
State& TheState() {
  static State* state = new State;
  return *state;
}

// The directory's path once it is made, for RemoveNow, which takes no lock; never freed.
std::atomic<const std::string*> g_made{nullptr};
// Once set, no further file is made.
std::atomic<bool> g_removed{false};

constexpr const char* kOwnerTag = ".owner";
// A new directory has no tag for a moment after its creation; this age keeps the clean-up from
// taking it for an abandoned one.
constexpr auto kUntaggedAge = std::chrono::hours(1);

void RemoveAtExit() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  if (s.path.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(s.path, ignored);
  s.files.clear();
}

// Makes the directory, takes its lock for the life of the process (the descriptor stays
// open; the kernel drops the lock at the end) and tags it with the process id.
std::string MakeDirectoryIn(const char* parent) {
  if (!parent || !*parent) return {};
  std::string pattern = std::string(parent) + "/voq-XXXXXX";
  // mkdtemp replaces the six X characters in place, so pattern then holds the real name.
  if (!mkdtemp(pattern.data())) return {};
  char resolved[PATH_MAX];
  const int fd = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (!realpath(pattern.c_str(), resolved) || fd < 0 || flock(fd, LOCK_EX) != 0) {
    if (fd >= 0) close(fd);
    // Nothing has been put in the directory yet, so rmdir is enough.
    rmdir(pattern.c_str());
    return {};
  }
  // Created relative to the open descriptor, so the tag lands in the locked directory itself. It
  // is written after the lock is taken: a tagged directory whose lock is free has lost its owner.
  const int tag = openat(fd, kOwnerTag, O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (tag >= 0) {
    const std::string pid = std::to_string(getpid()) + "\n";
    if (write(tag, pid.data(), pid.size()) < 0) {
      // The tag only speeds up the clean-up of a directory left behind; the lock decides.
    }
    close(tag);
  }
  // Free of symbolic links, so that RemoveAbandoned can compare it with other resolved paths.
  return resolved;
}

// The private directory; the caller holds the lock.
const std::string& PathLocked(State& s) {
  if (!s.tried) {
    s.tried = true;
    s.path = MakeDirectoryIn(VOQGetEnv("TMPDIR"));
    if (s.path.empty()) s.path = MakeDirectoryIn("/tmp");
    if (!s.path.empty()) {
      std::atexit(&RemoveAtExit);
      // Published only once the directory is complete, as RemoveNow may read it at any moment.
      g_made.store(new std::string(s.path));
    }
  }
  return s.path;
}

// Works on the text alone and does not follow links: "/t/a/../b" becomes "/t/b". The result is
// empty on failure, which matches no recorded file.
std::string Normal(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return {};
  return absolute.lexically_normal().string();
}

std::string FileNameOf(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  // A name ending in a slash has no last part and is refused, like the two dot names.
  if (last.empty() || last == "." || last == "..") return {};
  return std::string(last);
}

bool StillOurs(const std::string& path, const MadeFile& made) {
  struct stat info;
  // lstat does not follow a link, so a link put at the path fails the regular-file test.
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == made.device &&
         info.st_ino == made.inode;
}

// The path must not refer to the key in the map, because it is still used after the entry is
// erased.
void Forget(State& s, const std::string& path) {
  s.files.erase(path);
  unlink(path.c_str());
  // Removes the file's own subfolder; rmdir leaves it alone if anything else is inside.
  rmdir(std::filesystem::path(path).parent_path().c_str());
}

// Makes the file and opens it for writing; -1 on failure. The caller holds the lock.
int MakeLocked(State& s, std::string_view name, std::string_view owner, std::string& made) {
  const std::string file = FileNameOf(name);
  if (file.empty() || g_removed.load() || VOQFaultPoints::Hit("VOQSysTemporaryDirectory::MakeFile")) return -1;
  const std::string& root = PathLocked(s);
  if (root.empty()) return -1;
  // A subfolder for each file lets several files share one name, as in two copies of "a.txt".
  std::string directory = root + "/f-XXXXXX";
  if (!mkdtemp(directory.data())) return -1;
  const std::string path = directory + "/" + file;
  // O_EXCL makes the open fail if the name already exists, so an existing file is not reused.
  const int fd = open(path.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC, 0600);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0) {
    if (fd >= 0) {
      close(fd);
      unlink(path.c_str());
    }
    rmdir(directory.c_str());
    return -1;
  }
  s.files[path] = MadeFile{info.st_dev, info.st_ino, std::string(owner)};
  made = path;
  return fd;
}

// A write may take only part of the data, so the loop continues with the rest and repeats a call
// interrupted by a signal.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string VOQSysTemporaryDirectory::GetPath() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return PathLocked(s);
}

std::string VOQSysTemporaryDirectory::MakeFile(std::string_view name, std::string_view owner) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  std::string path;
  const int fd = MakeLocked(s, name, owner, path);
  if (fd < 0) return {};
  // Only the path is wanted; the file stays behind, empty.
  close(fd);
  return path;
}

std::string VOQSysTemporaryDirectory::CopyFile(const std::string& source, std::string_view name,
                                               std::string_view owner) {
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return {};
  struct stat info;
  // Directories and devices are refused before anything is made.
  if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(in);
    return {};
  }
  State& s = TheState();
  // Held for the whole copy, so other calls wait until the file is complete or forgotten again.
  std::lock_guard lock(s.mutex);
  std::string path;
  // Without a name, the copy takes the last part of the source path.
  const int out = MakeLocked(s, name.empty() ? std::string_view(source) : name, owner, path);
  if (out < 0) {
    close(in);
    return {};
  }
  bool ok = true;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!WriteAll(out, buffer, static_cast<std::size_t>(n))) {
      ok = false;
      break;
    }
  }
  // Some file systems report a failed write only at close.
  if (close(out) != 0) ok = false;
  close(in);
  if (!ok) {
    // A partial copy is deleted together with its record.
    Forget(s, path);
    return {};
  }
  return path;
}

bool VOQSysTemporaryDirectory::IsMadeHere(const std::string& path, std::string_view owner) {
  const std::string normal = Normal(path);
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  const auto it = s.files.find(normal);
  // An empty owner matches a file of any owner.
  return it != s.files.end() && (owner.empty() || it->second.owner == owner) && StillOurs(normal, it->second);
}

bool VOQSysTemporaryDirectory::Remove(const std::string& path) {
  const std::string normal = Normal(path);
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  const auto it = s.files.find(normal);
  // A path not recorded here, or now holding another file, is left untouched.
  if (it == s.files.end() || !StillOurs(normal, it->second)) return false;
  Forget(s, normal);
  return true;
}

void VOQSysTemporaryDirectory::RemoveNow() {
  // Set before the deletion, so that a call starting later does not make files in a directory that
  // is going away.
  g_removed.store(true);
  if (const std::string* path = g_made.load()) {
    std::error_code ignored;
    std::filesystem::remove_all(*path, ignored);
  }
}

int VOQSysTemporaryDirectory::RemoveAbandoned() {
  std::vector<std::string> parents;
  if (const char* tmp = VOQGetEnv("TMPDIR"); tmp && *tmp) parents.emplace_back(tmp);
  parents.emplace_back("/tmp");
  const std::string* own = g_made.load();
  char resolved[PATH_MAX];
  // When TMPDIR leads to "/tmp", one entry is dropped so that the folder is not scanned twice.
  if (parents.size() == 2 && realpath(parents[0].c_str(), resolved) && std::string(resolved) == "/tmp") parents.pop_back();
  const auto now = std::chrono::system_clock::now();
  int removed = 0;
  for (const std::string& parent : parents) {
    DIR* folder = opendir(parent.c_str());
    if (!folder) continue;
    std::vector<std::string> candidates;
    for (dirent* entry; (entry = readdir(folder)) != nullptr;) {
      const std::string name = entry->d_name;
      // Four characters of prefix and the six from mkdtemp make ten. Names are collected first, so
      // nothing is deleted while the folder is being read.
      if (name.size() == 10 && name.compare(0, 4, "voq-") == 0) candidates.push_back(parent + "/" + name);
    }
    closedir(folder);
    for (const std::string& path : candidates) {
      struct stat info;
      // Considers only real directories of the current user, not links to them.
      if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) continue;
      if (own && realpath(path.c_str(), resolved) && *own == resolved) continue;
      const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) continue;
      // Does not wait: a lock that is held means the owning process is still running.
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat tag;
        const bool tagged = fstatat(fd, kOwnerTag, &tag, AT_SYMLINK_NOFOLLOW) == 0;
        const auto made = std::chrono::system_clock::from_time_t(info.st_mtime);
        // With the lock free, a tag proves that set-up had finished and the owner is gone. Without
        // one, a directory ten minutes old is kept and one two hours old is removed.
        if (tagged || now - made > kUntaggedAge) {
          std::error_code error;
          std::filesystem::remove_all(path, error);
          if (!error) ++removed;
        }
      }
      // Also releases the lock if it was taken.
      close(fd);
    }
  }
  return removed;
}
