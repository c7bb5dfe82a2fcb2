#pragma once
// A set of result files that replaces the previous set in a folder as a whole.
//
// Stage(name) answers the path where the new content of `folder/name` is to be written: a
// path in a private staging folder (mkdtemp, ".voq-host-XXXXXX") made inside the output
// folder, so that every later move is a rename on one file system. Nothing in the output
// folder changes until Commit().
//
// Commit() puts the staged files in place, in the order they were staged:
//   1. checks, before any move, that every staged file was written and that no target is
//      anything but a regular file (a folder or a device in the way refuses the whole set,
//      and is never moved);
//   2. for each name, moves the existing target (if any) into the staging folder as
//      "previous.<name>", then moves the new file onto the target;
//   3. deletes the staging folder, and the previous files with it.
// When a move of step 2 fails, the moves done so far are undone in reverse order (new files
// removed, previous files moved back), so the folder holds the previous set again, and the
// error is thrown. Should an undo itself fail, the staging folder is kept, and its path
// named in the error, so that no previous result is ever deleted.
// Destroying the set without a successful Commit() removes the staging folder and what was
// written into it; the targets are untouched.
//
// Between the first and the last rename of step 2 another process may see new files beside
// previous ones; a process that dies there leaves the previous files in the staging folder.
// The fault point "VOQHostOutputSet::Place" is asked before each move of a new file onto
// its target, so that tests can make the n-th move fail.
//
// Errors (VOQHostError, naming the path and the system's reason): an output folder that
// does not exist or where no staging folder can be made, a name that is empty, holds '/' or
// is "." or "..", a name staged twice, Stage() or Commit() after Commit(), a staged file
// that was not written, a target that is not a regular file, a move that fails.
// Cost: one lstat and at most two renames per file, then the removal of the staging folder.
#include <string>
#include <vector>

class VOQHostOutputSet {
 public:
  explicit VOQHostOutputSet(std::string folder);
  ~VOQHostOutputSet();
  VOQHostOutputSet(const VOQHostOutputSet&) = delete;
  VOQHostOutputSet& operator=(const VOQHostOutputSet&) = delete;

  // The path to write the new `name` to (in the staging folder).
  std::string Stage(const std::string& name);
  void Commit();

  const std::string& Folder() const { return folder_; }
  const std::string& StagingFolder() const { return staging_; }

 private:
  std::string Target(const std::string& name) const;
  std::string Staged(const std::string& name) const;
  std::string Previous(const std::string& name) const;
  void Discard() noexcept;

  std::string folder_;
  std::string staging_;  // empty once removed
  std::vector<std::string> names_;
  bool committed_ = false;
};
