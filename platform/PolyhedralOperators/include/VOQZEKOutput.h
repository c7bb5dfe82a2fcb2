#pragma once
// The host's debug stream: the trace lines of the geometric modeler and of the module go
// here. Standard output unless redirected (tests keep the lines, the command-line host drops
// them). Not for concurrent redirection.
#include <ostream>

class VOQZEKOutput {
 public:
  static std::ostream& GetOut();
  // Redirects the stream (null: standard output); answers the previous target, null when it
  // was standard output, so that SetOut(previous) restores it.
  static std::ostream* SetOut(std::ostream* out);
};
