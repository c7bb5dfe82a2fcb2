#pragma once
// A warning that the host's visualisation sends to the global listeners of an object, such
// as a change of its show state.
class VOQMmrWarning {
 public:
  explicit VOQMmrWarning(int type) : type_(type) {}
  // The kind of warning; 4 is a change of the show state of the object.
  int GetWarningType() const { return type_; }

 private:
  int type_;
};
