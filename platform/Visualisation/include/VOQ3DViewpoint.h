#pragma once
// A camera of an offscreen support (VOQSupport::AddViewpoint) and the representations it
// shows.
//
// What the offscreen renderer uses (see VOQSupport.h): the eye's x and y, the sight, the up
// direction, the projection type and the zoom. Recorded and not drawn: the focus, the depth
// and angle given at construction, the target position.
//
// Representations are added and removed inside a modification (BeginModification ...
// EndModification), as the host's viewpoints require: outside one, AddRep and RemoveRep are
// refused.
#include <vector>

#include "VOQ3DRep.h"
#include "VOQBaseUnknown.h"
#include "VOQMathPoint.h"
#include "VOQMathVector.h"
#include "VOQVar.h"

class VOQ3DViewpoint : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // Projection types: 0 parallel (the one drawn), 1 conical.
  static constexpr int kParallel = 0;
  static constexpr int kConical = 1;

  // Made with the object model's allocator (null when memory is exhausted); the caller holds
  // its one reference. Zoom 1.
  VOQ3DViewpoint(const VOQMathPoint& eye, const VOQMathVector& sight, const VOQMathVector& up, float focus,
                 float depth, int projectionType, float angle);

  const VOQMathPoint& GetEye() const { return eye_; }
  const VOQMathVector& GetSight() const { return sight_; }
  const VOQMathVector& GetUp() const { return up_; }
  float GetFocus() const { return focus_; }
  float GetDepth() const { return depth_; }
  float GetAngle() const { return angle_; }

  void SetProjectionType(int type) { projection_ = type; }
  int GetProjectionType() const { return projection_; }
  void SetTargetPosition(const VOQMathPoint& target) { target_ = target; }
  const VOQMathPoint& GetTargetPosition() const { return target_; }
  void SetFocus(float focus) { focus_ = focus; }
  // The parallel projection's scale: along the shorter side of the image (in pixels) the view
  // spans 2 / zoom model units (VOQSupport::ComputeViewExtents). E_INVALIDARG, nothing
  // changed, for a zoom that is not finite or not above 0.
  HRESULT SetZoom(float zoom);
  float GetZoom() const { return zoom_; }

  void BeginModification() { ++modifying_; }
  // E_UNEXPECTED when no modification is open.
  HRESULT EndModification();
  bool IsModifying() const { return modifying_ > 0; }
  // Adds `rep` (a reference is taken). S_OK; S_FALSE when it is shown already; E_INVALIDARG
  // for null; E_UNEXPECTED outside a modification.
  HRESULT AddRep(VOQ3DRep* rep);
  // Removes `rep` (its reference released). S_OK; S_FALSE when it is not shown; E_UNEXPECTED
  // outside a modification.
  HRESULT RemoveRep(VOQ3DRep* rep);
  // The representations shown, in the order they were added (not counted).
  const std::vector<VOQ3DRep*>& GetReps() const { return reps_; }

 protected:
  ~VOQ3DViewpoint() override;

 private:
  VOQMathPoint eye_;
  VOQMathVector sight_;
  VOQMathVector up_;
  float focus_;
  float depth_;
  int projection_;
  float angle_;
  VOQMathPoint target_;
  float zoom_ = 1.0f;
  int modifying_ = 0;
  std::vector<VOQ3DRep*> reps_;  // counted
};
VOQDeclareHandle(VOQ3DViewpoint);
