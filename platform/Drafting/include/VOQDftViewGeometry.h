#pragma once
// What the stand-in's drafting generated in one view, in view coordinates: lines, points
// and texts, each with how it is drawn (VOQIDftGenGeomAccess for the generations).
//
// Points are kept with the model element they were generated from (a vertex cell of a
// body), for GetGeneratedItems; a point may be shown (a marker of its symbol) or stand only
// for a position (the point of a body that carries no symbol). Lines and points are drawn
// with an attribute set: colour, thickness in pixels and line type (VOQGraphicAttributeSet).
#include <vector>

#include "VOQDftGenSRText.h"
#include "VOQDftGeneratedPoint.h"
#include "VOQGraphicAttributeSet.h"
#include "VOQIDftGenGeomAccess.h"
#include "VOQSymbolType.h"

class VOQDftViewGeometry : public VOQIDftGenGeomAccess {
  VOQDeclareClass
 public:
  // A new empty geometry with one reference (the caller's); null when memory is exhausted.
  static VOQDftViewGeometry* Create();

  HRESULT GetGeneratedItems(const IID& iid, VOQBaseUnknown* element, const VOQOmbObjectInContext_var& context,
                            VOQIUnknownList** items) override;
  HRESULT RemoveGeneratedItem(const VOQBaseUnknown_var& item, int flag) override;

  struct Line {
    std::vector<VOQMathPoint2D> points;
    bool closed = false;
    VOQGraphicAttributeSet attributes;
  };
  struct Point {
    VOQDftGeneratedPoint* point = nullptr;  // counted
    const void* element = nullptr;          // compared only, never read
    bool shown = false;
    VOQSymbolType symbol = VOQSymbolCross;
    VOQGraphicAttributeSet attributes;
  };

  void AddLine(Line line) { lines_.push_back(std::move(line)); }
  // A new point generated from `element` (null: from none); answers it (not counted), or
  // null when memory is exhausted.
  VOQDftGeneratedPoint* AddPoint(const void* element, const VOQMathPoint2D& at, bool shown, VOQSymbolType symbol,
                                 const VOQGraphicAttributeSet& attributes);
  // Keeps a text (a reference is taken).
  void AddText(VOQDftGenSRText* text);
  // Forgets the elements the points were generated from (once those are gone).
  void ForgetElements();

  const std::vector<Line>& GetLines() const { return lines_; }
  const std::vector<Point>& GetPoints() const { return points_; }
  const std::vector<VOQDftGenSRText*>& GetTexts() const { return texts_; }

 private:
  VOQDftViewGeometry() = default;
  ~VOQDftViewGeometry() override;
  std::vector<Line> lines_;
  std::vector<Point> points_;
  std::vector<VOQDftGenSRText*> texts_;  // counted
};
VOQDeclareHandle(VOQDftViewGeometry);
