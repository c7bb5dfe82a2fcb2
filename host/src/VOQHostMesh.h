#pragma once
// A triangle mesh as the host's writers take it and the PLY reader gives it back.
//
// vertices   x y z in model millimetres (x east, y north, z up in the model's CRS).
// triangles  three 0-based indices into `vertices` each; corners in counter-clockwise order
//            seen from above give an upward normal (right-hand rule).
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

struct VOQHostMesh {
  std::vector<std::array<double, 3>> vertices;
  std::vector<std::array<int, 3>> triangles;

  // Empty when every coordinate is finite and every index is in range; otherwise a message
  // naming the first faulty vertex or triangle.
  std::string Validate() const {
    for (std::size_t v = 0; v < vertices.size(); ++v) {
      const auto& p = vertices[v];
      if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
        return "vertex " + std::to_string(v) + " has a coordinate that is not a finite number";
    }
    const long long n = static_cast<long long>(vertices.size());
    for (std::size_t t = 0; t < triangles.size(); ++t)
      for (int corner : triangles[t])
        if (corner < 0 || corner >= n)
          return "triangle " + std::to_string(t) + " refers to vertex " + std::to_string(corner) +
                 ", but the mesh has " + std::to_string(n) + " vertices";
    return {};
  }
};
