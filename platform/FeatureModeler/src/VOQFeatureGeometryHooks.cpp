/*
 * Lets the feature modeler reach geometry code through four function pointers instead of calling
 * it directly. The setters store the pointers, the getters hand back the two view pointers, and
 * AsObject, OpenForBuild and CloseAfterBuild call through whatever is installed. With nothing
 * installed, the views give null, opening leaves both outputs null and closing does nothing.
 */
#include "VOQFeatureGeometryHooks.h"

#include <atomic>

namespace {
// Installed once at load by the geometry areas and read by builds on the host thread; atomics
// keep a late installation well defined all the same.
std::atomic<VOQFeatureGeometryHooks::CldBodyView> g_cldBodyView{nullptr};
std::atomic<VOQFeatureGeometryHooks::BodyView> g_bodyView{nullptr};
std::atomic<VOQFeatureGeometryHooks::OpenBuildGeometry> g_open{nullptr};
std::atomic<VOQFeatureGeometryHooks::CloseBuildGeometry> g_close{nullptr};
}  // namespace

void VOQFeatureGeometryHooks::SetCldBodyView(CldBodyView view) { g_cldBodyView = view; }
void VOQFeatureGeometryHooks::SetBodyView(BodyView view) { g_bodyView = view; }
void VOQFeatureGeometryHooks::SetBuildGeometry(OpenBuildGeometry open, CloseBuildGeometry close) {
  g_open = open;
  g_close = close;
}
VOQFeatureGeometryHooks::CldBodyView VOQFeatureGeometryHooks::GetCldBodyView() { return g_cldBodyView; }
VOQFeatureGeometryHooks::BodyView VOQFeatureGeometryHooks::GetBodyView() { return g_bodyView; }

VOQBaseUnknown* VOQFeatureGeometryHooks::AsObject(VOQCldBody* body) {
  // Read once into a local, so that the pointer tested is also the pointer called, even if a
  // setter runs in between.
  CldBodyView view = g_cldBodyView;
  return body && view ? view(body) : nullptr;
}

VOQBaseUnknown* VOQFeatureGeometryHooks::AsObject(VOQBody* body) {
  BodyView view = g_bodyView;
  return body && view ? view(body) : nullptr;
}

void VOQFeatureGeometryHooks::OpenForBuild(VOQISpecObject* feature, VOQGeoFactory*& factory, VOQTopData*& topData) {
  // Cleared first, so that a caller reads null and not stale pointers when no opener is installed.
  factory = nullptr;
  topData = nullptr;
  if (OpenBuildGeometry open = g_open) open(feature, factory, topData);
}

void VOQFeatureGeometryHooks::CloseAfterBuild(VOQGeoFactory* factory, VOQTopData* topData) {
  if (CloseBuildGeometry close = g_close) close(factory, topData);
}
