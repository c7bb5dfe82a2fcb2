#pragma once
// The colour map of a distance analysis: how the distances of its result are coloured.
// A colour map is a feature ("CldColorMap" of catalog "VOQCldAnalysis.feat", made in the
// container of the analysis that shows it), so an analysis can hold it; the feature answers
// this interface through a platform extension that keeps everything in the feature's
// attributes.
//
// The map has NbColors intervals: interval i (1 to NbColors) runs from level i to level
// i + 1 (NbColors + 1 levels, millimetres, ascending as set) and has colour i. A colour is
// a record of four integers: red, green, blue (0 to 255) and transparency (0 opaque to 255
// clear). The colour record of the map is the colour of the distances that fall in no
// interval.
//
// The range is the span of the distances shown (low, high): the analysis sets it from its
// result. While ImposedLevels is 0, Refresh spreads the levels evenly over the range; when it
// is 1 the levels are those set. LevelEdit tells that the levels are being edited (1 between
// the start and the end of an edit), and is only kept.
//
// A new map: 3 intervals coloured blue (0, 0, 255, 0), green (0, 255, 0, 0) and red
// (255, 0, 0, 0), range (0, 1), levels spread over it, colour record (0, 0, 0, 0), both
// switches 0, never refreshed.
//
// Indices: SetColor and GetColor take 1 to NbColors, SetLevel and GetLevel 1 to NbColors + 1;
// another index answers E_INVALIDARG and changes nothing. SetNbColors takes n >= 1 (else
// E_INVALIDARG): colours and levels beyond the new count are dropped, new ones take the
// last colour and the last level. Every operation answers E_FAIL when the feature's
// attributes cannot be read or written.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQICldColorMap : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICldColorMap)
 public:
  virtual HRESULT SetLevelEdit(int edit) = 0;
  virtual HRESULT SetImposedLevels(int imposed) = 0;
  virtual HRESULT SetColorRecord(const int record[4]) = 0;
  virtual HRESULT GetRange(double& low, double& high) = 0;
  virtual HRESULT SetNbColors(int n) = 0;
  virtual HRESULT SetColor(int i, const int record[4]) = 0;
  virtual HRESULT SetLevel(int i, double level) = 0;
  // Recomputes the levels when they are not imposed; counts the refreshes.
  virtual HRESULT Refresh() = 0;

  virtual HRESULT GetLevelEdit(int& edit) = 0;
  virtual HRESULT GetImposedLevels(int& imposed) = 0;
  virtual HRESULT GetColorRecord(int record[4]) = 0;
  // E_INVALIDARG for a range that is not finite or whose low is above its high.
  virtual HRESULT SetRange(double low, double high) = 0;
  virtual HRESULT GetNbColors(int& n) = 0;
  virtual HRESULT GetColor(int i, int record[4]) = 0;
  virtual HRESULT GetLevel(int i, double& level) = 0;
  virtual HRESULT GetNbRefreshes(int& n) = 0;
};
VOQDeclareHandle(VOQICldColorMap);
inline constexpr IID IID_VOQICldColorMap = VOQICldColorMap::ClassId();
