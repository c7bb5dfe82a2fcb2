/*
 * Converts the mesh triangles of registered faces into point, normal and triangle iterators for
 * display. Faces are registered with AddFace, converted by Run, and read with GetFace, which
 * refuses a face that Run has not yet handled. Each entry holds a reference to its face and owns
 * its iterators, so the pointers handed out are borrowed from the tessellator. The existing
 * triangles are taken as they are, and the strip, fan and polygon iterators are built empty.
 */
#include "VOQZEKCellTessellator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "VOQBody.h"
#include "VOQFace.h"
#include "VOQMathVector.h"

VOQZEKCellTessellator::VOQZEKCellTessellator(double sag, double angle) : sag_(sag), angle_(angle) {}

// Gives back the one reference AddFace took for each entry.
VOQZEKCellTessellator::~VOQZEKCellTessellator() {
  for (Tessellation& t : faces_) t.face->Release();
}

// A face already registered returns S_FALSE and takes no second reference, which keeps the
// destructor's releases balanced.
HRESULT VOQZEKCellTessellator::AddFace(VOQFace* face) {
  if (!face) return E_INVALIDARG;
  for (const Tessellation& t : faces_)
    if (t.face == face) return S_FALSE;
  face->AddRef();
  faces_.emplace_back();
  faces_.back().face = face;
  return S_OK;
}

HRESULT VOQZEKCellTessellator::Run() {
  // Run can be called again after more faces are added: finished entries keep their iterators, so
  // pointers already handed out are not replaced.
  for (Tessellation& t : faces_)
    if (!t.done) {
      Tessellate(t);
      t.done = true;
    }
  return S_OK;
}

void VOQZEKCellTessellator::Tessellate(Tessellation& t) const {
  std::vector<float> xyz, normals;
  std::vector<unsigned char> hasNormal;
  std::vector<std::vector<int>> triangles;
  unsigned char planar = 0;
  const VOQShell* shell = t.face->GetShell();
  const VOQBody* body = t.face->GetBody();
  // A face without a shell or body still gets iterators, all of them empty, and counts as done.
  if (shell && body) {
    // Body vertex -> point number, in the order the triangles first use the vertices.
    std::unordered_map<int, int> number;
    std::vector<VOQMathPoint> points;
    std::vector<VOQMathVector> sums;
    VOQMathVector faceNormal;
    triangles.reserve(shell->GetTriangles().size());
    for (int tri : shell->GetTriangles()) {
      int v[3];
      if (body->GetTriangle(tri, v) != S_OK) continue;
      std::vector<int> element(3);
      VOQMathPoint p[3];
      for (int k = 0; k < 3; ++k) {
        // The current point count is the number a new vertex would get; a known vertex keeps its
        // own. Triangles (7, 3, 9) and (9, 3, 4) become (0, 1, 2) and (2, 1, 3), so neighbours
        // share points and their normals blend.
        auto [it, added] = number.try_emplace(v[k], static_cast<int>(points.size()));
        if (added) {
          VOQMathPoint q;
          body->GetVertex(v[k], q);
          points.push_back(q);
          sums.emplace_back();
        }
        element[static_cast<std::size_t>(k)] = it->second;
        p[k] = points[static_cast<std::size_t>(it->second)];
      }
      // Twice the triangle's area along its normal: the weight of its normal in the sums.
      const VOQMathVector n = (p[1] - p[0]).Cross(p[2] - p[0]);
      // The cross product is added without normalizing, so large triangles weigh more than slivers
      // in the vertex normal.
      for (int k : element) sums[static_cast<std::size_t>(k)] = sums[static_cast<std::size_t>(k)] + n;
      faceNormal = faceNormal + n;
      triangles.push_back(std::move(element));
    }
    xyz.reserve(3 * points.size());
    normals.assign(3 * points.size(), 0.0f);
    hasNormal.assign(points.size(), 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
      xyz.insert(xyz.end(), {static_cast<float>(points[i].GetX()), static_cast<float>(points[i].GetY()),
                             static_cast<float>(points[i].GetZ())});
      VOQMathVector n = sums[i];
      // Where the sum has no usable direction, for example when opposite normals cancel, the
      // normal stays (0, 0, 0) and the flag 0 tells the reader to ignore it.
      if (n.IsFinite() && n.Normalize() == S_OK) {
        normals[3 * i] = static_cast<float>(n.GetX());
        normals[3 * i + 1] = static_cast<float>(n.GetY());
        normals[3 * i + 2] = static_cast<float>(n.GetZ());
        hasNormal[i] = 1;
      }
    }
    if (!points.empty() && faceNormal.IsFinite() && faceNormal.Normalize() == S_OK) {
      // Planar means that every point is within sag_ of the plane through the first point, along
      // the area-weighted face normal. With a sag of 0.1, one point 0.2 away is enough to give 0.
      // The double coordinates are used, before their narrowing to float.
      planar = std::all_of(points.begin(), points.end(), [&](const VOQMathPoint& q) {
        return std::fabs((q - points.front()).Dot(faceNormal)) <= sag_;
      });
    }
  }
  t.planar = planar;
  t.points = std::make_unique<VOQZEKTessPointIter>(std::move(xyz), std::move(normals), std::move(hasNormal));
  t.strips = std::make_unique<VOQZEKTessStripeIter>(std::vector<std::vector<int>>{});
  t.fans = std::make_unique<VOQZEKTessFanIter>(std::vector<std::vector<int>>{});
  t.polygons = std::make_unique<VOQZEKTessPolyIter>(std::vector<std::vector<int>>{});
  t.triangles = std::make_unique<VOQZEKTessTrianIter>(std::move(triangles));
}

HRESULT VOQZEKCellTessellator::GetFace(VOQFace* face, unsigned char& planar, VOQZEKTessPointIter*& points,
                                       VOQZEKTessStripeIter*& strips, VOQZEKTessFanIter*& fans,
                                       VOQZEKTessPolyIter*& polygons, VOQZEKTessTrianIter*& triangles,
                                       short& orientation) {
  auto it = std::find_if(faces_.begin(), faces_.end(), [&](const Tessellation& t) { return t.face == face; });
  // On failure none of the output arguments is written.
  if (!face || it == faces_.end() || !it->done) return E_INVALIDARG;
  planar = it->planar;
  points = it->points.get();
  strips = it->strips.get();
  fans = it->fans.get();
  polygons = it->polygons.get();
  triangles = it->triangles.get();
  orientation = -1;
  return S_OK;
}
