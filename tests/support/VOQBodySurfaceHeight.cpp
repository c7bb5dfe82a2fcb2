/*
 * Hands the triangles of a body one by one to the mesh height search through a callback, so the
 * mesh is never copied as a whole.
 */
#include "VOQBodySurfaceHeight.h"

#include "VOQBody.h"
#include "VOQMathPoint.h"
#include "VOQMeshHeight.h"

double VOQBodySurfaceHeight(VOQBody* body, double x, double y) {
  return VOQMeshHeight(
      static_cast<std::size_t>(body->GetNbTriangles()),
      [body](std::size_t k, VOQMeshCorner corners[3]) {
        int v[3];
        // The search counts triangles from 0 and the body from 1, so k = 0 reads triangle 1.
        body->GetTriangle(static_cast<int>(k) + 1, v);
        for (int i = 0; i < 3; ++i) {
          VOQMathPoint p;
          body->GetVertex(v[i], p);
          corners[i] = {p.GetX(), p.GetY(), p.GetZ()};
        }
      },
      x, y);
}

double VOQBodySurfaceError(VOQBody* body, const VOQMathPoint& p) {
  return VOQMeshError(p.GetZ(), VOQBodySurfaceHeight(body, p.GetX(), p.GetY()));
}
