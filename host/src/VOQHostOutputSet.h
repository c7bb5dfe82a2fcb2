#pragma once
// A set of result files that replaces the previous set in a folder as a whole, even when the
// process dies in the middle, and when several runs write into one folder at once.
//
// Construction makes a private staging folder (mkdtemp, ".voq-host-XXXXXX") inside the
// output folder, so that every later move is a rename on one file system, and holds an
// advisory lock (flock) on it for the object's life: a staging folder whose lock can be
// taken belongs to a run that is gone. Stage(name) answers the path where the new content of
// `folder/name` is to be written ("new.<name>" in the staging folder). Nothing in the output
// folder changes until Commit().
//
// Commit() puts the staged files in place, in the order they were staged, holding the
// folder's lock (flock on the output folder itself, so that concurrent runs replace their
// sets one after the other: the last to commit wins whole, none fails for the other's sake)
// and a VOQHostSignals::Hold (a signal waits until the set is whole):
//   1. recovers the replacements that runs which are gone left in the folder (Recover);
//   2. checks that every staged file was written and that no target is anything but a
//      regular file (a folder or a device in the way refuses the whole set, and is never
//      moved); links are never followed;
//   3. records the plan in the staging folder's journal ("journal": the names, and which had
//      a previous file), written whole and synced before the first move;
//   4. for each name, moves the existing target (if any) into the staging folder as
//      "previous.<name>", then moves the new file onto the target;
//   5. deletes the staging folder, and the previous files with it.
// When a move of step 4 fails, the journal turns to "undo" and the moves done so far are
// undone in reverse order (each new file back into the staging folder, each previous file
// back in place; a name that had no previous file is left absent), so the folder holds the
// previous set again, and the error is thrown. Should an undo itself fail, the staging
// folder is kept with its journal, its path named in the error, and the next run finishes
// the undo; no previous result is ever deleted.
// Destroying the set without a successful Commit() removes the staging folder and what was
// written into it; the targets are untouched. Until then, a signal removes it too
// (VOQHostSignals).
//
// Recovery (Recover, and the start of every run through CheckFolder): a staging folder whose
// owner is gone is completed when its journal says "replace" (every new file still in it is
// moved in, its previous file aside first), undone when it says "undo", and removed when it
// has no journal (its run died before any move). Either way the folder ends with one whole
// set, the old one or the new one, and no staging folder of a dead run.
//
// Fault points, asked before each rename of Commit (the journal's, then each move):
// "VOQHostOutputSet::Place" makes the move of a new file fail (EIO); "VOQHostOutputSet::Crash"
// kills the process there (SIGKILL, as a crash or kill -9 would); "VOQHostOutputSet::Pause"
// waits 20 ms, widening the window in which other runs may interfere.
//
// Errors (VOQHostError, naming the path and the system's reason): an output folder that
// does not exist or where no staging folder can be made, a name that is empty, holds '/' or
// is "." or "..", a name staged twice, Stage() or Commit() after Commit(), a staged file
// that was not written, a target that is not a regular file, a move that fails, a stranded
// replacement that cannot be recovered (a damaged journal, a move that fails).
// Cost: one lstat and at most two renames per file, one journal write, then the removal of
// the staging folder; recovery, one directory scan.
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
  const std::vector<std::string>& Names() const { return names_; }

  // Completes or undoes the replacements left in `folder` by runs that are gone and removes
  // their staging folders, holding the folder's lock; answers how many were recovered.
  static int Recover(const std::string& folder);

  // Before a run makes anything: refuses an output folder that cannot be one (messages start
  // with "--out "): a loop of links, a file in the way, a folder that cannot be written or,
  // when missing, cannot be made (its nearest existing parent is not a writable folder).
  // When the folder exists, recovers it (Recover). Makes nothing.
  static void CheckFolder(const std::string& folder);

 private:
  std::string Target(const std::string& name) const;
  std::string Staged(const std::string& name) const;
  void Discard() noexcept;

  std::string folder_;
  std::string staging_;  // empty once removed
  int stagingLock_ = -1;  // descriptor of the staging folder, holding its lock
  int signalKey_ = 0;
  std::vector<std::string> names_;
  bool committed_ = false;
};
