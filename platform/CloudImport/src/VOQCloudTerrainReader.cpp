/*
 * Answers bounding-box and unit queries for one terrain file. The reader itself holds the path,
 * the local-frame flag and the sampling percentage; the format kind and the Z scale come from the
 * shared factory at each call, so new factory options also change the boxes of readers made
 * earlier. No samples are kept here: each box query asks the terrain kernels again with the
 * settings then in force.
 */
#include "VOQCloudTerrainReader.h"

#include <cmath>

#include "VOQIZvrMagnitude.h"
#include "VOQParmDictionary.h"
#include "VOQTerrainFileHeader.h"
#include "VOQTerrainReadError.h"

VOQImplementClass(VOQCloudTerrainReader, TypeOfClass_Implementation, VOQICloudReadFile, "")

namespace {
// The length unit of the dictionary whose size is `metres` (within 1e-12, relative).
VOQIZvrUnit_var LengthUnitOfSize(double metres) {
  VOQIZvrMagnitude_var length = VOQParmDictionary::FindMagnitude("LENGTH");
  // Written as a negated comparison so that NaN is turned away along with zero and negative sizes.
  if (!length || !(metres > 0.0)) return nullptr;
  for (const VOQBaseUnknown_var& entry : length->ListUnits()) {
    VOQIZvrUnit_var unit = entry;
    // The tolerance is tight enough to keep near-equal units apart: the international foot (0.3048
    // m) and the US survey foot (about 0.3048006 m) differ by some 2e-6, relative.
    if (unit && std::fabs(unit->Convert(1.0) - metres) <= 1e-12 * metres) return unit;
  }
  return nullptr;
}
}  // namespace

VOQCloudTerrainReader* VOQCloudTerrainReader::Create(VOQCloudTerrainReaderFactory* factory,
                                                     const VOQUnicodeString& path) {
  if (!factory) return nullptr;
  return new VOQCloudTerrainReader(factory, path);
}

bool VOQCloudTerrainReader::HasLocalFrame() { return factory_->GetKind() == VOQTerrainFileFormat::kSRTM; }

HRESULT VOQCloudTerrainReader::SetLocalFrame(bool on) {
  // Switching the frame off is accepted for any format; only switching it on needs a format that
  // has one.
  if (on && !HasLocalFrame()) return E_INVALIDARG;
  localFrame_ = on;
  return S_OK;
}

HRESULT VOQCloudTerrainReader::SetSampling(float percent) {
  // There is no upper bound here: a percentage above 100 is stored as given.
  if (!std::isfinite(percent) || percent <= 0.0f) return E_INVALIDARG;
  sampling_ = percent;
  return S_OK;
}

HRESULT VOQCloudTerrainReader::GetBoundingBox(VOQMathBox& box) {
  box.SetToEmpty();
  const VOQTerrainFileFormat::Kind kind = factory_->GetKind();
  const VOQTerrainSamples samples =
      VOQTerrainFileFormat::Read(kind, path_.str(), VOQTerrainFileFormat::StepFor(kind, sampling_));
  // With no samples the caller gets S_FALSE and the box emptied above.
  if (samples.IsBoxEmpty()) return S_FALSE;
  // An SRTM tile reads relative to its corner; outside the local frame it is placed on the
  // globe.
  const double dx = (samples.hasTileCorner && !localFrame_) ? samples.cornerLongitude : 0.0;
  const double dy = (samples.hasTileCorner && !localFrame_) ? samples.cornerLatitude : 0.0;
  const double zScale = factory_->GetZScale();
  const double z1 = samples.zMin * zScale, z2 = samples.zMax * zScale;
  // A negative Z scale swaps the limits: heights 10 to 50 at scale -2 become -20 and -100, so they
  // are put back in order here.
  box.SetLimits(samples.xMin + dx, samples.xMax + dx, samples.yMin + dy, samples.yMax + dy, std::fmin(z1, z2),
                std::fmax(z1, z2));
  return S_OK;
}

HRESULT VOQCloudTerrainReader::GetUnit(VOQIZvrUnit_var& unit) {
  unit = nullptr;
  switch (factory_->GetKind()) {
    case VOQTerrainFileFormat::kSRTM:
      // SRTM heights are metres; the horizontal coordinates are degrees.
      unit = LengthUnitOfSize(1.0);
      break;
    case VOQTerrainFileFormat::kGeoTIFF: {
      VOQTerrainFileHeader header;
      std::string why;
      // An unreadable header leaves as an exception, not as a failed HRESULT.
      if (!VOQTerrainFileHeader::Read(VOQTerrainFileFormat::kGeoTIFF, path_.str(), false, header, why))
        throw VOQTerrainReadError("Elevation raster '" + path_.str() + "': " + why);
      // The vertical unit is consulted only when the header gives no horizontal size; a size that
      // matches no dictionary unit ends in S_FALSE.
      if (header.horizontalUnitInMetres > 0.0) unit = LengthUnitOfSize(header.horizontalUnitInMetres);
      else if (!header.verticalUnit.empty()) unit = VOQParmDictionary::FindUnit(header.verticalUnit.c_str());
      if (unit && !(unit->GetMagnitudeName() == "LENGTH")) unit = nullptr;
      break;
    }
    default:
      break;
  }
  return unit ? S_OK : S_FALSE;
}
