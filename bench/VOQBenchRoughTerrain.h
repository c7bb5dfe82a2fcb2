#pragma once
// The rough synthetic terrain of the TIN benchmarks: a square grid of side 2^k + 1 filled by
// diamond-square midpoint displacement (amplitude 200 m, multiplied by 0.55 every octave, a
// fixed splitmix64 seed), so that every side gives the same heights on every platform.
// Sample (x, y) is element y * side + x, metres.
#include <cstddef>
#include <cstdint>
#include <vector>

// splitmix64, mapped to [-1, 1): the same numbers on every platform and library.
struct VOQBenchNoise {
  std::uint64_t s;
  double operator()() {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / 4503599627370496.0 - 1.0;
  }
};

inline std::vector<double> VOQBenchRoughHeights(int n) {
  std::vector<double> h(static_cast<std::size_t>(n) * n, 0.0);
  auto at = [&](int x, int y) -> double& { return h[static_cast<std::size_t>(y) * n + x]; };
  VOQBenchNoise rnd{12345};
  double amp = 200.0;
  for (int step = n - 1; step > 1; step /= 2, amp *= 0.55) {
    const int half = step / 2;
    for (int y = half; y < n; y += step)
      for (int x = half; x < n; x += step)
        at(x, y) =
            (at(x - half, y - half) + at(x + half, y - half) + at(x - half, y + half) + at(x + half, y + half)) / 4.0 +
            amp * rnd();
    for (int y = 0; y < n; y += half)
      for (int x = (y / half) % 2 == 0 ? half : 0; x < n; x += step) {
        double sum = 0.0;
        int count = 0;
        const int dx[] = {-half, half, 0, 0}, dy[] = {0, 0, -half, half};
        for (int k = 0; k < 4; ++k) {
          const int xx = x + dx[k], yy = y + dy[k];
          if (xx >= 0 && xx < n && yy >= 0 && yy < n) {
            sum += at(xx, yy);
            ++count;
          }
        }
        at(x, y) = sum / count + amp * rnd();
      }
  }
  return h;
}
