#include "VOQHostOutputSet.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "VOQFaultPoints.h"
#include "VOQHostError.h"

namespace {

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

VOQHostOutputSet::VOQHostOutputSet(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) folder_ = ".";
  std::string pattern = (std::filesystem::path(folder_) / ".voq-host-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    const int error = errno;
    throw VOQHostError("cannot write into \"" + folder_ + "\": cannot make a staging folder there: " + Reason(error));
  }
  staging_ = pattern;
}

VOQHostOutputSet::~VOQHostOutputSet() {
  if (!committed_) Discard();
}

void VOQHostOutputSet::Discard() noexcept {
  if (staging_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(staging_, ec);
  staging_.clear();
}

std::string VOQHostOutputSet::Target(const std::string& name) const {
  return (std::filesystem::path(folder_) / name).string();
}
std::string VOQHostOutputSet::Staged(const std::string& name) const {
  return (std::filesystem::path(staging_) / ("new." + name)).string();
}
std::string VOQHostOutputSet::Previous(const std::string& name) const {
  return (std::filesystem::path(staging_) / ("previous." + name)).string();
}

std::string VOQHostOutputSet::Stage(const std::string& name) {
  if (committed_) throw VOQHostError("the results in \"" + folder_ + "\" are already in place");
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    throw VOQHostError("\"" + name + "\" is not the name of a file in \"" + folder_ + "\"");
  if (std::find(names_.begin(), names_.end(), name) != names_.end())
    throw VOQHostError("\"" + Target(name) + "\" is written twice");
  names_.push_back(name);
  return Staged(name);
}

void VOQHostOutputSet::Commit() {
  if (committed_) throw VOQHostError("the results in \"" + folder_ + "\" are already in place");

  // 1. Everything that can be known before a move is checked first.
  std::vector<bool> hadPrevious(names_.size(), false);
  for (std::size_t k = 0; k < names_.size(); ++k) {
    struct stat info {};
    if (::lstat(Staged(names_[k]).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
      throw VOQHostError("\"" + Target(names_[k]) + "\" was never written");
    const std::string target = Target(names_[k]);
    if (::lstat(target.c_str(), &info) == 0) {
      if (!S_ISREG(info.st_mode))
        throw VOQHostError("cannot write \"" + target + "\": something other than a file is in the way");
      hadPrevious[k] = true;
    } else if (errno != ENOENT) {
      throw VOQHostError("cannot write \"" + target + "\": " + Reason(errno));
    }
  }

  // 2. Previous file aside, new file in; what was moved is recorded per name for the undo.
  struct Move {
    bool previousAside = false;
    bool newPlaced = false;
  };
  std::vector<Move> moves(names_.size());
  std::string failure;
  for (std::size_t k = 0; k < names_.size() && failure.empty(); ++k) {
    const std::string target = Target(names_[k]);
    if (hadPrevious[k]) {
      if (std::rename(target.c_str(), Previous(names_[k]).c_str()) != 0) {
        failure = "cannot write \"" + target + "\": cannot move the previous file aside: " + Reason(errno);
        break;
      }
      moves[k].previousAside = true;
    }
    if (VOQFaultPoints::Hit("VOQHostOutputSet::Place")) {
      failure = "cannot write \"" + target + "\": cannot move it into place: " + Reason(EIO);
      break;
    }
    if (std::rename(Staged(names_[k]).c_str(), target.c_str()) != 0) {
      failure = "cannot write \"" + target + "\": cannot move it into place: " + Reason(errno);
      break;
    }
    moves[k].newPlaced = true;
  }

  if (!failure.empty()) {
    // Undone newest first, so each previous file returns to a free name.
    bool restored = true;
    for (std::size_t k = moves.size(); k-- > 0;) {
      const std::string target = Target(names_[k]);
      if (moves[k].newPlaced && ::unlink(target.c_str()) != 0) restored = false;
      if (moves[k].previousAside && std::rename(Previous(names_[k]).c_str(), target.c_str()) != 0) restored = false;
    }
    if (!restored) {
      // The previous files that could not go back stay in the staging folder.
      const std::string kept = staging_;
      staging_.clear();
      throw VOQHostError(failure + "; the previous results could not all be restored, they are kept in \"" + kept +
                         "\"");
    }
    throw VOQHostError(failure + "; the previous results are kept");
  }

  // 3. The set is in place: the previous files go with the staging folder.
  committed_ = true;
  Discard();
}
