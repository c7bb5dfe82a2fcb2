#include "VOQCldImportKVEXEngine.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <numeric>
#include <stdexcept>
#include <utility>
#include <vector>

#include "VOQCldConfigurations.h"
#include "VOQCldLattice.h"
#include "VOQFaultPoints.h"
#include "VOQPlanDelaunay.h"
#include "VOQTerrainFileFormat.h"
#include "VOQTerrainFileHeader.h"
#include "VOQThreadPool.h"

namespace {

void Put(VOQListValVOQUnicodeString& keys, VOQListValVOQUnicodeString& values, const char* key,
         const std::string& value) {
  keys.Append(VOQUnicodeString(key));
  values.Append(VOQUnicodeString(value));
}

void PutHeader(const VOQTerrainFileHeader& header, VOQListValVOQUnicodeString& keys,
               VOQListValVOQUnicodeString& values) {
  Put(keys, values, "NumberOfColumns", std::to_string(header.columns));
  Put(keys, values, "NumberOfRows", std::to_string(header.rows));
  if (!header.crsIdentifier.empty()) Put(keys, values, "CRSIdentifierGeoTIFF", header.crsIdentifier);
  if (!header.horizontalUnit.empty()) Put(keys, values, "HorizontalUnit", header.horizontalUnit);
  if (!header.verticalUnit.empty()) Put(keys, values, "VerticalUnit", header.verticalUnit);
}

// The header entries of an inserted file, from what its read gave.
void PutSamples(VOQTerrainFileFormat::Kind kind, const std::string& path, const VOQTerrainSamples& samples,
                std::size_t count, VOQListValVOQUnicodeString& keys, VOQListValVOQUnicodeString& values) {
  if (kind == VOQTerrainFileFormat::kGeoTIFF) {
    VOQTerrainFileHeader header;
    std::string why;
    if (VOQTerrainFileHeader::Read(kind, path, false, header, why)) PutHeader(header, keys, values);
  } else if (kind == VOQTerrainFileFormat::kSRTM) {
    // The tile reader has checked that the file holds n × n 16-bit samples.
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
      const auto n = static_cast<long long>(std::llround(std::sqrt(static_cast<double>(info.st_size) / 2.0)));
      Put(keys, values, "NumberOfColumns", std::to_string(n));
      Put(keys, values, "NumberOfRows", std::to_string(n));
    }
    Put(keys, values, "TileLatitude", VOQFormatC("%g", samples.cornerLatitude));
    Put(keys, values, "TileLongitude", VOQFormatC("%g", samples.cornerLongitude));
    if (!samples.horizontalUnit.empty()) Put(keys, values, "HorizontalUnit", samples.horizontalUnit);
    if (!samples.verticalUnit.empty()) Put(keys, values, "VerticalUnit", samples.verticalUnit);
  }
  Put(keys, values, "NumberOfPoints", std::to_string(count));
}

// Twice the plan area of the triangle of samples a, b, c (numbers from 1), signed: positive
// counter-clockwise, 0 for three on one line.
double Cross(const VOQTerrainSamples& samples, int a, int b, int c) {
  const auto at = [](int v) { return static_cast<std::size_t>(v - 1); };
  return (samples.x[at(b)] - samples.x[at(a)]) * (samples.y[at(c)] - samples.y[at(a)]) -
         (samples.y[at(b)] - samples.y[at(a)]) * (samples.x[at(c)] - samples.x[at(a)]);
}

// Threads of the importer's loops: up to 8, beyond which memory, not computation, sets the
// pace.
std::size_t ImportThreads() { return std::min<std::size_t>(VOQThreadPool::HardwareThreads(), 8); }

// Runs f(band, begin, end) for the bands of [0, count) (at most 64, in order; one for a small
// count) on up to 8 threads, and answers the number of bands; f writes only to its band's
// results.
template <class F>
std::size_t InBands(std::size_t count, std::size_t least, F&& f) {
  const std::size_t bands = std::clamp<std::size_t>(count / std::max<std::size_t>(least, 1), 1, 64);
  VOQThreadPool pool(bands > 1 ? ImportThreads() : 1);
  pool.For(bands, [&](std::size_t b) { f(b, count * b / bands, count * (b + 1) / bands); });
  return bands;
}

// The triangles of the grid squares of `samples` (vertex numbers from 1, in sample order),
// and in `nearVoid` the vertices (ascending) that a square with a void corner touches, or
// every vertex when a degenerate georeferencing drops triangles: only those can be where
// fans of triangles meet at one vertex.
std::vector<int> GridTriangles(const VOQTerrainSamples& samples, std::vector<int>& nearVoid) {
  std::vector<int> triangles;
  nearVoid.clear();
  const std::size_t rows = samples.rows, columns = samples.columns;
  if (rows < 2 || columns < 2) return triangles;
  std::vector<int> vertexAt(rows * columns, 0);
  for (std::size_t k = 0; k < samples.gridIndex.size(); ++k) vertexAt[samples.gridIndex[k]] = static_cast<int>(k) + 1;
  triangles.reserve(6 * samples.Count());
  bool dropped = false;
  auto add = [&](int a, int b, int c) {
    const double cross = Cross(samples, a, b, c);
    if (cross == 0.0) {  // a degenerate georeferencing puts the three on one line
      dropped = true;
      return;
    }
    if (cross < 0.0) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  };
  std::vector<bool> touched;
  for (std::size_t r = 0; r + 1 < rows; ++r) {
    for (std::size_t c = 0; c + 1 < columns; ++c) {
      const int a = vertexAt[r * columns + c], b = vertexAt[r * columns + c + 1];
      const int d = vertexAt[(r + 1) * columns + c], e = vertexAt[(r + 1) * columns + c + 1];
      const int valid = (a != 0) + (b != 0) + (d != 0) + (e != 0);
      if (valid == 4) {
        add(a, d, e);
        add(a, e, b);
        continue;
      }
      if (valid == 3) {
        int corner[3], n = 0;
        for (int v : {a, b, e, d})
          if (v != 0) corner[n++] = v;
        add(corner[0], corner[1], corner[2]);
      }
      if (touched.empty()) touched.assign(samples.Count() + 1, false);
      for (int v : {a, b, d, e}) touched[static_cast<std::size_t>(v)] = true;
    }
  }
  if (dropped) {
    nearVoid.resize(samples.Count());
    std::iota(nearVoid.begin(), nearVoid.end(), 1);
  } else {
    for (std::size_t v = 1; v < touched.size(); ++v)
      if (touched[v]) nearVoid.push_back(static_cast<int>(v));
  }
  return triangles;
}

// Makes the grid mesh manifold at its vertices: where the triangles around a sample form
// several fans that meet only at it (a void beside it on each of two sides, such as a void one
// column in from the border, or two voids touching at a corner), every fan but the first gets
// a vertex of its own at the same position, appended to the samples. No sample is dropped
// and no triangle changes shape. `triangles` numbers the samples from 1; only the vertices of
// `candidates` (ascending) are looked at: the triangles around any other form one fan.
// `copies` receives, for each vertex appended, the number of the sample it copies.
// Cost O(n + T) for n samples and T triangles, with about 12 bytes per corner of a candidate.
void SplitPinchedVertices(VOQTerrainSamples& samples, std::vector<int>& triangles, const std::vector<int>& candidates,
                          std::vector<int>& copies) {
  if (candidates.empty()) return;
  const std::size_t n = samples.Count();
  const std::size_t corners = triangles.size();
  // Slot of each candidate vertex, from 1; 0 for the others.
  std::vector<std::uint32_t> slot(n + 1, 0);
  for (std::size_t i = 0; i < candidates.size(); ++i) slot[static_cast<std::size_t>(candidates[i])] = static_cast<std::uint32_t>(i + 1);
  std::vector<std::uint32_t> first(candidates.size() + 2, 0);
  for (int v : triangles)
    if (const std::uint32_t s = slot[static_cast<std::size_t>(v)]) ++first[s + 1];
  for (std::size_t s = 1; s < first.size(); ++s) first[s] += first[s - 1];
  // The corners of each candidate, in triangle order: corner k is triangle k / 3.
  std::vector<std::uint32_t> around(first.back());
  {
    std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
    for (std::size_t k = 0; k < corners; ++k)
      if (const std::uint32_t s = slot[static_cast<std::size_t>(triangles[k])]) around[next[s]++] = static_cast<std::uint32_t>(k);
  }
  slot = {};
  std::vector<int> fan;
  for (std::size_t s = 1; s <= candidates.size(); ++s) {
    const std::uint32_t lo = first[s], hi = first[s + 1];
    if (hi - lo < 2) continue;
    const auto v = static_cast<std::size_t>(candidates[s - 1]);
    // Fans: the triangles around v joined when they share an edge at v, i.e. another vertex.
    fan.assign(hi - lo, -1);
    const auto others = [&](std::uint32_t corner, int& a, int& b) {
      const std::size_t t = corner / 3 * 3;
      a = triangles[t + (corner % 3 + 1) % 3];
      b = triangles[t + (corner % 3 + 2) % 3];
    };
    int fans = 0;
    for (std::uint32_t i = 0; i < hi - lo; ++i) {
      if (fan[i] >= 0) continue;
      fan[i] = fans;
      // Flood the fan from triangle i over shared edges.
      for (bool grew = true; grew;) {
        grew = false;
        for (std::uint32_t j = 0; j < hi - lo; ++j) {
          if (fan[j] != fans) continue;
          int a, b;
          others(around[lo + j], a, b);
          for (std::uint32_t k = 0; k < hi - lo; ++k) {
            if (fan[k] >= 0) continue;
            int c, d;
            others(around[lo + k], c, d);
            if (a == c || a == d || b == c || b == d) {
              fan[k] = fans;
              grew = true;
            }
          }
        }
      }
      ++fans;
    }
    for (int f = 1; f < fans; ++f) {
      samples.x.push_back(samples.x[v - 1]);
      samples.y.push_back(samples.y[v - 1]);
      samples.z.push_back(samples.z[v - 1]);
      copies.push_back(static_cast<int>(v));
      const int copy = static_cast<int>(samples.Count());
      for (std::uint32_t i = 0; i < hi - lo; ++i)
        if (fan[i] == f) triangles[around[lo + i]] = copy;
    }
  }
}

template <class Real>
std::vector<Real> Coordinates(const VOQTerrainSamples& samples) {
  std::vector<Real> xyz(3 * samples.Count());
  for (std::size_t k = 0; k < samples.Count(); ++k) {
    xyz[3 * k] = static_cast<Real>(samples.x[k]);
    xyz[3 * k + 1] = static_cast<Real>(samples.y[k]);
    xyz[3 * k + 2] = static_cast<Real>(samples.z[k]);
  }
  return xyz;
}

// Under the terrain context, scattered points become a mesh: the plan Delaunay
// triangulation of the first of the points of each (x, y), taken at the coordinates as they
// will be stored (rounded first at single precision, so that points that the rounding
// merges are duplicates too). The later duplicates are dropped from `samples` (its z range
// follows); the triangles number the remaining samples from 1. No triangle when fewer than
// 3 of the points are off one line: the samples then stay a point set.
std::vector<int> ScatteredTriangles(VOQTerrainSamples& samples, int precision) {
  std::vector<double> x(samples.x.begin(), samples.x.end()), y(samples.y.begin(), samples.y.end());
  if (precision == 1)
    for (std::size_t k = 0; k < x.size(); ++k) {
      x[k] = static_cast<float>(x[k]);
      y[k] = static_cast<float>(y[k]);
    }
  VOQPlanDelaunay::Result plan;
  try {
    plan = VOQPlanDelaunay::Triangulate(x, y);
  } catch (const std::invalid_argument&) {
    return {};
  }
  if (plan.kept.size() < samples.Count()) {
    for (std::size_t k = 0; k < plan.kept.size(); ++k) {
      samples.x[k] = samples.x[plan.kept[k]];
      samples.y[k] = samples.y[plan.kept[k]];
      samples.z[k] = samples.z[plan.kept[k]];
    }
    samples.x.resize(plan.kept.size());
    samples.y.resize(plan.kept.size());
    samples.z.resize(plan.kept.size());
    const auto [low, high] = std::minmax_element(samples.z.begin(), samples.z.end());
    samples.zMin = *low;
    samples.zMax = *high;
  }
  std::vector<int> triangles;
  triangles.reserve(3 * plan.triangles.size());
  for (const auto& t : plan.triangles) triangles.insert(triangles.end(), {t[0] + 1, t[1] + 1, t[2] + 1});
  return triangles;
}

// The turns of the triangles GridTriangles makes in rows [r0, r1) of grid squares: that of
// the triangles of four-valid-corner squares, that of the triangles of three-valid-corner
// squares (1 counter-clockwise, -1 clockwise, 0 when there is none), and whether one has no
// area or turns unlike the others of its kind.
struct Turns {
  int full = 0, single = 0;
  bool mixed = false;
  void Add(int& kind, double cross) {
    const int side = cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
    if (side == 0 || (kind != 0 && side != kind)) mixed = true;
    kind = side;
  }
  void Add(const Turns& band) {
    for (auto [kind, other] : {std::pair<int*, int>{&full, band.full}, {&single, band.single}})
      if (other != 0) {
        if (*kind != 0 && *kind != other) mixed = true;
        *kind = other;
      }
    mixed = mixed || band.mixed;
  }
};

Turns TurnsOf(const VOQTerrainSamples& samples, const VOQCldLattice& lattice, std::size_t r0, std::size_t r1) {
  const std::size_t columns = samples.columns;
  Turns turns;
  for (std::size_t r = r0; r < r1 && !turns.mixed; ++r)
    for (std::size_t c = 0; c + 1 < columns; ++c) {
      const std::size_t n = r * columns + c;
      const int a = lattice.PointOfNode(n), b = lattice.PointOfNode(n + 1);
      const int d = lattice.PointOfNode(n + columns), e = lattice.PointOfNode(n + columns + 1);
      const int valid = (a != 0) + (b != 0) + (d != 0) + (e != 0);
      if (valid == 4) {
        turns.Add(turns.full, Cross(samples, a, d, e));
        turns.Add(turns.full, Cross(samples, a, e, b));
      } else if (valid == 3) {
        int corner[3], k = 0;
        for (int v : {a, b, e, d})
          if (v != 0) corner[k++] = v;
        turns.Add(turns.single, Cross(samples, corner[0], corner[1], corner[2]));
      }
    }
  return turns;
}

// The turns of all the grid's triangles, in bands of rows on the pool.
Turns GridTurns(const VOQTerrainSamples& samples, const VOQCldLattice& lattice) {
  std::vector<Turns> parts(64);
  parts.resize(InBands(samples.rows - 1, 1, [&](std::size_t b, std::size_t r0, std::size_t r1) {
    parts[b] = TurnsOf(samples, lattice, r0, r1);
  }));
  Turns turns;
  for (const Turns& part : parts) turns.Add(part);
  return turns;
}

// Gives the lattice the copies and changed triangles that SplitPinchedVertices would make of
// its triangles, found from the grid: only the valid corners of squares with a void corner
// can be where fans meet, and the triangles around a vertex are those of its four squares.
// The fans are those of the grid's own triangles: two triangles that share an edge at a
// vertex share it at its other end too, so a split made earlier changes no fan.
void SplitPinchedLatticeVertices(VOQCldLattice& lattice) {
  const std::size_t rows = lattice.Rows(), columns = lattice.Columns();
  const auto valid = static_cast<std::size_t>(lattice.ValidCount());
  std::unique_ptr<std::atomic<std::uint8_t>[]> touched(new std::atomic<std::uint8_t>[valid + 1]());
  {
    InBands(rows - 1, 1, [&](std::size_t, std::size_t r0, std::size_t r1) {
      for (std::size_t r = r0; r < r1; ++r)
        for (std::size_t c = 0; c + 1 < columns; ++c) {
          const std::size_t n = r * columns + c;
          const int corners[4] = {lattice.PointOfNode(n), lattice.PointOfNode(n + 1), lattice.PointOfNode(n + columns),
                                  lattice.PointOfNode(n + columns + 1)};
          if (corners[0] != 0 && corners[1] != 0 && corners[2] != 0 && corners[3] != 0) continue;
          for (int v : corners)
            if (v != 0) touched[static_cast<std::size_t>(v)].store(1, std::memory_order_relaxed);
        }
    });
  }
  std::vector<int> copies;
  std::vector<std::pair<int, std::array<int, 3>>> changed;  // triangle, its corners with copies
  struct Corner {
    int t, a, b;  // a triangle around the vertex and its two other corners
  };
  std::vector<Corner> around;
  std::vector<int> fan;
  for (std::size_t v = 1; v <= valid; ++v) {
    if (touched[v].load(std::memory_order_relaxed) == 0) continue;
    const std::size_t node = lattice.NodeOf(static_cast<int>(v)), r = node / columns, c = node % columns;
    around.clear();
    for (std::size_t sr = r == 0 ? 0 : r - 1; sr <= r && sr + 1 < rows; ++sr)
      for (std::size_t sc = c == 0 ? 0 : c - 1; sc <= c && sc + 1 < columns; ++sc) {
        const auto [first, count] = lattice.SquareTriangles(sr * (columns - 1) + sc);
        for (int t = first; t < first + count; ++t) {
          const std::array<int, 3> corners = lattice.Triangle(t);
          for (std::size_t k = 0; k < 3; ++k)
            if (corners[k] == static_cast<int>(v)) around.push_back({t, corners[(k + 1) % 3], corners[(k + 2) % 3]});
        }
      }
    if (around.size() < 2) continue;
    fan.assign(around.size(), -1);
    int fans = 0;
    for (std::size_t i = 0; i < around.size(); ++i) {
      if (fan[i] >= 0) continue;
      fan[i] = fans;
      for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t j = 0; j < around.size(); ++j) {
          if (fan[j] != fans) continue;
          for (std::size_t k = 0; k < around.size(); ++k) {
            if (fan[k] >= 0) continue;
            const Corner &p = around[j], &q = around[k];
            if (p.a == q.a || p.a == q.b || p.b == q.a || p.b == q.b) {
              fan[k] = fans;
              grew = true;
            }
          }
        }
      }
      ++fans;
    }
    for (int f = 1; f < fans; ++f) {
      copies.push_back(static_cast<int>(v));
      const int copy = static_cast<int>(valid + copies.size());
      for (std::size_t i = 0; i < around.size(); ++i)
        if (fan[i] == f) {
          std::array<int, 3> corners = lattice.Triangle(around[i].t);
          for (int& corner : corners)
            if (corner == static_cast<int>(v)) corner = copy;
          changed.push_back({around[i].t, corners});
        }
    }
  }
  // A triangle changed for each of two corners carries both copies.
  std::stable_sort(changed.begin(), changed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (std::size_t i = 0; i < changed.size();) {
    std::array<int, 3> corners = lattice.Triangle(changed[i].first);
    std::size_t j = i;
    for (; j < changed.size() && changed[j].first == changed[i].first; ++j)
      for (std::size_t k = 0; k < 3; ++k)
        if (changed[j].second[k] != corners[k] && changed[j].second[k] > static_cast<int>(valid))
          corners[k] = changed[j].second[k];
    lattice.Override(changed[i].first, corners);
    i = j;
  }
  lattice.SetCopies(std::move(copies));
}

// The lattice of a raster's mesh, made from the grid without its triangles being made: the
// mesh GridTriangles and SplitPinchedVertices would make, when the grid's triangles all turn
// one way within each kind of square (two triangles of a square of four valid corners, one of
// three). Null when they do not (a degenerate georeferencing), when there is no triangle, or
// the grid is too large for the lattice. The lattice takes the samples' heights (z is left
// empty) when it is kept.
std::shared_ptr<VOQCldLattice> GridLattice(VOQTerrainSamples& samples) {
  const std::size_t rows = samples.rows, columns = samples.columns;
  const std::size_t valid = samples.gridIndex.size();
  if (samples.step == 0 || rows < 2 || columns < 2 || valid != samples.Count() ||
      rows * columns > std::numeric_limits<std::uint32_t>::max() || valid > std::numeric_limits<int>::max() / 2)
    return nullptr;
  auto lattice = std::make_shared<VOQCldLattice>(samples.geo, samples.step, rows, columns);
  // The lattice's loops on the threads of the importer's bands.
  VOQThreadPool pool(ImportThreads());
  std::vector<std::uint32_t> nodes;
  if (valid != rows * columns) {
    nodes.resize(valid);
    InBands(valid, 1 << 16, [&](std::size_t, std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) nodes[i] = static_cast<std::uint32_t>(samples.gridIndex[i]);
    });
  }
  lattice->SetSamples(std::move(samples.z), std::move(nodes), &pool);
  samples.z = {};
  const Turns turns = GridTurns(samples, *lattice);
  if (!turns.mixed && (turns.full != 0 || turns.single != 0) &&
      lattice->SetTriangles(turns.full < 0, turns.single < 0, &pool) &&
      lattice->MatchesPoints(samples.x, samples.y, samples.z, &pool)) {
    if (valid != rows * columns) SplitPinchedLatticeVertices(*lattice);
    lattice->Finish(&pool);
    return lattice;
  }
  // Not the grid's mesh after all: the heights go back to the samples.
  samples.z.assign(lattice->Heights(), lattice->Heights() + lattice->ValidCount());
  return nullptr;
}

// The lattice of a raster's mesh: the grid, the samples' heights, the copies of split
// vertices and the triangles of `triangles` that differ from the grid's pattern; null when
// the samples have no georeferencing of their own, the grid is too large for the lattice's
// codes, or the lattice does not give back the samples and triangles exactly (a degenerate
// georeferencing that dropped triangles, a pattern that the lattice does not follow).
std::shared_ptr<VOQCldLattice> LatticeOf(const VOQTerrainSamples& samples, const std::vector<int>& triangles,
                                         const std::vector<int>& copies) {
  const std::size_t valid = samples.gridIndex.size();
  const std::size_t nodes = samples.rows * samples.columns;
  if (samples.step == 0 || triangles.empty() || valid + copies.size() != samples.Count() ||
      nodes > std::numeric_limits<std::uint32_t>::max())
    return nullptr;
  auto lattice = std::make_shared<VOQCldLattice>(samples.geo, samples.step, samples.rows, samples.columns);
  VOQThreadPool pool(ImportThreads());
  std::vector<std::uint32_t> at;
  if (valid != nodes) at.assign(samples.gridIndex.begin(), samples.gridIndex.end());
  lattice->SetSamples(
      VOQCldLattice::HeightArray(samples.z.begin(), samples.z.begin() + static_cast<std::ptrdiff_t>(valid)),
      std::move(at), &pool);
  lattice->SetCopies(copies);
  if (!lattice->SetTriangles(false, &pool)) return nullptr;
  const auto tri = [&triangles](int t) {
    const std::size_t k = 3 * static_cast<std::size_t>(t - 1);
    return std::array<int, 3>{triangles[k], triangles[k + 1], triangles[k + 2]};
  };
  const int count = lattice->TriangleCount();
  if (3 * static_cast<std::size_t>(count) != triangles.size()) return nullptr;
  if (lattice->Triangle(1) != tri(1)) lattice->SetTriangles(true, &pool);
  // Split vertices change the corners of a few triangles beside voids; many changes mean the
  // pattern is not the grid's.
  std::size_t overrides = 0;
  for (int t = 1; t <= count; ++t) {
    if (lattice->Triangle(t) == tri(t)) continue;
    if (++overrides > copies.size() * 8 + 16) return nullptr;
    lattice->Override(t, tri(t));
  }
  lattice->Finish(&pool);
  if (!lattice->Matches(samples.x, samples.y, samples.z, triangles, &pool)) return nullptr;
  return lattice;
}

// Makes the cell of the samples in `body`: a mesh of `triangles` (vertex numbers from 1)
// when there are any or a lattice gives them, a point set otherwise; null when it cannot be made. A mesh takes the
// points a block at a time and the triangles in one piece; the samples' coordinates and the
// triangles are released as soon as the mesh holds them, so that the mesh and its input are
// never all held at once.
VOQCldUniCell* MakeCell(VOQGeoFactoryProtected* factory, VOQCldBody* body, VOQTerrainSamples& samples,
                        std::vector<int>& triangles, int precision, std::shared_ptr<VOQCldLattice> lattice,
                        double scale) {
  if (lattice || !triangles.empty()) {
    VOQCldPolygon* polygon = factory->CreateCldPolygon(body);
    if (!polygon) return nullptr;
    const std::size_t n = lattice ? static_cast<std::size_t>(lattice->PointCount()) : samples.Count();
    // The lattice takes its identifiers in one block, which is what the blocks of the points'
    // additions below draw from the factory; a factory that cannot give the block leaves the
    // points to be stored.
    if (lattice && precision == 2) {
      VOQGeoFactory* ids = polygon->GetFactory();
      const int firstId = ids ? ids->NewPointIdentifiers(static_cast<int>(n)) : 0;
      if (!ids || firstId != 0) {
        lattice->SetFirstId(firstId);
        lattice->Scale(scale);
        samples.x = {};
        samples.y = {};
        samples.z = {};
        triangles = {};
        return SUCCEEDED(polygon->SetLattice(std::move(lattice))) ? polygon : nullptr;
      }
    }
    if (lattice && triangles.empty())
      for (int t = 1; t <= lattice->TriangleCount(); ++t)
        for (int v : lattice->Triangle(t)) triangles.push_back(v);
    // The samples a lattice took, its copies included.
    if (lattice && samples.z.size() < n) {
      for (auto* v : {&samples.x, &samples.y, &samples.z}) v->resize(n);
      for (std::size_t k = 0; k < n; ++k) {
        const VOQMathPoint p = lattice->Position(static_cast<int>(k) + 1);
        samples.x[k] = p.GetX(), samples.y[k] = p.GetY(), samples.z[k] = p.GetZ();
      }
    }
    if (FAILED(polygon->ReservePoints(static_cast<int>(n)))) return nullptr;
    constexpr std::size_t kBlock = 1 << 14;
    std::vector<float> narrow;
    std::vector<double> xyz;
    for (std::size_t k0 = 0; k0 < n; k0 += kBlock) {
      const std::size_t m = std::min(kBlock, n - k0);
      xyz.resize(3 * m);
      if (precision == 1) {
        // Rounded through a float array: GCC 12's SLP vectorizer at -O2 drops a float cast of
        // values that are passed on as doubles.
        narrow.resize(3 * m);
        for (std::size_t k = 0; k < m; ++k) {
          narrow[3 * k] = static_cast<float>(samples.x[k0 + k]);
          narrow[3 * k + 1] = static_cast<float>(samples.y[k0 + k]);
          narrow[3 * k + 2] = static_cast<float>(samples.z[k0 + k]);
        }
        std::copy(narrow.begin(), narrow.end(), xyz.begin());
        if (scale != 1.0)
          for (double& v : xyz) v *= scale;
      } else {
        for (std::size_t k = 0; k < m; ++k) {
          xyz[3 * k] = samples.x[k0 + k];
          xyz[3 * k + 1] = samples.y[k0 + k];
          xyz[3 * k + 2] = samples.z[k0 + k];
        }
        if (scale != 1.0)
          for (double& v : xyz) v *= scale;
      }
      if (polygon->AddPoints(static_cast<int>(m), xyz.data()) == 0) return nullptr;
    }
    samples.x = {};
    samples.y = {};
    samples.z = {};
    const HRESULT filled = polygon->AddTriangles(static_cast<int>(triangles.size() / 3), triangles.data());
    triangles = {};
    return SUCCEEDED(filled) ? polygon : nullptr;
  }
  VOQCldCloud* cloud = factory->CreateCldCloud(body);
  if (!cloud) return nullptr;
  if (precision == 1) {
    // Rounded through a float array: GCC 12's SLP vectorizer at -O2 drops a float cast of
    // values that are passed on as doubles.
    const std::vector<float> xyz = Coordinates<float>(samples);
    for (std::size_t k = 0; k < samples.Count(); ++k)
      cloud->AddPoint(double{xyz[3 * k]} * scale, double{xyz[3 * k + 1]} * scale, double{xyz[3 * k + 2]} * scale);
  } else {
    for (std::size_t k = 0; k < samples.Count(); ++k)
      cloud->AddPoint(samples.x[k] * scale, samples.y[k] * scale, samples.z[k] * scale);
  }
  return cloud;
}

}  // namespace

HRESULT VOQCldImportKVEXEngine::GetDocumentHeaderInfo(const VOQUnicodeString& path, const VOQUnicodeString& format,
                                                      VOQListValVOQUnicodeString& keys,
                                                      VOQListValVOQUnicodeString& values, double& xmin, double& ymin,
                                                      double& zmin, double& xmax, double& ymax, double& zmax) {
  keys.RemoveAll();
  values.RemoveAll();
  const VOQTerrainFileFormat::Kind kind = VOQTerrainFileFormat::OfDisplayName(format.str());
  if (kind == VOQTerrainFileFormat::kUnknown) return E_INVALIDARG;
  if (VOQFaultPoints::Hit("VOQCldImportKVEXEngine::GetDocumentHeaderInfo")) return E_FAIL;
  VOQTerrainFileHeader header;
  std::string why;
  if (!VOQTerrainFileHeader::Read(kind, path.str(), true, header, why)) return E_FAIL;
  Put(keys, values, "Format", format.str());
  PutHeader(header, keys, values);
  xmin = header.xMin;
  xmax = header.xMax;
  ymin = header.yMin;
  ymax = header.yMax;
  zmin = header.zMin;
  zmax = header.zMax;
  return S_OK;
}

HRESULT VOQCldImportKVEXEngine::InsertFilewithKVEX(const VOQUnicodeString& path, const VOQUnicodeString& format,
                                                   const VOQListValVOQUnicodeString&,
                                                   const VOQListValVOQUnicodeString&,
                                                   const VOQListValVOQUnicodeString& optionNames,
                                                   const VOQListValVOQUnicodeString& optionValues,
                                                   VOQGeoFactoryProtected* factory, int precision, VOQCldBody*& body,
                                                   VOQListValVOQUnicodeString& keys,
                                                   VOQListValVOQUnicodeString& values) {
  keys.RemoveAll();
  values.RemoveAll();
  if (VOQFaultPoints::Hit("VOQCldImportKVEXEngine::InsertFilewithKVEX")) throw std::bad_alloc();
  const VOQTerrainFileFormat::Kind kind = VOQTerrainFileFormat::OfDisplayName(format.str());
  if (kind == VOQTerrainFileFormat::kUnknown || !factory || (precision != 1 && precision != 2) ||
      optionNames.Size() != optionValues.Size())
    return E_INVALIDARG;
  double sampling = 100.0;
  if (const int i = optionNames.Locate(VOQUnicodeString("Sampling"))) {
    if (!VOQParseDoubleC(optionValues[i].str(), &sampling) || !(sampling > 0.0) || !std::isfinite(sampling))
      return E_INVALIDARG;
  }
  double scale = 1.0;
  if (const int i = optionNames.Locate(VOQUnicodeString("Scale"))) {
    if (!VOQParseDoubleC(optionValues[i].str(), &scale) || !std::isfinite(scale) || scale == 0.0) return E_INVALIDARG;
  }

  VOQTerrainSamples samples = VOQTerrainFileFormat::Read(kind, path.str(), VOQTerrainFileFormat::StepFor(kind, sampling));
  const VOQCldConfigurationContext* context = VOQCldConfigurations::GetContext();
  std::vector<int> triangles, nearVoid, copies;
  std::shared_ptr<VOQCldLattice> lattice;
  if (context && context->IsTerrain() && samples.Count() > 0) {
    if (VOQTerrainFileFormat::IsGrid(kind) && precision == 2) lattice = GridLattice(samples);
    if (!lattice)
      triangles = VOQTerrainFileFormat::IsGrid(kind) ? GridTriangles(samples, nearVoid) : ScatteredTriangles(samples, precision);
  }
  if (VOQTerrainFileFormat::IsGrid(kind) && !triangles.empty()) {
    SplitPinchedVertices(samples, triangles, nearVoid, copies);
    if (precision == 2) lattice = LatticeOf(samples, triangles, copies);
  }
  samples.gridIndex = {};
  // A lattice may hold the heights: the samples are its points.
  const std::size_t count = lattice ? static_cast<std::size_t>(lattice->PointCount()) : samples.Count();
  Put(keys, values, "Format", format.str());
  PutSamples(kind, path.str(), samples, count, keys, values);
  if (scale != 1.0) Put(keys, values, "Scale", VOQFormatC("%.17g", scale));
  if (count == 0) return S_FALSE;

  const bool madeHere = body == nullptr;
  VOQCldBody* target = madeHere ? factory->CreateCldBody() : body;
  if (!target) return E_FAIL;
  VOQCldUniCell* cell = MakeCell(factory, target, samples, triangles, precision, std::move(lattice), scale);
  if (!cell) {
    if (madeHere) target->GetFactory()->Remove(target, 1);
    return E_FAIL;
  }
  {
    // The box of the cell's points, on the importer's threads.
    VOQThreadPool pool(ImportThreads());
    cell->Complete(&pool);
  }
  target->AddCell(cell);
  target->Complete();
  body = target;
  return S_OK;
}
