#pragma once
// Fixtures of the watershed operators' tests: analytic terrains as grid TINs, and a progress
// callback that records what the operators tell it and interrupts on demand.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "VOQCldPolyMesh.h"
#include "VOQPolyOperatorCallback.h"
#include "VOQTolerance.h"

namespace VOQWatershedFixtures {

struct MeshReleaser {
  void operator()(VOQCldPolyMesh* m) const {
    if (m) m->Release();
  }
};
using MeshPtr = std::unique_ptr<VOQCldPolyMesh, MeshReleaser>;

inline const VOQTolerance& Tolerance() {
  static const VOQTolerance tolerance(0.001, 0.01);
  return tolerance;
}

// A grid of nx x ny nodes, spacing h, node (i, j) at (x0 + i h, y0 + j h, f(x, y)) numbered
// 1 + i + j nx; each cell cut by its diagonal from (i, j) to (i + 1, j + 1) into two
// counter-clockwise triangles, cell (i, j) giving triangles 2 (i + j (nx - 1)) + 1 and + 2.
struct Grid {
  int nx, ny;
  double h, x0, y0;
  MeshPtr mesh;
  int Vertex(int i, int j) const { return 1 + i + j * nx; }
  double X(int i) const { return x0 + i * h; }
  double Y(int j) const { return y0 + j * h; }
};

inline Grid MakeGrid(int nx, int ny, double h, const std::function<double(double, double)>& f, double x0 = 0.0,
                     double y0 = 0.0) {
  Grid g{nx, ny, h, x0, y0, MeshPtr(VOQCldPolyMesh::Create())};
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) g.mesh->AddVertex({g.X(i), g.Y(j), f(g.X(i), g.Y(j))});
  for (int j = 0; j + 1 < ny; ++j)
    for (int i = 0; i + 1 < nx; ++i) {
      const int a = g.Vertex(i, j), b = g.Vertex(i + 1, j), c = g.Vertex(i + 1, j + 1), d = g.Vertex(i, j + 1);
      g.mesh->AddTriangle(a, b, c);
      g.mesh->AddTriangle(a, c, d);
    }
  return g;
}

// A mesh of the given positions and triangles (numbers from 1).
inline MeshPtr MakeMesh(const std::vector<VOQMathPoint>& points, const std::vector<std::array<int, 3>>& triangles) {
  MeshPtr m(VOQCldPolyMesh::Create());
  for (const VOQMathPoint& p : points) m->AddVertex(p);
  for (const auto& t : triangles) m->AddTriangle(t[0], t[1], t[2]);
  return m;
}

// Pits in a bowl: z = b (x^2 + y^2) - sum_i d_i exp(-((x - c_i)^2 + y^2) / w^2), pits on the
// x axis. Away from the axis z grows with |y| (its derivative in y^2 is positive), so every
// pass between pits lies on the axis: on a grid whose row j0 is y = 0, the pass levels and
// pit bottoms are the values of the profile f(x) = z(x, 0) at the grid's columns.
struct Pit {
  double centre;
  double depth;
};
inline std::function<double(double, double)> PitsInBowl(double bowl, double width, std::vector<Pit> pits) {
  return [=](double x, double y) {
    double z = bowl * (x * x + y * y);
    for (const Pit& p : pits) z -= p.depth * std::exp(-((x - p.centre) * (x - p.centre) + y * y) / (width * width));
    return z;
  };
}

// Records the calls of an operator and answers IsInterrupted with 1 from its n-th poll on
// (never when n is 0).
class RecordingCallback : public VOQPolyOperatorCallback {
 public:
  explicit RecordingCallback(int interruptAtPoll = 0) : interruptAt_(interruptAtPoll) {}
  void StartSubStep(const char* owner, const char* subStep) override {
    subSteps.push_back(std::string(owner) + "/" + subStep);
  }
  void Progress(double fraction, const char*) override {
    if (fraction < 0.0 || fraction > 1.0) ++badFractions;
    ++progressCalls;
  }
  unsigned char IsInterrupted() override {
    ++polls;
    return interruptAt_ > 0 && polls >= interruptAt_ ? 1 : 0;
  }
  void EndSubStep() override { ++endSubSteps; }
  void BeginStep(const std::string& step, const std::unordered_map<std::string, std::int64_t>& weights) override {
    steps.push_back(step);
    std::int64_t sum = 0;
    for (const auto& [name, w] : weights) sum += w;
    weightSums.push_back(sum);
  }
  void EndStep() override { ++endSteps; }

  std::vector<std::string> steps;
  std::vector<std::int64_t> weightSums;
  std::vector<std::string> subSteps;
  int progressCalls = 0, badFractions = 0, polls = 0, endSubSteps = 0, endSteps = 0;

 private:
  int interruptAt_;
};

struct CallbackReleaser {
  void operator()(RecordingCallback* c) const {
    if (c) c->Release();
  }
};
using CallbackPtr = std::unique_ptr<RecordingCallback, CallbackReleaser>;
inline CallbackPtr MakeCallback(int interruptAtPoll = 0) { return CallbackPtr(new RecordingCallback(interruptAtPoll)); }

}  // namespace VOQWatershedFixtures
