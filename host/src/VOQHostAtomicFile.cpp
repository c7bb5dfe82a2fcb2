/*
 * Collects bytes in buffer_, passes them through WriteAll to a temporary file, and gives that file
 * the target's name in Commit. Two fields carry the state: fd_ is non-negative while writing is
 * possible, and temporaryPath_ is non-empty while there is a file to remove. A failed write or
 * commit goes through Fail, which discards the file before it throws, so the object cannot be
 * written to again.
 */
#include "VOQHostAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "VOQHostError.h"

namespace {
constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// Bytes written after which their write-back to the disk is started, so that the disk works
// while the rest is produced and Commit's fsync waits for the last part only.
constexpr std::size_t kWriteBackBytes = std::size_t{8} << 20;
}

VOQHostAtomicFile::VOQHostAtomicFile(std::string path) : path_(std::move(path)) {
  const std::filesystem::path target(path_);
  if (path_.empty() || !target.has_filename())
    throw VOQHostError("cannot write \"" + path_ + "\": the path names no file");
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  // mkstemp replaces the six X's inside `pattern`, so the real name is known only after this call.
  fd_ = ::mkstemp(pattern.data());
  if (fd_ < 0) {
    // Saved first, since building the message may change errno.
    const int error = errno;
    throw VOQHostError("cannot write \"" + path_ + "\": cannot create a file in \"" + folder.string() +
                       "\": " + std::strerror(error));
  }
  temporaryPath_ = pattern;
  buffer_.reserve(kBufferSize);
}

VOQHostAtomicFile::~VOQHostAtomicFile() {
  if (!committed_) Discard();
}

void VOQHostAtomicFile::Discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
  temporaryPath_.clear();
}

// `error` comes by value because close and unlink in Discard may overwrite errno before the
// message is built.
void VOQHostAtomicFile::Fail(const std::string& what, int error) {
  Discard();
  throw VOQHostError("cannot write \"" + path_ + "\": " + what + ": " + std::strerror(error));
}

void VOQHostAtomicFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0) throw VOQHostError("cannot write \"" + path_ + "\": the file is already closed");
  const char* bytes = static_cast<const char*>(data);
  // Flushing before a large block bypasses the buffer keeps the bytes in order. With 600 KiB held,
  // a write of 500 KiB would pass 1024 KiB, so the 600 go out and the 500 are buffered.
  if (buffer_.size() + size > kBufferSize) Flush();
  if (size >= kBufferSize)
    WriteAll(bytes, size);
  else
    buffer_.insert(buffer_.end(), bytes, bytes + size);
}

void VOQHostAtomicFile::WriteAll(const char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    // write may take fewer bytes than asked; the loop goes on from `done`.
    const ssize_t n = ::write(fd_, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("write failed", errno);
    }
    done += static_cast<std::size_t>(n);
  }
  written_ += size;
  if (written_ - writeBackStart_ >= kWriteBackBytes) {
    // Only advice: a refusal changes nothing, and Commit's fsync reports any fault.
    ::sync_file_range(fd_, static_cast<off_t>(writeBackStart_), static_cast<off_t>(written_ - writeBackStart_),
                      SYNC_FILE_RANGE_WRITE);
    writeBackStart_ = written_;
  }
}

void VOQHostAtomicFile::Flush() {
  WriteAll(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void VOQHostAtomicFile::Commit() {
  if (fd_ < 0) throw VOQHostError("cannot write \"" + path_ + "\": the file is already closed");
  Flush();
  // mkstemp creates the file readable by its owner only; results are meant to be shared.
  if (::fchmod(fd_, 0644) != 0) Fail("cannot set its permissions", errno);
  // Synced before the rename, so that the target's name is not given to content that has yet to
  // reach the disk.
  if (::fsync(fd_) != 0) Fail("cannot flush it to disk", errno);
  const int fd = fd_;
  // Cleared before close, so that Discard, called by Fail, does not close the same descriptor
  // number a second time.
  fd_ = -1;
  if (::close(fd) != 0) Fail("cannot close it", errno);
  if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) Fail("cannot move it into place", errno);
  committed_ = true;
  temporaryPath_.clear();
}

void VOQHostAtomicFile::WriteWhole(const std::string& path, std::string_view bytes) {
  VOQHostAtomicFile file(path);
  file.Write(bytes);
  file.Commit();
}
