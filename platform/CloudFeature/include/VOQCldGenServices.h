#pragma once
// Generic services of cloud features: the geometry that a feature holds, the part document
// and containers it lives in, the factories that make features beside it, its redraw, the
// check of its meshes, the model's geometric factory and the information lines of an import.
#include "VOQCldBody.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQISpecObject.h"
#include "VOQList.h"
#include "VOQMathTransformation.h"

VOQDeclareListVal(VOQUnicodeString);

class VOQBody;
class VOQDocument;
class VOQGeoFactory;
class VOQICldFactory;
class VOQIContainerOfDocument;
class VOQIGSMFactory;

class VOQCldGenServices {
 public:
  // The cloud body of a feature: the result body of its last build when that is a cloud
  // body; null for a null feature, a feature without result, or a topological result. Not
  // counted: the body belongs to its factory and the feature keeps a reference on it.
  static VOQCldBody* GetCldBody(const VOQISpecObject_var& feature);
  // The topological body of a feature (a curve, a surface): the result body of its last build
  // when that is a topological body (VOQGmoUtilitiesBody::GetBody); null for a null feature,
  // a feature without result, or a cloud result. Not counted, as above.
  static VOQBody* GetBody(const VOQISpecObject_var& feature);

  // The part document that holds the feature: the part its VOQIMechanicalFeature gives (the
  // document of its container; for a feature extension, that of the feature it extends).
  // Not counted: the document outlives its features. Null for a null feature, a feature
  // outside any document, or when the part cannot be had.
  static VOQDocument* GetPartDocument(const VOQISpecObject_var& feature);
  // The containers of a document (its VOQIContainerOfDocument), counted: the caller releases
  // them. Null for a null document or when it does not answer the interface.
  static VOQIContainerOfDocument* GetContainerOfDocument(VOQDocument* document);

  // The cloud factory (VOQICldFactory) and the shape-design factory (VOQIGSMFactory) of the
  // container that holds the feature, so that what they make lives beside it. Counted: the
  // caller releases the factory. Null for a null feature, a feature without container, or a
  // container that does not answer the interface.
  static VOQICldFactory* GetCldFactory(const VOQISpecObject_var& feature);
  static VOQIGSMFactory* GetGSMFactory(const VOQISpecObject_var& feature);
  // The geometric factory of the part that holds the feature (the one its document keeps,
  // VOQDocument::GetGeometricFactory), in which the feature's builds make their bodies. Not
  // counted: the document keeps it. Null for a null feature, a feature outside any part, or a
  // part that has no factory yet.
  static VOQGeoFactory* GetGeoFactory(const VOQISpecObject_var& feature);

  // Asks the host to draw the feature again through its notifier (VOQIMMNotifier::Redraw with
  // the feature itself). S_OK; E_FAIL for a null feature, a feature without notifier, or
  // when the notifier fails.
  static HRESULT RedrawObject(const VOQISpecObject_var& feature);
  // Gives the feature the colour (red, green, blue, opaque) for its geometry of kind
  // `geometry` (a VOQVisGeomType value; 4 its points) in its visual properties
  // (VOQIVisProperties). The status of the write; E_FAIL for a null feature or a feature
  // without visual properties; E_INVALIDARG for a kind that is no VOQVisGeomType value.
  // It lives with the visual properties, in the visualisation area.
  static HRESULT ChangeColor(const VOQISpecObject_var& feature, int geometry, unsigned char red, unsigned char green,
                             unsigned char blue);

  // Checks that the triangle meshes of the feature's cloud body can carry a terrain: each
  // triangle-mesh cell that has triangles to check (`option` 0: its active triangles; any
  // other value: all its triangles), taken alone, must be a 2-manifold surface in one piece.
  // Cells are checked in body order and the first fault found answers:
  //   0  every mesh checked is sound;
  //   1  null feature;
  //   2  nothing to check: no cloud body, or no triangle-mesh cell with triangles to check;
  //   3  an edge shared by three triangles or more (non-manifold edges);
  //   4  a vertex whose triangles do not form one fan (non-manifold vertices);
  //   5  triangles in several pieces joined by no edge (connected zones);
  //   6  two triangles along an edge with opposite orientations;
  //   7  a vertex of a checked triangle whose coordinates are not finite.
  // Within a cell, faults are looked for in the order 7, 3, 4, 6, 5. Cost O(T) per cell of T
  // triangles (a sort of each vertex's neighbours aside), with about 16 bytes per triangle and
  // 8 per vertex beside the mesh; the vertices are looked at on the hardware's threads.
  static int CheckMesh(const VOQISpecObject_var& feature, int option);

  // Brings the feature up to date (VOQISpecObject::Update: its build runs when it is not up
  // to date): the update's status; E_FAIL for a null feature.
  static HRESULT Update(const VOQISpecObject_var& feature);

  // The interactive name of a feature, the one the user sees ("TrnSurface.1" for a feature
  // that a container made and nobody renamed): S_OK; E_FAIL with an empty name for a null
  // feature.
  static HRESULT GetCldInteractiveName(const VOQISpecObject_var& feature, VOQUnicodeString& name);

  // The placement of the part being worked in, in the model's space: what maps the part's
  // own coordinates to those the host shows. The identity until the host places the part
  // (SetPartTransformation); one placement for the process.
  static VOQMathTransformation GetPartTransformation();
  static void SetPartTransformation(const VOQMathTransformation& placement);

  // The protected geometric factory of the feature's document: the model's factory that
  // builds work in (made and kept by the document on first use). Counted: the caller
  // releases it. Null for a null feature or a feature outside any document.
  static VOQGeoFactoryProtected* GetZEKFactory(const VOQISpecObject_var& feature);

  // The information lines of an import of `feature` into `body`, appended to `lines`, texts
  // of catalog "VOQCldImportTerrainBuild" followed by the figures ("C" locale): the cells
  // imported, the points (active), the triangles (active, over the triangle-mesh cells) and
  // the box in model units ("[xmin, xmax] x [ymin, ymax] x [zmin, zmax]", 3 decimals). S_OK;
  // S_FALSE with the one line "NoData" for a null body or a body without cell; E_FAIL,
  // nothing appended, for a null feature. Cost O(cells + points).
  static HRESULT CollectImportInfo(const VOQISpecObject_var& feature, VOQListValVOQUnicodeString& lines,
                                   VOQCldBody* body);

  // A model value in the user's current unit of its magnitude (VOQExtremeScaleServices::
  // GetCurrentUnit): for the magnitude "LENGTH" (any case), `value` in model millimetres
  // becomes the current length unit (12.5 mm in M: 0.0125); any other magnitude answers the
  // value as given. `context` (a feature, an extension, a document or null) does not change
  // the answer in the stand-in. Never fails.
  static double ModelToSessionUnit(double value, const VOQString& magnitude, const VOQBaseUnknown_var& context);
};
