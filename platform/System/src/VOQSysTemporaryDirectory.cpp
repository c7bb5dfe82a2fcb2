#include "VOQSysTemporaryDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "VOQFaultPoints.h"
#include "VOQSystemServices.h"

namespace {

// What the directory remembers of a file it made: its device and inode, so that a file
// replaced behind our back (by a link or another file) is no longer ours.
struct MadeFile {
  dev_t device;
  ino_t inode;
  std::string owner;
};

struct State {
  std::mutex mutex;
  bool tried = false;
  std::string path;
  std::map<std::string, MadeFile> files;
};

// Never destroyed: the exit handler and late callers may still use it.
State& TheState() {
  static State* state = new State;
  return *state;
}

void RemoveAtExit() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  if (s.path.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(s.path, ignored);
  s.files.clear();
}

std::string MakeDirectoryIn(const char* parent) {
  if (!parent || !*parent) return {};
  std::string pattern = std::string(parent) + "/voq-XXXXXX";
  if (!mkdtemp(pattern.data())) return {};
  char resolved[PATH_MAX];
  if (!realpath(pattern.c_str(), resolved)) {
    rmdir(pattern.c_str());
    return {};
  }
  return resolved;
}

// The private directory; the caller holds the lock.
const std::string& PathLocked(State& s) {
  if (!s.tried) {
    s.tried = true;
    s.path = MakeDirectoryIn(VOQGetEnv("TMPDIR"));
    if (s.path.empty()) s.path = MakeDirectoryIn("/tmp");
    if (!s.path.empty()) std::atexit(&RemoveAtExit);
  }
  return s.path;
}

std::string Normal(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return {};
  return absolute.lexically_normal().string();
}

std::string FileNameOf(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (last.empty() || last == "." || last == "..") return {};
  return std::string(last);
}

bool StillOurs(const std::string& path, const MadeFile& made) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == made.device &&
         info.st_ino == made.inode;
}

void Forget(State& s, const std::string& path) {
  s.files.erase(path);
  unlink(path.c_str());
  rmdir(std::filesystem::path(path).parent_path().c_str());
}

// Makes the file and opens it for writing; -1 on failure. The caller holds the lock.
int MakeLocked(State& s, std::string_view name, std::string_view owner, std::string& made) {
  const std::string file = FileNameOf(name);
  if (file.empty() || VOQFaultPoints::Hit("VOQSysTemporaryDirectory::MakeFile")) return -1;
  const std::string& root = PathLocked(s);
  if (root.empty()) return -1;
  std::string directory = root + "/f-XXXXXX";
  if (!mkdtemp(directory.data())) return -1;
  const std::string path = directory + "/" + file;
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
  close(fd);
  return path;
}

std::string VOQSysTemporaryDirectory::CopyFile(const std::string& source, std::string_view name,
                                               std::string_view owner) {
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return {};
  struct stat info;
  if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(in);
    return {};
  }
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  std::string path;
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
  if (close(out) != 0) ok = false;
  close(in);
  if (!ok) {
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
  return it != s.files.end() && (owner.empty() || it->second.owner == owner) && StillOurs(normal, it->second);
}

bool VOQSysTemporaryDirectory::Remove(const std::string& path) {
  const std::string normal = Normal(path);
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  const auto it = s.files.find(normal);
  if (it == s.files.end() || !StillOurs(normal, it->second)) return false;
  Forget(s, normal);
  return true;
}
