#include "VOQHostOutputSet.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "VOQFaultPoints.h"
#include "VOQHostError.h"
#include "VOQHostSignals.h"
#include "VOQHostText.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kStagingPrefix = ".voq-host-";
constexpr const char* kJournal = "journal";
constexpr const char* kJournalHeader = "voq-host replacement 1";

std::string Reason(int error) { return std::strerror(error); }
std::string Shown(const std::string& path) { return VOQHostText::Quoted(path); }

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The exclusive lock of a folder (flock on its own descriptor), held for the object's life.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      const int error = errno;
      throw VOQHostError("cannot write into " + Shown(folder) + ": " + Reason(error));
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd_);
      throw VOQHostError("cannot lock the output folder " + Shown(folder) + ": " + Reason(error));
    }
  }
  ~FolderLock() { ::close(fd_); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

// What a staging folder's journal records: the state and, per name in staging order,
// whether the target had a previous file when the replacement began.
struct Journal {
  std::string state;  // "replace" or "undo"
  std::vector<std::string> names;
  std::vector<bool> hadPrevious;
};

bool ValidName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\n') == std::string::npos;
}

void Sync(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes the journal whole (a new file synced, then renamed over the old one) and syncs the
// staging folder, so that after a crash it holds either the old journal or the new one.
void WriteJournal(const std::string& staging, const Journal& journal) {
  std::string text = std::string(kJournalHeader) + "\nstate " + journal.state + "\n";
  for (std::size_t k = 0; k < journal.names.size(); ++k)
    text += std::string("file ") + (journal.hadPrevious[k] ? "1 " : "0 ") + journal.names[k] + "\n";
  const std::string path = staging + "/" + kJournal;
  const std::string fresh = path + ".new";
  const int fd = ::open(fresh.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  if (ok) {
    ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
  }
  if (ok) ok = std::rename(fresh.c_str(), path.c_str()) == 0;
  if (!ok) {
    const int error = errno;
    ::unlink(fresh.c_str());
    throw VOQHostError("cannot write the journal of the replacement in " + Shown(staging) + ": " + Reason(error));
  }
  Sync(staging);
}

// Reads the journal of `staging`; false when there is none. Throws for a damaged one.
bool ReadJournal(const std::string& staging, Journal& journal) {
  const std::string path = staging + "/" + kJournal;
  if (!Exists(path)) return false;
  std::ifstream in(path);
  std::string line;
  const auto damaged = [&] {
    return VOQHostError("the interrupted replacement in " + Shown(staging) +
                        " cannot be recovered: its journal is damaged; move the files of that folder by hand");
  };
  if (!std::getline(in, line) || line != kJournalHeader) throw damaged();
  if (!std::getline(in, line) || line.rfind("state ", 0) != 0) throw damaged();
  journal.state = line.substr(6);
  if (journal.state != "replace" && journal.state != "undo") throw damaged();
  while (std::getline(in, line)) {
    if (line.size() < 8 || line.rfind("file ", 0) != 0 || (line[5] != '0' && line[5] != '1') || line[6] != ' ')
      throw damaged();
    const std::string name = line.substr(7);
    if (!ValidName(name)) throw damaged();
    journal.names.push_back(name);
    journal.hadPrevious.push_back(line[5] == '1');
  }
  return true;
}

// Asked before each rename of a commit.
void FaultPointsBeforeRename() {
  if (VOQFaultPoints::Hit("VOQHostOutputSet::Pause")) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (VOQFaultPoints::Hit("VOQHostOutputSet::Crash")) ::raise(SIGKILL);
}

// The moves of a replacement, from any point where it stopped: for each name in order whose
// new file is still in the staging folder, the target goes aside first (when it had a
// previous file that is not aside yet), then the new file goes in. Answers the first
// failure, empty when every move was done.
std::string MoveIn(const std::string& folder, const std::string& staging, const Journal& journal, bool faults) {
  for (std::size_t k = 0; k < journal.names.size(); ++k) {
    const std::string& name = journal.names[k];
    const std::string target = folder + "/" + name, fresh = staging + "/new." + name,
                      previous = staging + "/previous." + name;
    if (!Exists(fresh)) continue;
    if (journal.hadPrevious[k] && !Exists(previous) && Exists(target)) {
      if (faults) FaultPointsBeforeRename();
      if (std::rename(target.c_str(), previous.c_str()) != 0)
        return "cannot write " + Shown(target) + ": cannot move the previous file aside: " + Reason(errno);
    }
    if (faults) {
      FaultPointsBeforeRename();
      if (VOQFaultPoints::Hit("VOQHostOutputSet::Place"))
        return "cannot write " + Shown(target) + ": cannot move it into place: " + Reason(EIO);
    }
    if (std::rename(fresh.c_str(), target.c_str()) != 0)
      return "cannot write " + Shown(target) + ": cannot move it into place: " + Reason(errno);
  }
  return {};
}

// Undoes the moves of a replacement, newest first: a new file that is in place goes back into
// the staging folder, a previous file that is aside goes back in place. True when all went.
bool MoveBack(const std::string& folder, const std::string& staging, const Journal& journal) {
  bool restored = true;
  for (std::size_t k = journal.names.size(); k-- > 0;) {
    const std::string& name = journal.names[k];
    const std::string target = folder + "/" + name, fresh = staging + "/new." + name,
                      previous = staging + "/previous." + name;
    if (!Exists(fresh) && Exists(target) && std::rename(target.c_str(), fresh.c_str()) != 0) restored = false;
    if (Exists(previous) && std::rename(previous.c_str(), target.c_str()) != 0) restored = false;
  }
  return restored;
}

// Completes or undoes the replacement of one staging folder whose owner is gone, then
// removes the folder. The caller holds the output folder's lock.
void RecoverStaging(const std::string& folder, const std::string& staging) {
  Journal journal;
  if (ReadJournal(staging, journal)) {
    if (journal.state == "replace") {
      const std::string failure = MoveIn(folder, staging, journal, false);
      if (!failure.empty())
        throw VOQHostError("the interrupted replacement in " + Shown(staging) + " cannot be completed: " + failure);
    } else if (!MoveBack(folder, staging, journal)) {
      throw VOQHostError("the interrupted replacement in " + Shown(staging) +
                         " cannot be undone; its previous files are kept there");
    }
  }
  std::error_code ec;
  fs::remove_all(staging, ec);
}

// Recovers every staging folder in `folder` but `own`, whose lock can be taken. The caller
// holds the output folder's lock, so no live run is making one meanwhile.
int RecoverLocked(const std::string& folder, const std::string& own) {
  std::vector<std::string> stranded;
  if (DIR* d = ::opendir(folder.c_str())) {
    for (dirent* entry; (entry = ::readdir(d)) != nullptr;) {
      const std::string name = entry->d_name;
      if (name.rfind(kStagingPrefix, 0) == 0) stranded.push_back(folder + "/" + name);
    }
    ::closedir(d);
  }
  int recovered = 0;
  for (const std::string& staging : stranded) {
    if (staging == own) continue;
    const int fd = ::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;  // a link or a file of that name is not ours
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      try {
        RecoverStaging(folder, staging);
      } catch (...) {
        ::close(fd);
        throw;
      }
      ++recovered;
    }
    ::close(fd);
  }
  return recovered;
}

}  // namespace

VOQHostOutputSet::VOQHostOutputSet(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) folder_.assign(1, '.');
  FolderLock lock(folder_);
  RecoverLocked(folder_, {});
  std::string pattern = (fs::path(folder_) / (std::string(kStagingPrefix) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    const int error = errno;
    throw VOQHostError("cannot write into " + Shown(folder_) + ": cannot make a staging folder there: " + Reason(error));
  }
  staging_ = pattern;
  stagingLock_ = ::open(staging_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (stagingLock_ < 0 || ::flock(stagingLock_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    Discard();
    throw VOQHostError("cannot write into " + Shown(folder_) + ": cannot lock its staging folder: " + Reason(error));
  }
  const std::string staging = staging_;
  signalKey_ = VOQHostSignals::Add([staging] {
    std::error_code ec;
    fs::remove_all(staging, ec);
  });
}

VOQHostOutputSet::~VOQHostOutputSet() {
  if (!committed_) Discard();
}

void VOQHostOutputSet::Discard() noexcept {
  if (signalKey_ != 0) VOQHostSignals::Remove(signalKey_);
  signalKey_ = 0;
  if (!staging_.empty()) {
    std::error_code ec;
    fs::remove_all(staging_, ec);
    staging_.clear();
  }
  if (stagingLock_ >= 0) ::close(stagingLock_);
  stagingLock_ = -1;
}

std::string VOQHostOutputSet::Target(const std::string& name) const { return (fs::path(folder_) / name).string(); }
std::string VOQHostOutputSet::Staged(const std::string& name) const {
  return (fs::path(staging_) / ("new." + name)).string();
}

std::string VOQHostOutputSet::Stage(const std::string& name) {
  if (committed_) throw VOQHostError("the results in " + Shown(folder_) + " are already in place");
  if (!ValidName(name)) throw VOQHostError(Shown(name) + " is not the name of a file in " + Shown(folder_));
  if (std::find(names_.begin(), names_.end(), name) != names_.end())
    throw VOQHostError(Shown(Target(name)) + " is written twice");
  names_.push_back(name);
  return Staged(name);
}

void VOQHostOutputSet::Commit() {
  if (committed_) throw VOQHostError("the results in " + Shown(folder_) + " are already in place");
  VOQHostSignals::Hold hold;
  FolderLock lock(folder_);
  RecoverLocked(folder_, staging_);

  // Everything that can be known before a move is checked first.
  Journal journal{"replace", names_, std::vector<bool>(names_.size(), false)};
  for (std::size_t k = 0; k < names_.size(); ++k) {
    struct stat info {};
    if (::lstat(Staged(names_[k]).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
      throw VOQHostError(Shown(Target(names_[k])) + " was never written");
    const std::string target = Target(names_[k]);
    if (::lstat(target.c_str(), &info) == 0) {
      if (!S_ISREG(info.st_mode))
        throw VOQHostError("cannot write " + Shown(target) + ": something other than a file is in the way");
      journal.hadPrevious[k] = true;
    } else if (errno != ENOENT) {
      throw VOQHostError("cannot write " + Shown(target) + ": " + Reason(errno));
    }
  }

  FaultPointsBeforeRename();
  WriteJournal(staging_, journal);
  const std::string failure = MoveIn(folder_, staging_, journal, true);
  if (!failure.empty()) {
    journal.state = "undo";
    bool restored = true;
    try {
      WriteJournal(staging_, journal);
    } catch (const VOQHostError&) {
      restored = false;
    }
    restored = MoveBack(folder_, staging_, journal) && restored;
    if (!restored) {
      // The previous files that could not go back stay in the staging folder, whose journal
      // lets the next run finish the undo.
      const std::string kept = staging_;
      staging_.clear();
      Discard();
      throw VOQHostError(failure + "; the previous results could not all be restored, they are kept in " + Shown(kept));
    }
    throw VOQHostError(failure + "; the previous results are kept");
  }
  Sync(folder_);

  // The set is in place: the previous files go with the staging folder.
  committed_ = true;
  Discard();
}

int VOQHostOutputSet::Recover(const std::string& folder) {
  FolderLock lock(folder);
  return RecoverLocked(folder, {});
}

void VOQHostOutputSet::CheckFolder(const std::string& folder) {
  const std::string shown = "--out " + Shown(folder);
  const auto refuse = [&](const std::string& why) { return VOQHostError(shown + ": " + why); };
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode)) throw refuse("something other than a folder is in the way (a file of that name)");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) throw refuse("the folder cannot be written: " + Reason(errno));
    Recover(folder);
    return;
  }
  const int error = errno;
  if (error == ELOOP) throw refuse("a loop of symbolic links, not a folder");
  if (error == ENOTDIR) throw refuse("a part of the path is a file, not a folder");
  if (error != ENOENT) throw refuse(Reason(error));
  // Missing: the nearest existing folder above it must let it be made.
  fs::path up = fs::absolute(fs::path(folder)).lexically_normal();
  while (up.has_parent_path() && up != up.parent_path()) {
    up = up.parent_path();
    if (::stat(up.c_str(), &info) != 0) {
      if (errno == ENOENT) continue;
      throw refuse("it cannot be made in " + Shown(up.string()) + ": " + Reason(errno));
    }
    if (!S_ISDIR(info.st_mode)) throw refuse("it cannot be made: " + Shown(up.string()) + " is not a folder");
    if (::access(up.c_str(), W_OK | X_OK) != 0)
      throw refuse("it cannot be made in " + Shown(up.string()) + ": " + Reason(errno));
    return;
  }
}
