#pragma once
// The drafting's list of counted objects (VOQIUnknownList).
#include <vector>

#include "VOQIUnknownList.h"

class VOQUnknownList : public VOQIUnknownList {
  VOQDeclareClass
 public:
  // A new empty list with one reference, the caller's; null when memory is exhausted.
  static VOQUnknownList* Create();

  HRESULT Count(int* count) override;
  HRESULT Item(int i, VOQBaseUnknown** item) override;
  HRESULT Add(VOQBaseUnknown* item) override;

 private:
  VOQUnknownList() = default;
  ~VOQUnknownList() override;
  std::vector<VOQBaseUnknown*> items_;  // counted
};
