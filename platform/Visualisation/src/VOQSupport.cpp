/*
 * Holds viewpoints, an optional environment and view settings, and draws the viewpoints' reps into
 * a target texture through an offscreen rasteriser. createGPUSupport makes a support with a target
 * from an existing one, and DrawSceneDirectly refuses to draw without a target. ComputeViewExtents
 * turns image size, pixel ratio and zoom into the visible half extents from which the drawing
 * derives its pixel sizes. Viewpoints and environment are counted references, taken when given and
 * dropped on removal, replacement or destruction.
 */
#include "VOQSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "VOQFaultPoints.h"
#include "VOQOffscreenRasteriser.h"

VOQImplementClass(VOQSupport, TypeOfClass_Implementation, VOQBaseUnknown, "")

VOQSupport::VOQSupport(int width, int height) : width_(width), height_(height) {}

VOQSupport::~VOQSupport() {
  // Passing null releases the environment through the same path as a replacement.
  SetInfiniteEnvironment(nullptr);
  for (VOQ3DViewpoint* v : viewpoints_) v->Release();
}

HRESULT VOQSupport::SetPixelAspectRatio(float ratio) {
  // The ratio later serves as a factor and a divisor in ComputeViewExtents, so zero, negative,
  // infinite and NaN values are kept out.
  if (!std::isfinite(ratio) || !(ratio > 0.0f)) return E_INVALIDARG;
  ratio_ = ratio;
  return S_OK;
}

// A mode without an entry reads as 0, the same as one stored with 0.
int VOQSupport::GetViewMode(int mode) const {
  auto it = viewModes_.find(mode);
  return it == viewModes_.end() ? 0 : it->second;
}

// The new reference is taken before the old one is released, so giving the same environment again
// cannot destroy it in between.
void VOQSupport::SetInfiniteEnvironment(VOQVisInfiniteEnvironment* environment) {
  if (environment) environment->AddRef();
  if (VOQVisInfiniteEnvironment* previous = std::exchange(environment_, environment)) previous->Release();
}

// A viewpoint is listed and counted once: a duplicate gives S_FALSE without a second reference, so
// one RemoveViewpoint undoes it.
HRESULT VOQSupport::AddViewpoint(VOQ3DViewpoint* viewpoint, int) {
  if (!viewpoint) return E_INVALIDARG;
  if (std::find(viewpoints_.begin(), viewpoints_.end(), viewpoint) != viewpoints_.end()) return S_FALSE;
  viewpoint->AddRef();
  viewpoints_.push_back(viewpoint);
  return S_OK;
}

// Null or an unlisted viewpoint is merely not found and gives S_FALSE. The Release may drop the
// last reference, so the pointer is not used after it.
HRESULT VOQSupport::RemoveViewpoint(VOQ3DViewpoint* viewpoint) {
  auto it = std::find(viewpoints_.begin(), viewpoints_.end(), viewpoint);
  if (it == viewpoints_.end()) return S_FALSE;
  viewpoints_.erase(it);
  viewpoint->Release();
  return S_OK;
}

// The shorter image side gets the half extent 1 / zoom and the longer one grows with the image's
// proportions. With 200 x 100 pixels, ratio 1 and zoom 0.5, halfHeight is 2 and halfWidth is 4.
// The outputs stay untouched on E_INVALIDARG.
HRESULT VOQSupport::ComputeViewExtents(int width, int height, float pixelAspectRatio, float zoom, double& halfWidth,
                                       double& halfHeight) {
  if (width < 1 || height < 1 || !std::isfinite(pixelAspectRatio) || !(pixelAspectRatio > 0.0f) ||
      !std::isfinite(zoom) || !(zoom > 0.0f))
    return E_INVALIDARG;
  const double ratio = pixelAspectRatio;
  if (height <= width) {
    halfHeight = 1.0 / zoom;
    halfWidth = halfHeight * ratio * width / height;
  } else {
    halfWidth = 1.0 / zoom;
    halfHeight = halfWidth / ratio * height / width;
  }
  return S_OK;
}

// Works in two passes: every view is checked and computed before the first pixel is written, so an
// unsupported viewpoint leaves the target as it was. Null draws the listed viewpoints; a viewpoint
// given explicitly need not be listed.
HRESULT VOQSupport::DrawSceneDirectly(VOQ3DViewpoint* viewpoint, int, int) {
  if (!target_ || width_ < 1 || height_ < 1 || VOQFaultPoints::Hit("VOQSupport::DrawSceneDirectly")) return E_FAIL;
  std::vector<VOQ3DViewpoint*> drawn = viewpoint ? std::vector<VOQ3DViewpoint*>{viewpoint} : viewpoints_;
  std::vector<VOQOffscreenRasteriser::View> views;
  for (VOQ3DViewpoint* v : drawn) {
    VOQMathVector sight = v->GetSight();
    // Only parallel views straight down the z axis are drawn; 1e-9 absorbs rounding in the
    // normalised sight.
    if (v->GetProjectionType() != VOQ3DViewpoint::kParallel || sight.Normalize() != S_OK ||
        std::fabs(sight.GetX()) > 1e-9 || std::fabs(sight.GetY()) > 1e-9 || !(sight.GetZ() < 0.0))
      return E_NOTIMPL;
    // The image plane is parallel to x-y, so z is dropped and the up vector must still have a
    // direction without it.
    VOQMathVector up(v->GetUp().GetX(), v->GetUp().GetY(), 0.0);
    if (!up.IsFinite() || up.Normalize() != S_OK) return E_INVALIDARG;
    VOQOffscreenRasteriser::View view;
    double halfWidth = 0.0, halfHeight = 0.0;
    if (FAILED(ComputeViewExtents(width_, height_, ratio_, v->GetZoom(), halfWidth, halfHeight))) return E_INVALIDARG;
    view.width = width_;
    view.height = height_;
    view.eyeX = v->GetEye().GetX();
    view.eyeY = v->GetEye().GetY();
    view.upX = up.GetX();
    view.upY = up.GetY();
    // right = sight x up with sight (0, 0, -1).
    view.rightX = up.GetY();
    view.rightY = -up.GetX();
    // The full extent is twice the half extent: 200 x 100 pixels at ratio 1 and zoom 1 give 4 /
    // 200 and 2 / 100, so both pixel sides are 0.02.
    view.pixelWidth = 2.0 * halfWidth / width_;
    view.pixelHeight = 2.0 * halfHeight / height_;
    views.push_back(view);
  }
  // Counts draws that passed all the checks; refused calls do not show.
  ++draws_;
  // The rasteriser draws RGBA; an RGB target gets the colours without the alpha afterwards.
  const std::size_t pixels = static_cast<std::size_t>(width_) * height_;
  std::vector<std::uint8_t> rgbaOfRgb;
  std::uint8_t* rgba = target_->GetTexels(0);
  if (target_->GetFormat() == 3) {
    rgbaOfRgb.resize(4 * pixels);
    rgba = rgbaOfRgb.data();
  }
  // Without an environment the image starts as transparent black.
  const std::array<unsigned char, 4> clear =
      environment_ ? environment_->GetClearColour() : std::array<unsigned char, 4>{0, 0, 0, 0};
  // The first row pixel by pixel, the others copies of it.
  const std::size_t row = 4 * static_cast<std::size_t>(width_);
  for (std::size_t p = 0; p < row; p += 4) std::memcpy(rgba + p, clear.data(), 4);
  for (int r = 1; r < height_; ++r) std::memcpy(rgba + r * row, rgba, row);
  // The viewpoints share one image that is not cleared between them, so their order in the list
  // matters.
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    VOQOffscreenRasteriser rasteriser(views[i], rgba);
    for (VOQ3DRep* rep : drawn[i]->GetReps()) rasteriser.Draw(*rep);
  }
  if (target_->GetFormat() == 3) {
    std::uint8_t* rgb = target_->GetTexels(0);
    // Pixel 2, for example, goes from bytes 8 to 10 of the RGBA image to bytes 6 to 8 of the
    // target; byte 11, its alpha, is left out.
    for (std::size_t p = 0; p < pixels; ++p) std::copy(rgba + 4 * p, rgba + 4 * p + 3, rgb + 3 * p);
  }
  return S_OK;
}

// The texture must have one layer and exactly the size of `support`, otherwise the result is null.
// Flag, ratio and view modes are copied as they stand now, so later changes to `support` do not
// follow. Viewpoints and environment are not taken over and have to be given to the new support.
VOQSupport* createGPUSupport(VOQSupport* support, const IVisTexturePtr& texture, int, void*) {
  if (!support || !texture || texture->GetNbLayers() != 1 || texture->GetWidth() != support->GetWidth() ||
      texture->GetHeight() != support->GetHeight() || VOQFaultPoints::Hit("createGPUSupport"))
    return nullptr;
  auto* gpu = new VOQSupport(support->GetWidth(), support->GetHeight());
  if (!gpu) return nullptr;
  gpu->target_ = texture;
  gpu->flag_ = support->flag_;
  gpu->ratio_ = support->ratio_;
  gpu->viewModes_ = support->viewModes_;
  return gpu;
}
