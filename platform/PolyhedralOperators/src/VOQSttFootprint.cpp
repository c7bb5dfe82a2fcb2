#include "VOQSttFootprint.h"

#include <algorithm>

#include "VOQCldPolygon.h"
#include "VOQGreedyTinBuilder.h"

bool VOQSttFootprint::Applies(const std::vector<VOQCldUniCell*>& cells) {
  bool any = false;
  for (VOQCldUniCell* cell : cells) {
    if (!cell || cell->GetNbPoints(0) == 0) continue;
    const auto* mesh = dynamic_cast<const VOQCldPolygon*>(cell);
    if (!mesh || mesh->GetNbTriangles(0) == 0) return false;
    any = true;
  }
  return any;
}

void VOQSttFootprint::Read(const std::vector<VOQCldUniCell*>& cells,
                           const std::vector<std::vector<std::int32_t>>& sampleOf) {
  triangles_.clear();
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const auto* mesh = dynamic_cast<const VOQCldPolygon*>(cells[k]);
    if (!mesh) continue;
    const std::vector<std::int32_t>& of = sampleOf[k];
    const int count = mesh->GetNbTriangles(1);
    for (int t = 1; t <= count; ++t) {
      int v[3];
      if (!mesh->IsTriangleActive(t) || FAILED(mesh->GetTriangle(t, v))) continue;
      std::array<std::uint32_t, 3> corners;
      bool kept = true;
      for (int i = 0; i < 3 && kept; ++i) {
        const std::int32_t s = v[i] >= 1 && static_cast<std::size_t>(v[i]) <= of.size() ? of[static_cast<std::size_t>(v[i] - 1)] : -1;
        kept = s >= 0;
        corners[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(s);
      }
      if (kept) triangles_.push_back(corners);
    }
  }
}

std::vector<std::uint8_t> VOQSttFootprint::Used(std::size_t n) const {
  std::vector<std::uint8_t> used(n, 0);
  for (const auto& t : triangles_)
    for (const std::uint32_t s : t) used[s] = 1;
  return used;
}

void VOQSttFootprint::Renumber(const std::vector<std::int32_t>& number) {
  for (auto& t : triangles_)
    for (std::uint32_t& s : t) s = static_cast<std::uint32_t>(number[s]);
}

std::vector<std::array<std::uint32_t, 2>> VOQSttFootprint::Outline(std::span<const double> u,
                                                                   std::span<const double> v) {
  // The counter-clockwise edges of every triangle, grouped by their first sample (a counting
  // sort), so that an edge's opposite is looked for among the few edges of its end.
  const std::size_t n = u.size();
  std::vector<std::uint32_t> start(n + 1, 0);
  for (auto& t : triangles_) {
    const int turn = VOQGreedyTinBuilder::Orientation(u[t[0]], v[t[0]], u[t[1]], v[t[1]], u[t[2]], v[t[2]]);
    if (turn == 0) {
      t[0] = t[1] = t[2];  // no plan area: no edge
      continue;
    }
    if (turn < 0) std::swap(t[1], t[2]);
    for (const std::uint32_t s : t) ++start[s + 1];
  }
  for (std::size_t s = 0; s < n; ++s) start[s + 1] += start[s];
  std::vector<std::uint32_t> to(start[n]);
  {
    std::vector<std::uint32_t> at(start.begin(), start.end() - 1);
    for (const auto& t : triangles_) {
      if (t[0] == t[1]) continue;
      for (int i = 0; i < 3; ++i) to[at[t[static_cast<std::size_t>(i)]]++] = t[i == 2 ? 0 : static_cast<std::size_t>(i) + 1];
    }
  }
  triangles_ = {};
  const auto edges = [&](std::uint32_t a, std::uint32_t b) {
    return static_cast<int>(std::count(to.begin() + start[a], to.begin() + start[a + 1], b));
  };
  std::vector<std::array<std::uint32_t, 2>> outline;
  for (std::uint32_t a = 0; a < n; ++a)
    for (std::uint32_t k = start[a]; k < start[a + 1]; ++k) {
      const std::uint32_t b = to[k];
      // Each pair once, at its first edge from a.
      if (std::find(to.begin() + start[a], to.begin() + k, b) != to.begin() + k) continue;
      for (int c = edges(a, b) - edges(b, a); c > 0; --c) outline.push_back({a, b});
    }
  return outline;
}
