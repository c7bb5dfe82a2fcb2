/*
 * Holds the vertices, bars, loops and faces of a 2D polygon and hands out plain pointers to them.
 * Input bars and result bars are stored apart, so that a result can be cleared while the input
 * stays. An attached attribute layer is kept in step when bars are dropped or the polygon goes.
 */
#include "VOQPolyPolygon2D.h"

#include "VOQPolyPolygonBarAttributeLayer.h"

VOQPolyPolygon2D::~VOQPolyPolygon2D() {
  // A layer that outlives the polygon must not reach back to it; with a null polygon its Set
  // refuses values.
  if (layer_) layer_->polygon_ = nullptr;
}

const VOQPolyFace2D* VOQPolyPolygon2D::GetFace(int i) const {
  return i < 1 || i > GetNbFaces() ? nullptr : faces_[static_cast<std::size_t>(i - 1)].get();
}

void VOQPolyPolygon2D::Clear() {
  ClearResult();
  if (layer_) layer_->values_.clear();
  inputBars_.clear();
  vertices_.clear();
  inputVertices_ = 0;
}

void VOQPolyPolygon2D::ClearResult() {
  // Values of bars about to go must not pass to bars made later at the same address.
  if (layer_)
    for (const auto& bar : resultBars_) layer_->values_.erase(bar.get());
  faces_.clear();
  loops_.clear();
  resultBars_.clear();
  // Result vertices lie after the input ones, so cutting the tail keeps the input vertices and
  // their numbers.
  vertices_.resize(inputVertices_);
}

VOQPolyVertex2D* VOQPolyPolygon2D::NewVertex(const VOQMathPoint2D& point) {
  vertices_.emplace_back(new VOQPolyVertex2D(point, GetNbVertices() + 1));
  return vertices_.back().get();
}

VOQPolyBar2D* VOQPolyPolygon2D::NewBar(const VOQPolyVertex2D* start, const VOQPolyVertex2D* end, bool result) {
  // Input and result bars are numbered separately, each from 1.
  auto& bars = result ? resultBars_ : inputBars_;
  bars.emplace_back(new VOQPolyBar2D(start, end, static_cast<int>(bars.size()) + 1, result));
  return bars.back().get();
}

VOQPolyLoop2D* VOQPolyPolygon2D::NewLoop(bool outer) {
  loops_.emplace_back(new VOQPolyLoop2D(outer));
  return loops_.back().get();
}

VOQPolyFace2D* VOQPolyPolygon2D::NewFace() {
  faces_.emplace_back(new VOQPolyFace2D(GetNbFaces() + 1));
  return faces_.back().get();
}
