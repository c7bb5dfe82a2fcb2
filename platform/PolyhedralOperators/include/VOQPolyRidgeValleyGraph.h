#pragma once
// VOQPolyRidgeValleyGraph: the ridge and valley lines of a TIN as the graph operator makes
// them (VOQPolyRidgeValleyGraphOperator). A plain value: copies share the lines, edges and
// vertices (all immutable). The graph holds its vertices; edges hold them weakly, so an edge
// of a line kept after its graph is gone has expired vertices.
//
// Lines in order; a line's edges run end to start (an edge's end is the next edge's start).
// Each edge carries its line's class counts: class 0 the ridge edges of the line, 1 its valley
// edges, 2 its valley extension edges, 4 its ridge extension edges (3 and 5 unused): a ridge
// line has {0: n, 4: m}, a valley line {1: n, 2: m}, m = 0 without extension.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "VOQMathPoint.h"

class VOQPolyRidgeValleyGraph {
 public:
  struct Vertex {
    int number = 0;  // mesh vertex number, from 1
    VOQMathPoint position;
  };
  struct Edge {
    std::weak_ptr<const Vertex> start;
    std::weak_ptr<const Vertex> end;
    std::map<int, std::int64_t> classCounts;
    bool extension = false;  // an extension step, not an edge of the chain
  };
  struct Line {
    int kind = 0;  // 0 ridge, 1 valley
    std::vector<std::shared_ptr<const Edge>> edges;
  };

  const std::vector<std::shared_ptr<const Line>>& GetLines() const { return lines_; }
  const std::vector<std::shared_ptr<const Vertex>>& GetVertices() const { return vertices_; }
  void Clear() {
    lines_.clear();
    vertices_.clear();
  }

 private:
  friend class VOQPolyRidgeValleyGraphOperator;
  std::vector<std::shared_ptr<const Line>> lines_;
  std::vector<std::shared_ptr<const Vertex>> vertices_;
};
