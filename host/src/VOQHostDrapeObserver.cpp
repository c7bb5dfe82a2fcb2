/*
 * Collects what an image mapping reports while it computes its texture, and explains the outcome
 * codes. The callbacks only append or count, so the creator can read Done() once the display has
 * returned and hand a code to IsFailure and Meaning.
 */
#include "VOQHostDrapeObserver.h"

#include "VOQHostProgress.h"

VOQImplementClass(VOQHostDrapeObserver, TypeOfClass_Implementation, VOQITrnImageMappingObserver, "")

HRESULT VOQHostDrapeObserver::OnComputationDone(const VOQITrnImageMappingObservable_var&,
                                                const eTrnImageMappingInfo& info, bool) {
  done_.push_back(static_cast<int>(info));
  return S_OK;
}

HRESULT VOQHostDrapeObserver::OnProgress(const VOQITrnImageMappingObservable_var&, int percent,
                                         const VOQUnicodeString&) {
  // The mapping counts to 100 and the progress line to 1: 45 becomes 0.45.
  progress_.Update(percent / 100.0);
  return S_OK;
}

HRESULT VOQHostDrapeObserver::OnComputationFailed(const VOQITrnImageMappingObservable_var&) {
  ++failures_;
  return S_OK;
}

const char* VOQHostDrapeObserver::Meaning(int info) {
  switch (info) {
    case TrnIMInfo_Done:
      return "the images were draped as asked";
    case TrnIMInfo_MergeFailed:
      return "the merge of the images failed (a copy failed, an image misses the terrain, or the merged file could "
             "not be written)";
    case TrnIMInfo_Coarser:
      return "the merged texture is coarser than asked (its pixel was raised to 8.5e-5 of the merged extent)";
    case TrnIMInfo_NoTransparentRaster:
      return "transparency was asked and no image has four bands";
    case TrnIMInfo_MixedDataTypes:
      return "the images' bands have different data types";
    case TrnIMInfo_OpaqueFormat:
      return "draped, but a JPEG or BMP image cannot be transparent";
    default:
      return "an outcome the host does not know";
  }
}

bool VOQHostDrapeObserver::IsFailure(int info) {
  // A coarser texture or an opaque format still leaves a draped terrain, so neither is a failure;
  // a code that Meaning does not know is not one either.
  return info == TrnIMInfo_MergeFailed || info == TrnIMInfo_NoTransparentRaster || info == TrnIMInfo_MixedDataTypes;
}
