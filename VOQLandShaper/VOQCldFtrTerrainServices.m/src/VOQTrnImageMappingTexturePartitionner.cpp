/*
 * Groups tiles by the pixel size of their image and checks that the groups can serve together. Run
 * fills partition_, has Gathering test the number of sizes, then wants one pixel format per group;
 * GetResult copies out what Run left, so Run comes first.
 */
#include "VOQTrnImageMappingTexturePartitionner.h"

#include "VOQPixelImage.h"

const int VOQTrnImageMappingTexturePartitionner::s_MaxNbImageForShaders = 32;

// Only the address of the list is kept, so the list must outlive the call of Run.
VOQTrnImageMappingTexturePartitionner::VOQTrnImageMappingTexturePartitionner(const TileList& tiles)
    : tiles_(&tiles) {}

VOQTrnImageMappingTexturePartitionner::~VOQTrnImageMappingTexturePartitionner() = default;

HRESULT VOQTrnImageMappingTexturePartitionner::Run() {
  for (const Tile& tile : *tiles_) {
    if (!tile.first) continue;
    int width = 0, height = 0;
    tile.first->GetSize(width, height);
    partition_.groups[{static_cast<unsigned int>(width), static_cast<unsigned int>(height)}].push_back(tile);
  }
  if (FAILED(Gathering())) return E_FAIL;
  for (const auto& [size, group] : partition_.groups) {
    if (group.size() < 2) continue;
    const VOQPixelImage::Format format = group.front().first->GetFormat();
    for (const Tile& tile : group)
      if (tile.first->GetFormat() != format) return E_FAIL;
  }
  return partition_.groups.size() > max_nb_partition_ ? E_FAIL : S_OK;
}

void VOQTrnImageMappingTexturePartitionner::GetResult(Partition_t& partition) const {
  if (&partition != &partition_) partition = partition_;
}

HRESULT VOQTrnImageMappingTexturePartitionner::Gathering() const {
  return partition_.groups.size() < static_cast<std::size_t>(s_MaxNbImageForShaders) ? S_OK : E_FAIL;
}
