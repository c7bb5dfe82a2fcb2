#pragma once
// The arithmetic of the plane operators of the polyhedral modeler. Mode 2: exact predicates
// and exact constructions (the crossing points of bars are computed exactly, then rounded to
// doubles only in the results), the one mode the stand-in offers; the operators refuse any
// other.
class VOQPolyExactArithmetic {
 public:
  explicit VOQPolyExactArithmetic(int mode = 2) : mode_(mode) {}
  int GetMode() const { return mode_; }

 private:
  int mode_;
};
