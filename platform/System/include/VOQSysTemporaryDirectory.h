#pragma once
// The process's private temporary directory and the files made in it.
//
// The directory is made on first use (never at load) with mkdtemp, mode 0700, as
// "voq-XXXXXX" in $TMPDIR, or in /tmp when TMPDIR is unset or unusable. It and everything in
// it are removed when the process exits normally. Its path is absolute, with no symbolic link
// in it (realpath), so that paths made here compare as text.
//
// Owner tag: the process holds an exclusive advisory lock (flock) on the directory for its
// whole life, and writes its process id into the file ".owner" in it once the lock is held.
// The kernel drops the lock when the process ends, however it ends, so a directory whose lock
// can be taken belongs to a process that is gone (RemoveAbandoned).
//
// Files are made exclusively (O_CREAT | O_EXCL | O_NOFOLLOW, mode 0600), each in a
// subdirectory of its own made with mkdtemp, so that a file keeps the name it is given (an
// SRTM tile keeps its tile name, a raster its extension) and two files of one name never
// meet. The directory remembers the files it made, and for whom (an owner tag such as
// "VOQCldImport"): IsMadeHere tells them from any other path, whatever a document or a file
// names, and Remove deletes only those.
//
// Failures answer an empty path or false and leave nothing behind. Every operation that makes
// something fails when the fault point "VOQSysTemporaryDirectory::MakeFile" is armed.
// Thread-safe.
#include <string>
#include <string_view>

class VOQSysTemporaryDirectory {
 public:
  // The private directory; empty when it cannot be made.
  static std::string GetPath();

  // Makes a new empty file named `name` (the part after its last "/"; an empty name, "." and
  // ".." are refused) for `owner`. Answers its path, or empty on failure.
  static std::string MakeFile(std::string_view name, std::string_view owner = {});

  // Copies the regular file `source` into a new file made as by MakeFile, named `name`, or
  // after `source`'s own file name when `name` is empty. Answers the copy's path, or empty
  // when the source cannot be read or the copy cannot be written (no partial copy is kept).
  // Cost: one read and one write of the file.
  static std::string CopyFile(const std::string& source, std::string_view name = {}, std::string_view owner = {});

  // True when `path` is a file that MakeFile or CopyFile made (for `owner`, when it is not
  // empty), that has not been removed since, and that is still the regular file made (not
  // replaced by a link). `path` is made absolute and lexically normal before the comparison.
  static bool IsMadeHere(const std::string& path, std::string_view owner = {});

  // Deletes a file made here and its subdirectory; true when deleted. Any other path: false,
  // nothing touched.
  static bool Remove(const std::string& path);

  // Removes the private directory and everything in it now, without waiting for an
  // operation in progress on another thread (a copy being written): for a process that is
  // about to end on a signal. Later operations make nothing. Takes no lock.
  static void RemoveNow();

  // Removes the private directories of processes that are gone, in the folders where they
  // are made ($TMPDIR, /tmp): each "voq-XXXXXX" folder of this user, not a link, whose lock
  // can be taken and that carries the owner tag, or carries none and is older than an hour
  // (a process that ended before it could tag it, or a version that did not tag). The
  // directory of a live process (its lock held) is never touched. Answers how many were
  // removed. Cost: one directory scan per folder.
  static int RemoveAbandoned();
};
