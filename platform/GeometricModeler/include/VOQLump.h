#pragma once
// A volume of a polyhedral body, bounded by closed shells (the first the outer one).
#include <vector>

#include "VOQDomain.h"
#include "VOQShell.h"

class VOQLump : public VOQDomain {
  VOQDeclareClass
 public:
  int GetDimension() const override { return 3; }
  int GetNbShells() const { return static_cast<int>(shells_.size()); }
  // Shell i, 1 to GetNbShells(); null outside. Not counted.
  VOQShell* GetShell(int i) const;

 private:
  friend class VOQBody;
  VOQLump(VOQBody* body, std::vector<VOQShell*> shells);
  ~VOQLump() override;
  std::vector<VOQShell*> shells_;  // counted
};
