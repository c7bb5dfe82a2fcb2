#pragma once
// Groups the image tiles of the shader pipeline by pixel size and checks that the tiles of
// each group share one pixel format: a texture array on the graphics card holds layers of
// one size and one format only.
//
// A tile is a pixel image and its rectangle in the part's XY frame (x at the first column,
// x at the end column, y at the first row, y at the end row).
//
// Use: construct on the caller's tile list (kept by address, not copied: it must outlive the
// partitioner and stay unchanged during Run), SetMaxNbPartition, Run, then GetResult.
//
// Run(): appends every tile with an image to the group of its size (width, height), in list
//   order (a second Run appends them again); then E_FAIL when there are 32 groups or more,
//   when two tiles of one group differ in pixel format (a group of one tile is never
//   compared), or when there are more groups than the maximum (0 until set); S_OK otherwise,
//   also for an empty list. The groups built stay after a failure. Cost: O(tiles log groups).
// GetResult(partition): partition := a copy of the groups.
// The partition refers to the tile images without holding references.
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "VOQLandShaperExport.h"
#include "VOQTypes.h"

class VOQPixelImage;

class ExportedByVOQLandShaper VOQTrnImageMappingTexturePartitionner {
 public:
  using Tile = std::pair<VOQPixelImage*, std::array<float, 4>>;
  using TileList = std::vector<Tile>;

  // The tiles by size: key (width, height) in pixels, ordered by width then height.
  struct Partition_t {
    std::map<std::array<unsigned int, 2>, TileList> groups;
  };

  explicit VOQTrnImageMappingTexturePartitionner(const TileList& tiles);
  virtual ~VOQTrnImageMappingTexturePartitionner();
  VOQTrnImageMappingTexturePartitionner(const VOQTrnImageMappingTexturePartitionner&) = delete;
  VOQTrnImageMappingTexturePartitionner& operator=(const VOQTrnImageMappingTexturePartitionner&) = delete;

  void SetMaxNbPartition(unsigned int maximum) { max_nb_partition_ = maximum; }
  HRESULT Run();
  void GetResult(Partition_t& partition) const;

 protected:
  // S_OK while there are fewer than s_MaxNbImageForShaders groups, else E_FAIL.
  HRESULT Gathering() const;
  static const int s_MaxNbImageForShaders;

 private:
  const TileList* tiles_;
  unsigned int max_nb_partition_ = 0;
  Partition_t partition_;
};
