// The zone classifier answers, for every point, the first zone that PointInBody says holds
// it (inside or on the boundary): a table of zone layouts, each probed on a lattice that puts
// points on edges, on vertices, at the caps' heights and within the boundary's resolution,
// against the zone-by-zone answers of PointInBody.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "VOQBody.h"
#include "VOQCivilTopoServices.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQSttZoneClassifier.h"

namespace {

using Polygon = std::vector<std::array<double, 2>>;

// A vertical prism over a star-shaped counter-clockwise polygon, from z0 to z1: caps fanned
// from a centre vertex of each, walls of two triangles per edge, turned outward.
VOQBody* Extrude(VOQGeoFactory* factory, const Polygon& p, double z0, double z1, std::array<double, 2> centre) {
  VOQBody* body = VOQBody::Create(factory);
  const int n = static_cast<int>(p.size());
  for (double z : {z0, z1}) {
    for (const auto& q : p) body->AddVertex({q[0], q[1], z});
    body->AddVertex({centre[0], centre[1], z});
  }
  const auto bottom = [](int k) { return k + 1; };
  const auto top = [n](int k) { return n + 1 + k + 1; };
  std::vector<int> shell;
  for (int k = 0; k < n; ++k) {
    const int next = (k + 1) % n;
    shell.push_back(body->AddTriangle(top(n), top(k), top(next)));
    shell.push_back(body->AddTriangle(bottom(n), bottom(next), bottom(k)));
    shell.push_back(body->AddTriangle(bottom(k), bottom(next), top(next)));
    shell.push_back(body->AddTriangle(bottom(k), top(next), top(k)));
  }
  body->AddShell(shell);
  return body;
}

VOQBody* Square(VOQGeoFactory* factory, double x, double y, double side, double z0 = -100.0, double z1 = 100.0) {
  return Extrude(factory, {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}, z0, z1,
                 {x + side / 2, y + side / 2});
}

// A box turned about the vertical by a quarter of a right angle and tilted: no prism.
VOQBody* TiltedBox(VOQGeoFactory* factory, double cx, double cy, double half) {
  VOQBody* body = VOQBody::Create(factory);
  const double a = 0.3, b = 0.2;
  for (int c = 0; c < 8; ++c) {
    const double x = (c & 1 ? half : -half), y = (c & 2 ? half : -half), z = (c & 4 ? half : -half);
    const double x1 = x * std::cos(a) - y * std::sin(a), y1 = x * std::sin(a) + y * std::cos(a);
    const double y2 = y1 * std::cos(b) - z * std::sin(b), z2 = y1 * std::sin(b) + z * std::cos(b);
    body->AddVertex({cx + x1, cy + y2, z2});
  }
  const int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                            {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  std::vector<int> shell;
  for (const auto& f : faces) shell.push_back(body->AddTriangle(f[0] + 1, f[1] + 1, f[2] + 1));
  body->AddShell(shell);
  return body;
}

// The answer the classifier must give: zone by zone, PointInBody.
int Reference(const std::vector<VOQBody*>& zones, double x, double y, double z) {
  for (std::size_t k = 0; k < zones.size(); ++k) {
    if (!zones[k]) continue;
    const int where = VOQCivilTopoServices::PointInBody(nullptr, nullptr, VOQMathPoint(x, y, z), zones[k]);
    if (where == VOQCivilTopoServices::PointInBodyInside || where == VOQCivilTopoServices::PointInBodyBoundary)
      return static_cast<int>(k);
  }
  return -1;
}

TEST(SttZoneClassifier, AnswersAsPointInBodyOnEdgesVerticesCapsAndWithinTheResolution) {
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQGeoFactoryProtected::CreateFactory());
  struct Layout {
    const char* why;
    std::function<std::vector<VOQBody*>()> zones;
    double lo, hi, step;  // probe lattice over x and y
    std::size_t prisms;
  };
  const auto star = [&](int n, double cx, double cy, double r) {
    Polygon p;
    for (int k = 0; k < n; ++k) {
      const double t = 2 * M_PI * k / n;
      const double radius = r * (1.0 + 0.2 * std::sin(7 * t));
      p.push_back({cx + radius * std::cos(t), cy + radius * std::sin(t)});
    }
    return Extrude(factory.get(), p, -100.0, 100.0, {cx, cy});
  };
  const std::vector<Layout> layouts = {
      {"a 6 x 6 lattice of squares that share edges and corners",
       [&] {
         std::vector<VOQBody*> z;
         for (int i = 0; i < 6; ++i)
           for (int j = 0; j < 6; ++j) z.push_back(Square(factory.get(), 1000.0 * i, 1000.0 * j, 1000.0));
         return z;
       },
       -500.0, 6500.0, 250.0, 36},
      {"one zone of 4000 vertices", [&] { return std::vector<VOQBody*>{star(4000, 5000, 5000, 4000)}; }, 0.0, 10000.0,
       197.0, 1},
      {"overlapping zones and a zone inside another: the first in order wins",
       [&] {
         return std::vector<VOQBody*>{Square(factory.get(), 2000, 2000, 1000), Square(factory.get(), 0, 0, 4000),
                                      Square(factory.get(), 1000, 1000, 2000)};
       },
       -500.0, 4500.0, 125.0, 3},
      {"a tilted box, no prism, beside a square",
       [&] { return std::vector<VOQBody*>{TiltedBox(factory.get(), 0, 0, 500), Square(factory.get(), 1000, -500, 1000)}; },
       -1000.0, 2500.0, 125.0, 1},
      {"a missing zone and an open body hold nothing",
       [&] {
         VOQBody* open = VOQBody::Create(factory.get());
         open->AddVertex({0, 0, 0});
         open->AddVertex({1000, 0, 0});
         open->AddVertex({0, 1000, 0});
         open->AddShell({open->AddTriangle(1, 2, 3)});
         return std::vector<VOQBody*>{nullptr, open, Square(factory.get(), 0, 0, 1000)};
       },
       -250.0, 1250.0, 250.0, 1},
      {"large coordinates, as in a projected CRS in millimetres",
       [&] {
         return std::vector<VOQBody*>{Square(factory.get(), 5.0e8, 5.0e9, 3.3e5, 1.0e5, 9.0e5),
                                      star(300, 5.0e8 + 6.0e5, 5.0e9 + 1.5e5, 1.2e5)};
       },
       0.0, 0.0, 0.0, 2},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.why);
    const std::vector<VOQBody*> zones = layout.zones();
    const VOQSttZoneClassifier classifier(zones);
    EXPECT_EQ(classifier.GetNbPrisms(), layout.prisms);
    // Probes: the lattice at several heights, and every zone vertex with points just off it
    // (within the resolution, and beyond it) along x, y and z.
    std::vector<std::array<double, 3>> probes;
    if (layout.step > 0)
      for (double x = layout.lo; x <= layout.hi; x += layout.step)
        for (double y = layout.lo; y <= layout.hi; y += layout.step)
          for (double z : {0.0, 100.0, 100.0 + 1e-7, 250.0})
            probes.push_back({x, y, z});
    for (VOQBody* body : zones) {
      if (!body) continue;
      VOQMathBox box;
      for (int v = 1; v <= body->GetNbVertices(); ++v) {
        VOQMathPoint p;
        body->GetVertex(v, p);
        box.AddInside(p);
      }
      const double resolution = std::max(1e-9, 1e-9 * box.GetLow().DistanceTo(box.GetHigh()));
      const int stride = std::max(1, body->GetNbVertices() / 200);
      for (int v = 1; v <= body->GetNbVertices(); v += stride) {
        VOQMathPoint p;
        body->GetVertex(v, p);
        for (double d : {0.0, 0.5 * resolution, -0.5 * resolution, 3.0 * resolution, -3.0 * resolution}) {
          probes.push_back({p.GetX() + d, p.GetY(), p.GetZ()});
          probes.push_back({p.GetX(), p.GetY() + d, p.GetZ()});
          probes.push_back({p.GetX(), p.GetY(), p.GetZ() + d});
        }
      }
    }
    int wrong = 0;
    for (const auto& q : probes) {
      const int expected = Reference(zones, q[0], q[1], q[2]);
      const int got = classifier.Classify(q[0], q[1], q[2]);
      if (got != expected && ++wrong <= 5)
        ADD_FAILURE() << "(" << q[0] << ", " << q[1] << ", " << q[2] << "): " << got << " instead of " << expected;
    }
    EXPECT_EQ(wrong, 0) << "of " << probes.size() << " probes";
    for (VOQBody* body : zones)
      if (body) factory->Remove(body, 1);
  }
}

}  // namespace
