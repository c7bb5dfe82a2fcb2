#pragma once
// VOQSttFootprint: the plan footprint of the terrain-surface operator's input meshes, as the
// outline the greedy TIN kernel takes (VOQGreedyTinBuilder::Samples::outline), so that the
// surface covers the meshes and no more: no triangle over a void of a raster, over the notch of
// a C-shaped area, or across the gap between two meshes.
//
// The footprint is the union of the meshes' active triangles seen in the working plane. Each
// triangle is turned counter-clockwise there (exact orientation; triangles without plan area
// cover nothing and are left out) and its three edges counted; an edge's count less that of
// its opposite is its count in the outline. Edges shared by two triangles cancel, so the
// outline is the meshes' boundary edges (outer rings counter-clockwise, holes clockwise, the
// edges of overlapping meshes and of folds as many times as they change the cover), and its
// winding number at a place is the number of triangles over it.
//
// Use: Applies on the cells; Read the triangles whose three corners are samples; the samples
// of no triangle (Used) are left out by the operator, which renumbers the rest (Renumber);
// Outline once the samples are in the working plane.
// Cost: O(T) for T triangles, 12 bytes per triangle while the triangles are held and about
// 24 more while the outline is made; nothing held for a single whole grid read from its
// lattice (VOQCldLattice::IsFullGrid) whose every point is a sample, with the same outline:
// one orientation test per triangle, then only the samples of its border when no triangle
// turns over in the working plane, else the triangles around each sample read again from the
// lattice.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

class VOQCldLattice;
class VOQCldUniCell;
class VOQThreadPool;

class VOQSttFootprint {
 public:
  // The footprint rule applies when every cell that holds points is a triangle mesh with an
  // active triangle (and at least one cell does); a cloud among them, or a mesh without
  // triangles, keeps the convex hull of the samples.
  static bool Applies(const std::vector<VOQCldUniCell*>& cells);

  // Keeps the active triangles of the cells whose three corners are samples: sampleOf[k]
  // numbers point i of cell k (from 1, index i - 1) as a sample, -1 when it is none. In
  // chunks on the pool, kept in cell and triangle order.
  void Read(const std::vector<VOQCldUniCell*>& cells, const std::vector<std::vector<std::int32_t>>& sampleOf,
            VOQThreadPool& pool);
  // Read for a single whole grid read from its lattice (VOQCldLattice::IsFullGrid) whose
  // every point is active and one of the `samples`, in point order (sample i is point i + 1);
  // false, nothing read, for any other input. O(1).
  bool ReadWholeGrid(const std::vector<VOQCldUniCell*>& cells, std::size_t samples);
  // Per sample of n: 1 when a triangle uses it.
  std::vector<std::uint8_t> Used(std::size_t n) const;
  // Sample s becomes number[s] (every sample that a triangle uses has one).
  void Renumber(const std::vector<std::int32_t>& number);
  // The outline, from the samples' positions in the working plane (u, v), in chunks on the
  // pool (the result does not depend on it); the triangles are released.
  std::vector<std::array<std::uint32_t, 2>> Outline(std::span<const double> u, std::span<const double> v,
                                                    VOQThreadPool& pool);

 private:
  std::vector<std::array<std::uint32_t, 3>> triangles_;
  const VOQCldLattice* grid_ = nullptr;  // the whole grid read in place of triangles_
  std::size_t gridSamples_ = 0;
};
