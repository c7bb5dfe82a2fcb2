#include "VOQHostTraceSilencer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "VOQZEKOutput.h"

VOQHostTraceSilencer::VOQHostTraceSilencer() : previous_(VOQZEKOutput::SetOut(&discard_)) {
  std::fflush(stdout);
  std::cout.flush();
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  savedStdout_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (savedStdout_ >= 0) ::dup2(null, STDOUT_FILENO);
  ::close(null);
}

VOQHostTraceSilencer::~VOQHostTraceSilencer() {
  VOQZEKOutput::SetOut(previous_ == &std::cout ? nullptr : previous_);
  if (savedStdout_ < 0) return;
  std::fflush(stdout);
  std::cout.flush();
  ::dup2(savedStdout_, STDOUT_FILENO);
  ::close(savedStdout_);
}
