#pragma once
// A polyline of a polyhedral body: a sequence of the body's vertex numbers.
#include <vector>

#include "VOQDomain.h"

class VOQWire : public VOQDomain {
  VOQDeclareClass
 public:
  int GetDimension() const override { return 1; }
  const std::vector<int>& GetVertices() const { return vertices_; }
  // Segments between consecutive vertices.
  int GetNbEdges() const { return vertices_.size() < 2 ? 0 : static_cast<int>(vertices_.size()) - 1; }

 private:
  friend class VOQBody;
  VOQWire(VOQBody* body, std::vector<int> vertices) : VOQDomain(body), vertices_(std::move(vertices)) {}
  std::vector<int> vertices_;
};
