#pragma once
// How a cell of points is shown: its displayed colour and whether it is shown. Every
// VOQCldUniCell answers it (a platform extension of the late type "VOQCldUniCell" keeps the
// state per cell). A new cell is shown and has no displayed colour.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQICldVisUtilitiesUniCell : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICldVisUtilitiesUniCell)
 public:
  virtual HRESULT SetColor(unsigned char red, unsigned char green, unsigned char blue) = 0;
  // S_OK with the displayed colour; S_FALSE with (0, 0, 0) when none was set.
  virtual HRESULT GetColor(unsigned char& red, unsigned char& green, unsigned char& blue) = 0;
  virtual HRESULT Show() = 0;
  virtual HRESULT Hide() = 0;
  virtual int IsShown() = 0;
};
VOQDeclareHandle(VOQICldVisUtilitiesUniCell);
