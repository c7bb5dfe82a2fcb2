#pragma once

// A triangle mesh as the mesh kernels take it: shared vertices and triangles that index them.
//
// vertices   coordinates in millimetres (the model unit).
// triangles  three 0-based indices into `vertices` each. The order of the corners fixes the
//            triangle's normal by the right-hand rule: (b - a) x (c - a) for corners a, b, c.
//
// The soup makes no promise about topology: triangles may be duplicated, degenerate, share an
// edge with many others or be oriented inconsistently. Kernels that need more say so and
// check it (VOQMeshTopologyCheck reports these faults).

#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

struct VOQTriangleSoup {
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<int, 3>> triangles;

  // Builds a soup from packed coordinates x0 y0 z0 x1 y1 z1 ...
  // Throws std::invalid_argument when the count of coordinates is not a multiple of three.
  static VOQTriangleSoup FromPacked(const std::vector<double>& xyz,
                                    std::vector<std::array<int, 3>> triangles) {
    if (xyz.size() % 3 != 0)
      throw std::invalid_argument("packed vertex coordinates come in threes, got " + std::to_string(xyz.size()));
    VOQTriangleSoup soup;
    soup.vertices.reserve(xyz.size() / 3);
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3) soup.vertices.push_back({xyz[i], xyz[i + 1], xyz[i + 2]});
    soup.triangles = std::move(triangles);
    return soup;
  }

  // Empty when every index is in range and every coordinate is finite; otherwise a message
  // that names the first faulty vertex or triangle, so a caller can tell the user what to fix.
  std::string Validate() const {
    for (std::size_t v = 0; v < vertices.size(); ++v) {
      const auto& p = vertices[v];
      if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
        return "vertex " + std::to_string(v) + " has a coordinate that is not a finite number";
    }
    const long long n = static_cast<long long>(vertices.size());
    for (std::size_t t = 0; t < triangles.size(); ++t) {
      for (int corner : triangles[t]) {
        if (corner < 0 || corner >= n)
          return "triangle " + std::to_string(t) + " refers to vertex " + std::to_string(corner) +
                 ", but the mesh has " + std::to_string(n) + " vertices";
      }
    }
    return {};
  }
};
