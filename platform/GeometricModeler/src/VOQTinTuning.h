#pragma once
// VOQTinTuning: the tuning constants of the greedy TIN kernel (VOQGreedyTinBuilder and its
// parts), in one place. None of them changes a result: the output is the same, bit for bit,
// whatever their values and the number of threads; they only trade time and memory. They
// were set on the kernel's benchmark (bench/VOQGreedyTinBuilderBench, bench/run-stt-bench).
#include <cstddef>
#include <cstdint>

#include "VOQThreadPool.h"

class VOQTinTuning {
 public:
  // Work between two polls of the progress callback, in samples handled.
  static constexpr std::size_t kPollWork = 65536;

  // Loops over many samples (set-up, the first insertions, the final measure) are cut in
  // chunks of kChunk samples or nodes, merged in order; they run on a pool of at most
  // kMaxThreads threads (the caller's included) when they have kMinParallelChunks chunks or
  // more, else on the caller's thread alone.
  static constexpr std::size_t kMaxThreads = 8;
  static constexpr std::size_t kChunk = 16384;
  static constexpr std::size_t kMinParallelChunks = 4;

  // Scattered path: prefetch distance, in samples, when reading the samples of a triangle.
  static constexpr std::int32_t kAhead = 16;

  // Lattice path: a triangle whose box holds more nodes than this is scanned in parallel
  // bands of rows.
  static constexpr std::int64_t kParallelNodes = 4 * static_cast<std::int64_t>(kChunk);
  // The scans fetch the start of the row this many rows ahead.
  static constexpr std::int64_t kAheadRows = 3;

  // Lattice path: input heights read in place are moved into huge pages (VOQHugePages::
  // Collapse) from this many bytes on; below, their pages mostly fit the TLB.
  static constexpr std::size_t kCollapseBytes = std::size_t{16} << 20;

  // Scan team of the lattice insertions: kScanHelpers helpers that wait for work by
  // spinning (an insertion takes a few microseconds, far less than waking a sleeping
  // thread), made for lattices of kScanTeamNodes nodes or more when the run has more than
  // kScanHelpers threads. The triangles of a new vertex's star are cut into bands of about
  // kBandNodes nodes of their boxes (kLargeBandNodes for a triangle whose box holds more
  // than kParallelNodes), taken by any member of the team; a star whose boxes hold fewer
  // than kTeamStarNodes nodes in all is scanned on the caller's thread alone, since handing
  // it over would cost more than it saves.
  static constexpr std::size_t kScanHelpers = 3;
  static constexpr std::size_t kScanTeamNodes = 4 * kChunk;
  static constexpr std::int64_t kBandNodes = 768;
  static constexpr std::int64_t kLargeBandNodes = 4096;
  static constexpr std::int64_t kTeamStarNodes = 1536;
  // The most bands of one star (the longer ones are scanned alone).
  static constexpr std::size_t kMaxBands = 0xFFFF;

  // Runs f(c) for every chunk c in [0, chunks): on the pool when there are at least
  // kMinParallelChunks of them, else in order on this thread (the many small loops of the
  // insertions stay plain loops).
  template <class F>
  static void ForChunks(VOQThreadPool& pool, std::size_t chunks, F&& f) {
    if (chunks < kMinParallelChunks) {
      for (std::size_t c = 0; c < chunks; ++c) f(c);
      return;
    }
    pool.For(chunks, f);
  }
  static constexpr std::size_t Chunks(std::size_t n) { return (n + kChunk - 1) / kChunk; }
};
