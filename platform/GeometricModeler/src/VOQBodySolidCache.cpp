/*
 * Caches on a body the solid query built from one mesh of its closed shells, so that repeated
 * point tests do not rebuild it. Of finds or attaches the cache, GetQuery builds the query on
 * first demand through ClosedShellMesh, and a topology change empties it for the next demand. The
 * outcome is remembered even when no query could be made.
 */
#include "VOQBodySolidCache.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "VOQBody.h"
#include "VOQMeshSolidQuery.h"

VOQZEKAttrId VOQBodySolidCache::_UAID;

namespace {
VOQZEKAttributeDef* g_solidCacheDef = nullptr;
short g_solidCacheRegistered = 0;
VOQZEKAttribute* MakeSolidCache() { return new VOQBodySolidCache(); }
}  // namespace

short VOQBodySolidCache::VOQZEKAttrIdSecureInit() {
  if (!g_solidCacheRegistered) {
    if (!VOQZEKAttribute::VOQZEKAttrIdSecureInit()) return 0;
    g_solidCacheRegistered = _UAID.SecureInit("VOQBodySolidCache", "VOQBodySolidCacheId", &VOQZEKAttribute::_UAID, 0,
                                              &MakeSolidCache, 0, g_solidCacheDef);
  }
  return g_solidCacheRegistered;
}

VOQZEKAttributeDef* VOQBodySolidCache::GetAttributeDef() const {
  VOQZEKAttrIdSecureInit();
  return g_solidCacheDef;
}

VOQBodySolidCache::VOQBodySolidCache() = default;
VOQBodySolidCache::~VOQBodySolidCache() = default;

VOQBodySolidCache* VOQBodySolidCache::Of(VOQBody* body) {
  if (!body || !VOQZEKAttrIdSecureInit()) return nullptr;
  if (auto* found = dynamic_cast<VOQBodySolidCache*>(body->GetAttribute(&_UAID))) return found;
  auto* made = dynamic_cast<VOQBodySolidCache*>(CreateAttribute(&_UAID));
  if (!made) return nullptr;
  if (!body->PutAttribute(made)) {
    made->Release();
    return nullptr;
  }
  return made;
}

void VOQBodySolidCache::InvalidateExtendedCachesOnTopology() {
  // Destroys the query, so a pointer got earlier from GetQuery must not be used after a topology
  // change.
  query_.reset();
  built_ = false;
}

const VOQMeshSolidQuery* VOQBodySolidCache::GetQuery(double& tolerance) {
  tolerance = tolerance_;
  if (built_) return query_.get();
  auto* body = dynamic_cast<VOQBody*>(GetObject());
  if (!body) return nullptr;
  // Set before the attempt, so a body without a usable mesh answers null at once until the next
  // invalidation instead of being meshed again.
  built_ = true;
  query_.reset();
  tolerance_ = 1e-9;

  VOQTriangleSoup soup;
  if (!ClosedShellMesh(body, soup, tolerance_)) return nullptr;
  tolerance = tolerance_;
  try {
    query_ = std::make_unique<VOQMeshSolidQuery>(soup);
  } catch (const std::invalid_argument&) {
    query_.reset();
  }
  return query_.get();
}

bool VOQBodySolidCache::ClosedShellMesh(VOQBody* body, VOQTriangleSoup& soup, double& resolution) {
  soup = VOQTriangleSoup();
  resolution = 1e-9;
  if (!body) return false;
  // One mesh of every closed shell, on the vertices they use: a point in a lump's void is
  // enclosed twice, an even number of times, so it counts as outside.
  std::vector<int> number(static_cast<std::size_t>(body->GetNbVertices()) + 1, -1);
  VOQMathBox box;
  for (const VOQShell* shell : body->GetClosedShells()) {
    for (int t : shell->GetTriangles()) {
      int v[3];
      body->GetTriangle(t, v);
      std::array<int, 3> corners;
      for (int k = 0; k < 3; ++k) {
        // Body vertices count from 1 and soup vertices from 0, so -1 marks a vertex not yet
        // copied; later triangles reuse the stored index and stay connected.
        int& n = number[static_cast<std::size_t>(v[k])];
        if (n < 0) {
          VOQMathPoint p;
          body->GetVertex(v[k], p);
          if (!p.IsFinite()) {
            // One non-finite vertex refuses the whole mesh, and the soup is emptied so that no
            // partial one gets out.
            soup = VOQTriangleSoup();
            return false;
          }
          n = static_cast<int>(soup.vertices.size());
          soup.vertices.push_back({p.GetX(), p.GetY(), p.GetZ()});
          box.AddInside(p);
        }
        corners[static_cast<std::size_t>(k)] = n;
      }
      soup.triangles.push_back(corners);
    }
  }
  if (soup.triangles.empty()) return false;
  // The resolution grows with the box diagonal above a floor: a diagonal of 1000 gives 1e-6, one
  // of 0.5 gives 1e-9.
  resolution = std::max(1e-9, 1e-9 * box.GetLow().DistanceTo(box.GetHigh()));
  return true;
}
