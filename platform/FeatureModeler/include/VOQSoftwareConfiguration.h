#pragma once
// The software configuration an operation of the geometric modeler runs under: the level of
// the modeler's algorithms (1 the first, the default; later levels may change results).
class VOQSoftwareConfiguration {
 public:
  explicit VOQSoftwareConfiguration(int level = 1) : level_(level) {}
  int GetLevel() const { return level_; }

 private:
  int level_;
};
