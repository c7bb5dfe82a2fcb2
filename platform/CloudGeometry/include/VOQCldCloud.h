#pragma once
// A point set (cell type 0x0D211005). Valid when it has an active point.
#include "VOQCldUniCell.h"

class VOQCldCloud : public VOQCldUniCell {
  VOQDeclareClass
 public:
  static constexpr unsigned int TypeCode = 0x0D211005u;
  unsigned int GetCellType() const override { return TypeCode; }
  bool IsValid() const override { return GetNbPoints(1) > 0; }

 private:
  friend class VOQGeoFactoryProtected;
  explicit VOQCldCloud(VOQCldBody* body);
};
VOQDeclareHandle(VOQCldCloud);
