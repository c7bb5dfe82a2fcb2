#pragma once
// Constants of the knowledge layer.
class VOQZvr {
 public:
  enum Boolean { False = 0, True = 1 };
  // Kinds of knowledge parameters; each has a magnitude of the same name ("LENGTH", "REAL",
  // "INTEGER", "ANGLE", "BOOLEAN").
  enum ParmType { Length = 1, Real = 2, Integer = 3, Angle = 4, Bool = 5 };
  // What the user may do with a parameter in the host's dialogs.
  enum UserAccess { ReadOnly = 1, ReadWrite = 3 };
};
