#pragma once
// The host's error class, thrown and caught by the host's error traps.
#include <stdexcept>
#include <string>

class VOQError : public std::exception {
 public:
  explicit VOQError(std::string message, std::string id = "VOQError")
      : message_(std::move(message)), id_(std::move(id)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& GetMessageText() const { return message_; }
  // The error's identifier, e.g. "VOQNullHandleError".
  const std::string& GetId() const { return id_; }

  // The text of the last failure that a host service recorded on this thread (a failed
  // transformation, an unreadable file); empty when none.
  static const std::string& VOQGetLastError();
  static void VOQSetLastError(std::string text);

 private:
  std::string message_;
  std::string id_;
};

// Raised by a call through a null counted handle.
class VOQNullHandleError : public VOQError {
 public:
  VOQNullHandleError() : VOQError("call through a null handle", "VOQNullHandleError") {}
};

// Raised by an index outside a 1-based list.
class VOQIndexError : public VOQError {
 public:
  explicit VOQIndexError(std::string message) : VOQError(std::move(message), "VOQIndexError") {}
};
