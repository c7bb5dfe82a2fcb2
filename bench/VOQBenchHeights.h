#pragma once
// Reads the heights that VOQGreedyTinBuilderBench --write-heights writes: "VOQH", width and
// height as little-endian uint32, then width * height float64 metres row by row (sample
// (i, j) at x = i m, y = j m). Answers false, the outputs empty, when the file cannot be read
// or is no such file.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

inline bool VOQReadBenchHeights(const std::string& path, std::uint32_t& width, std::uint32_t& height,
                                std::vector<double>& z) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  width = height = 0;
  in.read(magic, 4);
  in.read(reinterpret_cast<char*>(&width), 4);
  in.read(reinterpret_cast<char*>(&height), 4);
  if (in && std::string(magic, 4) == "VOQH") {
    z.resize(static_cast<std::size_t>(width) * height);
    in.read(reinterpret_cast<char*>(z.data()), static_cast<std::streamsize>(z.size() * sizeof(double)));
  }
  if (!in || std::string(magic, 4) != "VOQH") {
    width = height = 0;
    z.clear();
    return false;
  }
  return true;
}
