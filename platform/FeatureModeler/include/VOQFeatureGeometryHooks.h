#pragma once
// What the feature modeler and the cloud-feature layer need of the geometry areas, which they
// know only by name: the geometric factory and topological data that a build works with, and
// how a build's result body is kept by the feature (as a counted object).
//
// The geometry areas (cloud geometry, geometric modeler) install their hooks once at load:
//   VOQFeatureGeometryHooks::SetCldBodyView([](VOQCldBody* b) -> VOQBaseUnknown* { return b; });
//   VOQFeatureGeometryHooks::SetBodyView([](VOQBody* b) -> VOQBaseUnknown* { return b; });
//   VOQFeatureGeometryHooks::SetBuildGeometry(&OpenForFeature, &Close);
// A natural OpenForFeature takes the factory that the feature's document keeps
// (VOQDocument::GetGeometricFactory, made and set there on first use) and makes new
// topological data; Close deletes the topological data.
// Until they do, builds get a null factory and null topological data, and a build that
// returns a body cannot store it (the base build reports that as its failure).
// A build's body belongs to the factory it was made in; the feature that keeps it as its
// result takes a reference of its own.
class VOQBaseUnknown;
class VOQISpecObject;
class VOQCldBody;
class VOQBody;
class VOQGeoFactory;
class VOQTopData;

class VOQFeatureGeometryHooks {
 public:
  // The object that a body is (no reference added); null for a null body.
  using CldBodyView = VOQBaseUnknown* (*)(VOQCldBody* body);
  using BodyView = VOQBaseUnknown* (*)(VOQBody* body);
  // The factory and new topological data for building `feature` (either may come back
  // null); `close` ends what `open` began (deletes the topological data).
  using OpenBuildGeometry = void (*)(VOQISpecObject* feature, VOQGeoFactory*& factory, VOQTopData*& topData);
  using CloseBuildGeometry = void (*)(VOQGeoFactory* factory, VOQTopData* topData);

  static void SetCldBodyView(CldBodyView view);
  static void SetBodyView(BodyView view);
  static void SetBuildGeometry(OpenBuildGeometry open, CloseBuildGeometry close);
  static CldBodyView GetCldBodyView();
  static BodyView GetBodyView();

  // Null when no view is installed or the body is null.
  static VOQBaseUnknown* AsObject(VOQCldBody* body);
  static VOQBaseUnknown* AsObject(VOQBody* body);
  // Null factory and topological data when no hook is installed.
  static void OpenForBuild(VOQISpecObject* feature, VOQGeoFactory*& factory, VOQTopData*& topData);
  static void CloseAfterBuild(VOQGeoFactory* factory, VOQTopData* topData);
};
