#include "VOQBodySurfaceHeight.h"

#include <limits>

#include "VOQBody.h"
#include "VOQMathPoint.h"

double VOQBodySurfaceHeight(VOQBody* body, double x, double y) {
  for (int t = 1; t <= body->GetNbTriangles(); ++t) {
    int v[3];
    body->GetTriangle(t, v);
    VOQMathPoint a, b, c;
    body->GetVertex(v[0], a);
    body->GetVertex(v[1], b);
    body->GetVertex(v[2], c);
    const double d = (b.GetX() - a.GetX()) * (c.GetY() - a.GetY()) - (c.GetX() - a.GetX()) * (b.GetY() - a.GetY());
    if (d == 0.0) continue;
    const double l1 = ((x - a.GetX()) * (c.GetY() - a.GetY()) - (c.GetX() - a.GetX()) * (y - a.GetY())) / d;
    const double l2 = ((b.GetX() - a.GetX()) * (y - a.GetY()) - (x - a.GetX()) * (b.GetY() - a.GetY())) / d;
    const double eps = 1e-9;
    if (l1 < -eps || l2 < -eps || l1 + l2 > 1 + eps) continue;
    return a.GetZ() + l1 * (b.GetZ() - a.GetZ()) + l2 * (c.GetZ() - a.GetZ());
  }
  return std::numeric_limits<double>::quiet_NaN();
}
