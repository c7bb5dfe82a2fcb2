#pragma once
// A file written in full or not at all.
//
// The bytes go to a temporary file created exclusively (mkstemp) in the target's own folder,
// so that the final rename stays on one file system and is atomic: a reader of the target
// sees either its previous content or the complete new one, never a part. Commit() flushes,
// syncs and renames the temporary file into place; destroying the object without a
// successful Commit() removes the temporary file, so a failed or interrupted write leaves
// nothing behind and an existing target untouched.
//
// Errors: every failure (folder missing or not writable, disk full, target is a folder)
// throws VOQHostError naming the target path and the system's reason.
// Cost: the writes are buffered (1 MiB), and every 8 MiB written are sent on their way to the
// disk at once (sync_file_range), so that the disk writes while the caller produces the rest;
// one fsync per file.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class VOQHostAtomicFile {
 public:
  // Creates the temporary file beside `path` (named ".<file name>.XXXXXX").
  explicit VOQHostAtomicFile(std::string path);
  ~VOQHostAtomicFile();
  VOQHostAtomicFile(const VOQHostAtomicFile&) = delete;
  VOQHostAtomicFile& operator=(const VOQHostAtomicFile&) = delete;

  void Write(const void* data, std::size_t size);
  void Write(std::string_view text) { Write(text.data(), text.size()); }
  // Makes the written bytes the content of the target (permissions 0644). Nothing can be
  // written afterwards. Throws when called twice.
  void Commit();

  // Writes `bytes` as the whole content of `path`, atomically.
  static void WriteWhole(const std::string& path, std::string_view bytes);

  const std::string& TargetPath() const { return path_; }

 private:
  void Flush();
  void WriteAll(const char* bytes, std::size_t size);
  [[noreturn]] void Fail(const std::string& what, int error);
  void Discard() noexcept;

  std::string path_;
  std::string temporaryPath_;
  int fd_ = -1;
  bool committed_ = false;
  std::vector<char> buffer_;
  std::size_t written_ = 0;         // bytes handed to the system
  std::size_t writeBackStart_ = 0;  // first byte whose write-back is not started yet
};
