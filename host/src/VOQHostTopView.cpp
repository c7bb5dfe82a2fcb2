/*
 * Draws one representation into an off-screen texture through a temporary parallel viewpoint, then
 * copies the exported pixels into the result. The model units per pixel, fixed first, set both the
 * image's size and the zoom, so the two must stay in step. The representation is attached to the
 * viewpoint for the draw alone.
 */
#include "VOQHostTopView.h"

#include <algorithm>
#include <cmath>

#include "IVisTextureExporter.h"
#include "VOQ3DRep.h"
#include "VOQ3DViewpoint.h"
#include "VOQHostError.h"
#include "VOQPixelImage.h"
#include "VOQSupport.h"
#include "VisTextureFactory.h"

VOQHostTopView VOQHostTopView::Render(VOQRep& rep, const VOQHostPlanBox& box, int longerSide) {
  auto* rep3d = dynamic_cast<VOQ3DRep*>(&rep);
  if (!rep3d) throw VOQHostError("the top view takes a 3D representation");
  const double spanX = box.maxX - box.minX, spanY = box.maxY - box.minY;
  // A box flat along one axis passes and gets one pixel across it.
  if (box.IsEmpty() || !(spanX > 0.0 || spanY > 0.0)) throw VOQHostError("the top view has nothing to show");
  if (longerSide < 1 || longerSide > VisTextureFactory::kMaxRenderTargetSide)
    throw VOQHostError("the top view's side is out of range");
  const double pixel = std::max(spanX, spanY) / longerSide;
  VOQHostTopView view;
  // The longer side is assigned, not computed, so rounding in the division cannot alter it. A box
  // of 1000 by 251 at 400 pixels has 2.5 units per pixel and a height of ceil(100.4) = 101.
  view.width = spanX >= spanY ? longerSide : std::clamp(static_cast<int>(std::ceil(spanX / pixel)), 1, longerSide);
  view.height = spanY > spanX ? longerSide : std::clamp(static_cast<int>(std::ceil(spanY / pixel)), 1, longerSide);

  IVisTexturePtr target = VisTextureFactory::CreateTextureGPUOnly(view.width, view.height, 4, 1);
  VOQSupport* support = target ? new VOQSupport(view.width, view.height) : nullptr;
  if (!support) throw VOQHostError("the renderer has no target for the top view");
  VOQSupport_var gpu;
  gpu.Attach(createGPUSupport(support, target, 0, nullptr));
  support->Release();
  if (!gpu) throw VOQHostError("the renderer has no target for the top view");

  // Centred on the box; the shorter side in pixels spans that many pixels of the box's.
  const double cx = (box.minX + box.maxX) / 2.0, cy = (box.minY + box.maxY) / 2.0;
  VOQ3DViewpoint_var viewpoint;
  viewpoint.Attach(new VOQ3DViewpoint(VOQMathPoint(cx, cy, 1e12), VOQMathVector(0.0, 0.0, -1.0),
                                      VOQMathVector(0.0, 1.0, 0.0), 1.0f, 1.0f, VOQ3DViewpoint::kParallel, 0.0f));
  if (!viewpoint) throw VOQHostError("the renderer has no viewpoint for the top view");
  // Uses the rounded pixel count, not the box's own span, to keep the scale at `pixel`: 101 pixels
  // of 2.5 units give 2 / 252.5.
  viewpoint->SetZoom(static_cast<float>(2.0 / (std::min(view.width, view.height) * pixel)));
  gpu->AddViewpoint(viewpoint, 1);
  viewpoint->BeginModification();
  viewpoint->AddRep(rep3d);
  viewpoint->EndModification();
  const HRESULT drawn = gpu->DrawSceneDirectly(nullptr, 0, 0);
  // Detaches the representation before the draw's result is looked at, so a failed draw does not
  // leave it in the viewpoint.
  viewpoint->BeginModification();
  viewpoint->RemoveRep(rep3d);
  viewpoint->EndModification();
  gpu->RemoveViewpoint(viewpoint);
  if (FAILED(drawn)) throw VOQHostError("the renderer could not draw the top view");

  VOQPixelImage* exported = nullptr;
  if (FAILED(IVisTextureExporter::Export(target, exported)) || !exported)
    throw VOQHostError("the renderer could not export the top view");
  VOQVar<VOQPixelImage> image;
  image.Attach(exported);
  int w = 0, h = 0;
  image->GetSize(w, h);
  // The copy below relies on this check: it takes rows of exactly 4 * w bytes and h of them.
  if (w != view.width || h != view.height || image->GetBytesPerPixel() != 4)
    throw VOQHostError("the renderer exported a top view of another size");
  // The target's rows are bottom-up.
  const std::size_t row = 4 * static_cast<std::size_t>(w);
  view.pixels.resize(row * static_cast<std::size_t>(h));
  // With h = 3, row 0 of the result comes from row 2 of the image.
  for (int r = 0; r < h; ++r)
    std::copy_n(image->GetPixels() + row * static_cast<std::size_t>(h - 1 - r), row,
                view.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(r)));
  return view;
}
