#pragma once
// A drawing support of the host's visualisation, and the offscreen renderer that draws into a
// texture.
//
// A VOQSupport of width x height pixels holds the settings of a drawing: its viewpoints
// (VOQ3DViewpoint, with the representations they show), its infinite environment (the
// background), its pixel aspect ratio, view modes, global ambient light and flag. A support
// made by createGPUSupport also has a render target, a texture of its size (typically
// VisTextureFactory::CreateTextureGPUOnly), and DrawSceneDirectly draws into it; the target
// is read back with IVisTextureExporter::Export.
//
// DrawSceneDirectly draws with a deterministic software rasteriser, unlit:
// - the target is first cleared to the environment's background (VOQVisInfiniteEnvironment:
//   transparent black without one);
// - each viewpoint is a parallel projection along -z: its sight must point along -z and its
//   projection type be parallel (0); the picture is centred on the eye's x and y, its rows
//   run along the up direction projected on the plan (which must not vanish), its columns
//   along sight x up. Along the picture's shorter side in pixels (the rows on a tie) the view
//   spans 2 / zoom model units; along the other, the pixel counts and the pixel aspect ratio
//   (the width of a pixel over its height, in model units) give the span
//   (ComputeViewExtents);
// - rows are bottom-up: row 0 is the lower edge (the target is exported so, as pixel images
//   are); pixel centres are sampled, with the top-left fill rule on edges; the highest z
//   wins, with no depth clipping; faces only (VOQ3DFaceGP) are drawn, each with the material
//   its representations give it (VOQRep::SetGraphicMaterial, VOQGraphicMaterial.h) or its
//   attribute colour and opacity, laid over what is drawn by alpha.
// Recorded and not drawn: the view modes, the ambient light, the flag, the options of
// AddViewpoint and DrawSceneDirectly.
//
// Cost of a draw: O(vertices + triangles + covered pixels) of its representations, plus the
// clearing; memory one float of depth per pixel during the draw.
#include <array>
#include <map>
#include <vector>

#include "IVisTexture.h"
#include "VOQ3DViewpoint.h"
#include "VOQBaseUnknown.h"
#include "VOQVar.h"
#include "VOQVisInfiniteEnvironment.h"

class VOQSupport : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // Made with the object model's allocator (null when memory is exhausted); the caller holds
  // its one reference. A support of fewer than 1 pixel along a side never draws.
  VOQSupport(int width, int height);

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // The render target; null for a support made without one.
  const IVisTexturePtr& GetTarget() const { return target_; }

  void SetOffscreenFlag(int flag) { flag_ = flag; }
  int GetOffscreenFlag() const { return flag_; }
  // A new support's ratio is 1. E_INVALIDARG, nothing changed, for a ratio that is not finite
  // or not above 0.
  HRESULT SetPixelAspectRatio(float ratio);
  float GetPixelAspectRatio() const { return ratio_; }
  void SetViewMode(int mode, int value) { viewModes_[mode] = value; }
  // The value given to `mode`; 0 when none was.
  int GetViewMode(int mode) const;
  void SetGlobalAmbientLight(float red, float green, float blue) { ambient_ = {red, green, blue}; }
  std::array<float, 3> GetGlobalAmbientLight() const { return ambient_; }
  // Keeps `environment` (a reference taken; null drops it).
  void SetInfiniteEnvironment(VOQVisInfiniteEnvironment* environment);
  VOQVisInfiniteEnvironment* GetInfiniteEnvironment() const { return environment_; }

  // Adds `viewpoint` (a reference taken); `option` is recorded. S_OK; S_FALSE when it was
  // added already; E_INVALIDARG for null.
  HRESULT AddViewpoint(VOQ3DViewpoint* viewpoint, int option);
  // Removes it (its reference released): S_OK; S_FALSE when it was not added.
  HRESULT RemoveViewpoint(VOQ3DViewpoint* viewpoint);
  const std::vector<VOQ3DViewpoint*>& GetViewpoints() const { return viewpoints_; }

  // Draws `viewpoint`, or every viewpoint added when it is null, into the render target (see
  // above). S_OK; E_FAIL without a render target or when the fault point
  // "VOQSupport::DrawSceneDirectly" is armed; E_NOTIMPL (nothing drawn) for a viewpoint that
  // is not a parallel view along -z, E_INVALIDARG for one whose up direction has no part in
  // the plan. The two options are recorded.
  HRESULT DrawSceneDirectly(VOQ3DViewpoint* viewpoint, int option1, int option2);
  int GetNbDraws() const { return draws_; }

  // The half extents (model units) of the view of a support of width x height pixels at
  // `pixelAspectRatio` and `zoom` (see above). E_INVALIDARG for sizes below 1, or a ratio or a
  // zoom that is not finite and above 0.
  static HRESULT ComputeViewExtents(int width, int height, float pixelAspectRatio, float zoom, double& halfWidth,
                                    double& halfHeight);

 protected:
  ~VOQSupport() override;

 private:
  friend VOQSupport* createGPUSupport(VOQSupport* support, const IVisTexturePtr& texture, int option, void* context);
  int width_;
  int height_;
  IVisTexturePtr target_;
  int flag_ = 0;
  float ratio_ = 1.0f;
  std::map<int, int> viewModes_;
  std::array<float, 3> ambient_{0.0f, 0.0f, 0.0f};
  VOQVisInfiniteEnvironment* environment_ = nullptr;  // counted
  std::vector<VOQ3DViewpoint*> viewpoints_;          // counted
  int draws_ = 0;
};
VOQDeclareHandle(VOQSupport);

// A new support (the caller's one reference) drawing into `texture`: the size, flag, pixel
// aspect ratio and view modes of `support`, which the caller may release at once. `option`
// and `context` are recorded by nothing. Null for a null support or texture, a texture of
// another size than the support's or with more than one layer, or when the fault point
// "createGPUSupport" is armed.
VOQSupport* createGPUSupport(VOQSupport* support, const IVisTexturePtr& texture, int option, void* context);
