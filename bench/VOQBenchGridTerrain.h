#pragma once
// The 1025 x 1025 terrain grid of the contour benchmarks: its heights (the rough ones that
// VOQGreedyTinBuilderBench --write-heights writes, or a smooth sum of long waves), the levels
// strictly inside its range, its TIN (each cell split by its diagonal from (i, j) to
// (i + 1, j + 1); node (i, j) at x = i m, y = j m; millimetres in the mesh) and the process's
// memory figures.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "VOQBenchHeights.h"
#include "VOQCldBody.h"
#include "VOQCldPolygon.h"
#include "VOQGeoFactoryProtected.h"

constexpr int kBenchSide = 1025;
constexpr double kBenchMillimetresPerMetre = 1000.0;

// Heights in metres, row by row: the smooth variant, or those of `path` (the process ends
// with status 2 when they cannot be read).
inline std::vector<double> VOQBenchGridHeights(bool smooth, const std::string& path) {
  std::vector<double> z(static_cast<std::size_t>(kBenchSide) * kBenchSide);
  if (smooth) {
    constexpr double kPi = 3.14159265358979323846;
    for (int j = 0; j < kBenchSide; ++j)
      for (int i = 0; i < kBenchSide; ++i)
        z[static_cast<std::size_t>(j) * kBenchSide + i] = 120.0 * std::sin(2 * kPi * i / 700.0) * std::cos(2 * kPi * j / 900.0) +
                                                        60.0 * std::sin(2 * kPi * (i + j) / 400.0 + 1.0) +
                                                        2e-4 * (i - 512.0) * (i - 512.0);
    return z;
  }
  std::uint32_t w = 0, h = 0;
  if (!VOQReadBenchHeights(path, w, h, z) || w != kBenchSide || h != kBenchSide) {
    std::cerr << "cannot read 1025 x 1025 heights from " << path << " (--heights=FILE or --smooth)\n";
    std::exit(2);
  }
  return z;
}

// N levels strictly inside the range, metres: the middles of N equal slices.
inline std::vector<double> VOQBenchLevels(const std::vector<double>& z, int n) {
  const auto [lo, hi] = std::minmax_element(z.begin(), z.end());
  std::vector<double> levels(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) levels[static_cast<std::size_t>(k)] = *lo + (k + 0.5) * (*hi - *lo) / n;
  return levels;
}

// The grid's triangles, as node numbers from 0.
inline std::vector<std::array<int, 3>> VOQBenchGridTriangles() {
  std::vector<std::array<int, 3>> triangles;
  triangles.reserve(2 * static_cast<std::size_t>(kBenchSide - 1) * (kBenchSide - 1));
  for (int j = 0; j + 1 < kBenchSide; ++j)
    for (int i = 0; i + 1 < kBenchSide; ++i) {
      const int a = j * kBenchSide + i, b = a + 1, c = a + kBenchSide + 1, d = a + kBenchSide;
      triangles.push_back({a, b, c});
      triangles.push_back({a, c, d});
    }
  return triangles;
}

// A cloud body of `factory` holding the grid's TIN on the heights (metres).
inline VOQCldBody* VOQBenchGridMesh(VOQGeoFactoryProtected* factory, const std::vector<double>& zm,
                                    const std::vector<std::array<int, 3>>& triangles) {
  VOQCldBody* body = factory->CreateCldBody();
  VOQCldPolygon* mesh = factory->CreateCldPolygon(body);
  std::vector<double> xyz;
  xyz.reserve(3 * zm.size());
  for (int j = 0; j < kBenchSide; ++j)
    for (int i = 0; i < kBenchSide; ++i)
      xyz.insert(xyz.end(), {i * kBenchMillimetresPerMetre, j * kBenchMillimetresPerMetre,
                             zm[static_cast<std::size_t>(j) * kBenchSide + i] * kBenchMillimetresPerMetre});
  std::vector<int> vertices;
  vertices.reserve(3 * triangles.size());
  for (const auto& t : triangles) vertices.insert(vertices.end(), {t[0] + 1, t[1] + 1, t[2] + 1});
  mesh->SetPointsAndTriangles(static_cast<int>(zm.size()), xyz.data(), static_cast<int>(triangles.size()),
                              vertices.data());
  mesh->Complete();
  body->AddCell(mesh);
  body->Complete();
  return body;
}

// A field of /proc/self/status, kilobytes (0 when absent).
inline long VOQBenchStatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  return 0;
}

// Takes the terrain's flags out of the arguments: --heights=FILE (the rough heights) and
// --smooth; answers the other arguments, in order.
inline std::vector<char*> VOQBenchTerrainFlags(int argc, char** argv, std::string& heights, bool& smooth) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--heights=", 0) == 0)
      heights = a.substr(10);
    else if (a == "--smooth")
      smooth = true;
    else
      rest.push_back(argv[i]);
  }
  return rest;
}

// Resets the process's peak resident size (VmHWM) to its current size.
inline void VOQBenchResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
