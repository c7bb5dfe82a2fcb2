#pragma once
// The geometric modeler's trace stream: standard output unless a test redirects it.
#include <ostream>

class VOQZEKOutput {
 public:
  static std::ostream& GetOut();
  // Redirects the stream (null restores standard output); answers the previous target.
  static std::ostream* SetOut(std::ostream* out);
};
