#include "VOQSttFootprint.h"

#include <algorithm>
#include <memory>

#include "VOQCldLattice.h"
#include "VOQCldPolygon.h"
#include "VOQGreedyTinBuilder.h"
#include "VOQThreadPool.h"

bool VOQSttFootprint::Applies(const std::vector<VOQCldUniCell*>& cells) {
  bool any = false;
  for (VOQCldUniCell* cell : cells) {
    if (!cell || cell->GetNbPoints(0) == 0) continue;
    const auto* mesh = dynamic_cast<const VOQCldPolygon*>(cell);
    if (!mesh) return false;
    bool active = false;
    for (int t = 1, count = mesh->GetNbTriangles(1); t <= count && !active; ++t) active = mesh->IsTriangleActive(t);
    if (!active) return false;
    any = true;
  }
  return any;
}

bool VOQSttFootprint::ReadWholeGrid(const std::vector<VOQCldUniCell*>& cells, std::size_t samples) {
  grid_ = nullptr;
  if (cells.size() != 1 || !cells[0] || cells[0]->GetNbPoints(1) != cells[0]->GetNbPoints(0)) return false;
  const auto* mesh = dynamic_cast<const VOQCldPolygon*>(cells[0]);
  const VOQCldLattice* lattice = mesh ? mesh->Lattice() : nullptr;
  if (!lattice || !lattice->IsFullGrid() || static_cast<std::size_t>(lattice->PointCount()) != samples) return false;
  grid_ = lattice;
  gridSamples_ = samples;
  triangles_ = {};
  return true;
}

void VOQSttFootprint::Read(const std::vector<VOQCldUniCell*>& cells,
                           const std::vector<std::vector<std::int32_t>>& sampleOf, VOQThreadPool& pool) {
  if (cells.size() == 1 && sampleOf[0].size() == static_cast<std::size_t>(cells[0]->GetNbPoints(0))) {
    const std::vector<std::int32_t>& of = sampleOf[0];
    bool identity = true;
    for (std::size_t i = 0; i < of.size() && identity; ++i) identity = of[i] == static_cast<std::int32_t>(i);
    if (identity && ReadWholeGrid(cells, of.size())) return;
  }
  grid_ = nullptr;
  // Chunks of triangles on the pool, each written at its chunk's place, then closed up in
  // order (reading a cell is const).
  constexpr int kChunk = 1 << 16;
  std::size_t count = 0;
  for (VOQCldUniCell* cell : cells)
    if (const auto* mesh = dynamic_cast<const VOQCldPolygon*>(cell))
      count += static_cast<std::size_t>(mesh->GetNbTriangles(1));
  triangles_.resize(count);
  std::size_t kept = 0;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const auto* mesh = dynamic_cast<const VOQCldPolygon*>(cells[k]);
    if (!mesh) continue;
    const std::vector<std::int32_t>& of = sampleOf[k];
    const int triangles = mesh->GetNbTriangles(1);
    const auto chunks = static_cast<std::size_t>((triangles + kChunk - 1) / kChunk);
    std::vector<std::size_t> made(chunks, 0);
    const std::size_t base = kept;
    pool.For(chunks, [&](std::size_t c) {
      std::size_t out = base + c * kChunk;
      const int lo = static_cast<int>(c) * kChunk + 1, hi = std::min(triangles, lo + kChunk - 1);
      for (int t = lo; t <= hi; ++t) {
        int v[3];
        if (!mesh->IsTriangleActive(t) || FAILED(mesh->GetTriangle(t, v))) continue;
        std::array<std::uint32_t, 3>& corners = triangles_[out];
        bool all = true;
        for (std::size_t i = 0; i < 3 && all; ++i) {
          const std::int32_t s =
              v[i] >= 1 && static_cast<std::size_t>(v[i]) <= of.size() ? of[static_cast<std::size_t>(v[i] - 1)] : -1;
          all = s >= 0;
          corners[i] = static_cast<std::uint32_t>(s);
        }
        out += all;
      }
      made[c] = out - (base + c * kChunk);
    });
    for (std::size_t c = 0; c < chunks; ++c) {
      const std::size_t from = base + c * kChunk;
      if (from != kept)
        std::copy_n(triangles_.begin() + static_cast<std::ptrdiff_t>(from), made[c],
                    triangles_.begin() + static_cast<std::ptrdiff_t>(kept));
      kept += made[c];
    }
  }
  triangles_.resize(kept);
}

std::vector<std::uint8_t> VOQSttFootprint::Used(std::size_t n) const {
  // Every point of a whole grid is a corner.
  if (grid_) return std::vector<std::uint8_t>(n, 1);
  std::vector<std::uint8_t> used(n, 0);
  for (const auto& t : triangles_)
    for (const std::uint32_t s : t) used[s] = 1;
  return used;
}

void VOQSttFootprint::Renumber(const std::vector<std::int32_t>& number) {
  if (grid_) return;  // Used kept every sample
  for (auto& t : triangles_)
    for (std::uint32_t& s : t) s = static_cast<std::uint32_t>(number[s]);
}

namespace {

constexpr std::size_t kSmallFan = 16;

// The outline edges out of sample a, from its corners [c0, c1) ({to, from} each, in triangle
// order): the edges a -> b less the edges b -> a, each b once, in the order of its first
// corner.
void OutlineEdges(std::uint32_t a, const std::array<std::uint32_t, 2>* c0, const std::array<std::uint32_t, 2>* c1,
                  std::vector<std::array<std::uint32_t, 2>>& out) {
  // Mostly a sample inside the mesh: its edges out and in are the same samples.
  if (const std::size_t d = static_cast<std::size_t>(c1 - c0); d <= kSmallFan) {
    std::uint32_t to[kSmallFan], from[kSmallFan];
    for (std::size_t k = 0; k < d; ++k) {
      to[k] = c0[k][0];
      from[k] = c0[k][1];
    }
    std::sort(to, to + d);
    std::sort(from, from + d);
    if (std::equal(to, to + d, from)) return;
  }
  for (auto k = c0; k != c1; ++k) {
    const std::uint32_t b = (*k)[0];
    if (std::any_of(c0, k, [b](const auto& e) { return e[0] == b; })) continue;
    auto net = std::count_if(k, c1, [b](const auto& e) { return e[0] == b; }) -
               std::count_if(c0, c1, [b](const auto& e) { return e[1] == b; });
    for (; net > 0; --net) out.push_back({a, b});
  }
}

// Triangle t turned counter-clockwise in the plane (u, v); false for one without plan area.
bool Turned(std::array<std::uint32_t, 3>& t, std::span<const double> u, std::span<const double> v) {
  const int turn = VOQGreedyTinBuilder::Orientation(u[t[0]], v[t[0]], u[t[1]], v[t[1]], u[t[2]], v[t[2]]);
  if (turn == 0) return false;
  if (turn < 0) std::swap(t[1], t[2]);
  return true;
}

// True when every triangle of a whole grid turns the same way in the plane (u, v), none
// without plan area: the grid's consistent orientation then holds in the plane, so it has no
// fold. Its squares' triangles are (a, d, e) and (a, e, b) (a at row r and column c, b at
// column c + 1, d and e below them), or both with their last corners swapped, which turns
// every triangle alike. In bands of rows on the pool.
bool TurnAlike(const VOQCldLattice& grid, std::span<const double> u, std::span<const double> v,
               VOQThreadPool& pool) {
  const std::size_t columns = grid.Columns(), rows = grid.Rows();
  const std::size_t band = std::max<std::size_t>(1, (std::size_t{1} << 16) / columns);
  const std::size_t bands = (rows - 1 + band - 1) / band;
  // Per band: bit 0 a triangle counter-clockwise, bit 1 clockwise, bit 2 flat.
  std::vector<std::uint8_t> turns(bands, 0);
  pool.For(bands, [&](std::size_t k) {
    std::uint8_t seen = 0;
    for (std::size_t r = k * band, end = std::min(rows - 1, r + band); r < end && seen < 3; ++r)
      for (std::size_t c = 0; c + 1 < columns; ++c) {
        const std::size_t a = r * columns + c, b = a + 1, d = a + columns, e = d + 1;
        for (const int turn : {VOQGreedyTinBuilder::Orientation(u[a], v[a], u[d], v[d], u[e], v[e]),
                               VOQGreedyTinBuilder::Orientation(u[a], v[a], u[e], v[e], u[b], v[b])})
          seen |= turn > 0 ? 1 : (turn < 0 ? 2 : 4);
      }
    turns[k] = seen;
  });
  std::uint8_t all = 0;
  for (const std::uint8_t t : turns) all |= t;
  return all == 1 || all == 2;
}

}  // namespace

std::vector<std::array<std::uint32_t, 2>> VOQSttFootprint::Outline(std::span<const double> u, std::span<const double> v,
                                                                   VOQThreadPool& pool) {
  constexpr std::size_t kChunk = 1 << 16;
  const std::size_t n = u.size();
  const std::size_t chunks = (n + kChunk - 1) / kChunk;
  std::vector<std::vector<std::array<std::uint32_t, 2>>> part(chunks);
  const auto joined = [&part] {
    std::vector<std::array<std::uint32_t, 2>> outline;
    for (const auto& p : part) outline.insert(outline.end(), p.begin(), p.end());
    return outline;
  };
  if (grid_) {
    const VOQCldLattice& grid = *grid_;
    grid_ = nullptr;
    const std::size_t columns = grid.Columns(), rows = grid.Rows();
    // The triangles around sample a, ascending: those of the squares at its north-west,
    // north-east, south-west and south-east, two a square, each kept when it has the sample.
    const auto fan = [&](std::size_t a, std::vector<std::array<std::uint32_t, 2>>& out) {
      const std::size_t squares = columns - 1;
      std::array<std::uint32_t, 2> corners[8];
      std::size_t d = 0;
      const std::size_t r = a / columns, col = a % columns;
      for (std::size_t dr = 0; dr < 2; ++dr)
        for (std::size_t dc = 0; dc < 2; ++dc) {
          if (r + dr < 1 || r + dr > rows - 1 || col + dc < 1 || col + dc > squares) continue;
          const std::size_t square = (r + dr - 1) * squares + (col + dc - 1);
          for (int t = static_cast<int>(2 * square) + 1; t <= static_cast<int>(2 * square) + 2; ++t) {
            const std::array<int, 3> corner = grid.Triangle(t);
            std::array<std::uint32_t, 3> turned{};
            for (std::size_t i = 0; i < 3; ++i) turned[i] = static_cast<std::uint32_t>(corner[i] - 1);
            if (turned[0] != a && turned[1] != a && turned[2] != a) continue;
            if (!Turned(turned, u, v)) continue;
            const std::size_t k = turned[0] == a ? 0 : (turned[1] == a ? 1 : 2);
            corners[d++] = {turned[(k + 1) % 3], turned[(k + 2) % 3]};
          }
        }
      OutlineEdges(static_cast<std::uint32_t>(a), corners, corners + d, out);
    };
    if (TurnAlike(grid, u, v, pool)) {
      // No fold: every edge inside the grid is crossed once each way and cancels, so the
      // outline is that of the samples on the grid's border, in sample order.
      std::vector<std::array<std::uint32_t, 2>> outline;
      outline.reserve(2 * (rows + columns));
      for (std::size_t a = 0; a < columns; ++a) fan(a, outline);
      for (std::size_t r = 1; r + 1 < rows; ++r) {
        fan(r * columns, outline);
        fan(r * columns + columns - 1, outline);
      }
      for (std::size_t a = (rows - 1) * columns; a < rows * columns; ++a) fan(a, outline);
      return outline;
    }
    pool.For(chunks, [&](std::size_t c) {
      for (std::size_t a = c * kChunk, hi = std::min(n, a + kChunk); a < hi; ++a) fan(a, part[c]);
    });
    return joined();
  }
  // Each triangle turned counter-clockwise; one without plan area has no edge.
  const std::size_t triangles = triangles_.size();
  pool.For((triangles + kChunk - 1) / kChunk, [&](std::size_t c) {
    for (std::size_t k = c * kChunk, hi = std::min(triangles, k + kChunk); k < hi; ++k) {
      auto& t = triangles_[k];
      if (!Turned(t, u, v)) t[1] = t[2] = t[0];
    }
  });
  // The corners of the triangles grouped by sample (a counting sort), each as the sample after
  // it and the one before it: the edges out of the sample and into it, side by side.
  std::vector<std::uint32_t> start(n + 1, 0);
  for (const auto& t : triangles_)
    if (t[0] != t[1])
      for (const std::uint32_t s : t) ++start[s + 1];
  for (std::size_t s = 0; s < n; ++s) start[s + 1] += start[s];
  // {to, from}; each written once, so not cleared first.
  const std::unique_ptr<std::array<std::uint32_t, 2>[]> corner(new std::array<std::uint32_t, 2>[start[n]]);
  {
    std::vector<std::uint32_t> at(start.begin(), start.end() - 1);
    for (const auto& t : triangles_) {
      if (t[0] == t[1]) continue;
      corner[at[t[0]]++] = {t[1], t[2]};
      corner[at[t[1]]++] = {t[2], t[0]};
      corner[at[t[2]]++] = {t[0], t[1]};
    }
  }
  triangles_ = {};
  // Per chunk of samples, joined in order.
  pool.For(chunks, [&](std::size_t c) {
    for (std::size_t a = c * kChunk, hi = std::min(n, a + kChunk); a < hi; ++a)
      OutlineEdges(static_cast<std::uint32_t>(a), corner.get() + start[a], corner.get() + start[a + 1], part[c]);
  });
  return joined();
}
