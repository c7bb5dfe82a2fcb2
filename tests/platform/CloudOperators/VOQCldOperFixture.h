#pragma once
// A factory with cloud bodies, meshes, scans and curves built in a few lines, and the mesh
// checks shared by the tests of the cloud operators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "VOQBody.h"
#include "VOQGeoFactoryProtected.h"

class VOQCldOperFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    ASSERT_TRUE(factory_);
  }

  VOQCldBody* Body() { return factory_->CreateCldBody(); }

  // The 100 mm square at height z as two triangles 1-2-3 and 1-3-4 (diagonal 1-3), listed in
  // a new body: 1 (0,0) 2 (100,0) 3 (100,100) 4 (0,100).
  VOQCldPolygon* Square(VOQCldBody* body, double z = 0.0) {
    VOQCldPolygon* polygon = factory_->CreateCldPolygon(body);
    for (const VOQMathPoint& p : {VOQMathPoint(0, 0, z), VOQMathPoint(100, 0, z), VOQMathPoint(100, 100, z),
                                  VOQMathPoint(0, 100, z)})
      polygon->AddVertex(p);
    polygon->AddTriangle(1, 2, 3);
    polygon->AddTriangle(1, 3, 4);
    polygon->Complete();
    body->AddCell(polygon);
    body->Complete();
    return polygon;
  }

  // A polyline through the points, listed in `body`.
  VOQCldScan* Scan(VOQCldBody* body, std::initializer_list<VOQMathPoint> points) {
    VOQCldScan* scan = factory_->CreateCldScan(body);
    for (const VOQMathPoint& p : points) scan->AddPoint(p);
    scan->Complete();
    body->AddCell(scan);
    return scan;
  }

  VOQCldCloud* Cloud(VOQCldBody* body, const std::vector<VOQMathPoint>& points) {
    VOQCldCloud* cloud = factory_->CreateCldCloud(body);
    for (const VOQMathPoint& p : points) cloud->AddPoint(p);
    cloud->Complete();
    body->AddCell(cloud);
    return cloud;
  }

  // A topological body with one polyline through the points; `close` repeats the first
  // vertex at the end.
  VOQBody* Curve(const std::vector<VOQMathPoint>& points, bool close = true) {
    VOQBody* body = VOQBody::Create(factory_);
    std::vector<int> vertices;
    for (const VOQMathPoint& p : points) vertices.push_back(body->AddVertex(p));
    if (close) vertices.push_back(vertices.front());
    body->AddWire(vertices);
    return body;
  }

  VOQGeoFactoryProtected_var factory_;
};

namespace voqcldtest {

// Sum of the signed plan areas of the active triangles.
inline double PlanArea(const VOQCldPolygon* polygon) {
  double area = 0.0;
  for (int t = 1; t <= polygon->GetNbTriangles(1); ++t) {
    if (!polygon->IsTriangleActive(t)) continue;
    int c[3];
    polygon->GetTriangle(t, c);
    VOQMathPoint a, b, d;
    polygon->GetPoint(c[0], a);
    polygon->GetPoint(c[1], b);
    polygon->GetPoint(c[2], d);
    area += 0.5 * ((b.GetX() - a.GetX()) * (d.GetY() - a.GetY()) - (b.GetY() - a.GetY()) * (d.GetX() - a.GetX()));
  }
  return area;
}

inline bool HasEdge(const VOQCldPolygon* polygon, int a, int b) {
  for (int t = 1; t <= polygon->GetNbTriangles(1); ++t) {
    if (!polygon->IsTriangleActive(t)) continue;
    int c[3];
    polygon->GetTriangle(t, c);
    for (int k = 0; k < 3; ++k)
      if ((c[k] == a && c[(k + 1) % 3] == b) || (c[k] == b && c[(k + 1) % 3] == a)) return true;
  }
  return false;
}

// The segment from `from` to `to` (3-D) must run along the mesh, from one end to the other:
// the vertices on it in plan, in order along it, start at `from` and end at `to`, carry the
// line's z, and consecutive ones are joined by a mesh edge.
inline void ExpectChainAlong(const VOQCldPolygon* polygon, const VOQMathPoint& from, const VOQMathPoint& to,
                             const std::string& what) {
  const double dx = to.GetX() - from.GetX(), dy = to.GetY() - from.GetY(), len = std::hypot(dx, dy);
  std::vector<std::pair<double, int>> on;
  for (int v = 1; v <= polygon->GetNbPoints(0); ++v) {
    if (!polygon->IsVertexUsed(v)) continue;
    VOQMathPoint p;
    polygon->GetPoint(v, p);
    const double s = ((p.GetX() - from.GetX()) * dx + (p.GetY() - from.GetY()) * dy) / (len * len);
    const double off = ((p.GetX() - from.GetX()) * dy - (p.GetY() - from.GetY()) * dx) / len;
    if (std::fabs(off) > 1e-9 || s < -1e-12 || s > 1 + 1e-12) continue;
    on.push_back({s, v});
    EXPECT_NEAR(p.GetZ(), from.GetZ() + s * (to.GetZ() - from.GetZ()), 1e-9) << what << ": z of vertex " << v;
  }
  std::sort(on.begin(), on.end());
  ASSERT_GE(on.size(), 2u) << what;
  EXPECT_NEAR(on.front().first, 0.0, 1e-12) << what << ": the line's start is no vertex";
  EXPECT_NEAR(on.back().first, 1.0, 1e-12) << what << ": the line's end is no vertex";
  for (std::size_t k = 1; k < on.size(); ++k)
    EXPECT_TRUE(HasEdge(polygon, on[k - 1].second, on[k].second))
        << what << ": no mesh edge " << on[k - 1].second << "-" << on[k].second;
}

}  // namespace voqcldtest
