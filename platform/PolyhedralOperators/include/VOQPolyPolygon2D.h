#pragma once
// A plane polygon of the polyhedral modeler: the input of a plane operator (vertices and bars
// given through VOQPolyBooleanOper2D, its operand 0) and the operator's result, the bounded
// faces of the arrangement of the bars, each with its loops of result bars. It owns every
// vertex, bar, loop and face it holds; they live until the polygon is cleared (a new
// VOQPolyBooleanOper2D::Set on it) or destroyed. At most one bar attribute layer is attached
// to it (VOQPolyPolygonBarAttributeLayer).
//
// Traversal: VOQPolyFaceIter2D over the faces, VOQPolyFaceLoopIter2D over a face's loops,
// VOQPolyLoopBarIter2D over a loop's bars (see VOQPolyFace2D and VOQPolyLoop2D for orders).
#include <memory>
#include <vector>

#include "VOQPolyBar2D.h"
#include "VOQPolyFace2D.h"
#include "VOQPolyLoop2D.h"
#include "VOQPolyVertex2D.h"

class VOQPolyPolygonBarAttributeLayer;

class VOQPolyPolygon2D {
 public:
  VOQPolyPolygon2D() = default;
  ~VOQPolyPolygon2D();
  VOQPolyPolygon2D(const VOQPolyPolygon2D&) = delete;
  VOQPolyPolygon2D& operator=(const VOQPolyPolygon2D&) = delete;

  int GetNbFaces() const { return static_cast<int>(faces_.size()); }
  // Face i, 1 to GetNbFaces(), in the result's order; null outside.
  const VOQPolyFace2D* GetFace(int i) const;
  // The number of loops of a face (the outer one and its holes); 0 for null.
  int GetNbLoops(const VOQPolyFace2D* face) const { return face ? face->GetNbLoops() : 0; }
  int GetNbVertices() const { return static_cast<int>(vertices_.size()); }
  int GetNbInputBars() const { return static_cast<int>(inputBars_.size()); }
  int GetNbResultBars() const { return static_cast<int>(resultBars_.size()); }
  const VOQPolyPolygonBarAttributeLayer* GetBarAttributeLayer() const { return layer_; }

 private:
  friend class VOQPolyBooleanOper2D;
  friend class VOQPolyPolygonBarAttributeLayer;
  void Clear();
  void ClearResult();
  VOQPolyVertex2D* NewVertex(const VOQMathPoint2D& point);
  VOQPolyBar2D* NewBar(const VOQPolyVertex2D* start, const VOQPolyVertex2D* end, bool result);
  static void AddSource(VOQPolyBar2D* bar, const VOQPolyBar2D* source) { bar->sources_.push_back(source); }
  VOQPolyLoop2D* NewLoop(bool outer);
  static void AddBar(VOQPolyLoop2D* loop, const VOQPolyBar2D* bar, bool reversed) {
    loop->bars_.push_back({bar, reversed});
  }
  VOQPolyFace2D* NewFace();
  static void AddLoop(VOQPolyFace2D* face, const VOQPolyLoop2D* loop) { face->loops_.push_back(loop); }

  std::vector<std::unique_ptr<VOQPolyVertex2D>> vertices_;
  std::size_t inputVertices_ = 0;  // the first vertices, those given to the operator
  std::vector<std::unique_ptr<VOQPolyBar2D>> inputBars_, resultBars_;
  std::vector<std::unique_ptr<VOQPolyLoop2D>> loops_;
  std::vector<std::unique_ptr<VOQPolyFace2D>> faces_;
  VOQPolyPolygonBarAttributeLayer* layer_ = nullptr;
};
