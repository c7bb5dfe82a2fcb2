#pragma once
// VOQICldVisUtilitiesUniCell of the cells of points: the display state of one cell.
#include "VOQICldVisUtilitiesUniCell.h"

class VOQCldVisUtilitiesUniCellImpl : public VOQICldVisUtilitiesUniCell {
  VOQDeclareClass
 public:
  HRESULT SetColor(unsigned char red, unsigned char green, unsigned char blue) override;
  HRESULT GetColor(unsigned char& red, unsigned char& green, unsigned char& blue) override;
  HRESULT Show() override;
  HRESULT Hide() override;
  int IsShown() override { return shown_ ? 1 : 0; }

 private:
  unsigned char rgb_[3] = {0, 0, 0};
  bool hasColor_ = false;
  bool shown_ = true;
};
