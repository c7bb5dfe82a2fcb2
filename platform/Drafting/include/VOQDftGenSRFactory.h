#pragma once
// The representation factory of the stand-in's drafting (VOQIDftGenSRFactory): it makes
// texts (VOQDftGenSRText).
#include "VOQIDftGenSRFactory.h"

class VOQDftGenSRFactory : public VOQIDftGenSRFactory {
  VOQDeclareClass
 public:
  // A new factory with one reference (the caller's); null when memory is exhausted.
  static VOQDftGenSRFactory* Create();

  HRESULT CreateSymbolicRep(const IID& kind, VOQIDftGenSymbolicRep** rep) override;

  // Representations made so far.
  int GetNbMade() const { return made_; }

 private:
  VOQDftGenSRFactory() = default;
  ~VOQDftGenSRFactory() override = default;
  int made_ = 0;
};
VOQDeclareHandle(VOQDftGenSRFactory);
