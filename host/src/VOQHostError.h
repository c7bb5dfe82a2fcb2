#pragma once
// The failure of a host command or writer, with a message meant for the user: it names the
// file or the input that was wrong and what was wrong with it. The command layer prints it
// and ends with a non-zero status.
#include <stdexcept>
#include <string>

class VOQHostError : public std::runtime_error {
 public:
  explicit VOQHostError(const std::string& message) : std::runtime_error(message) {}
};
