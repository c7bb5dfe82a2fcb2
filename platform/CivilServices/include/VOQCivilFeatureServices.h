#pragma once
// The host's civil-engineering feature services: instantiation of catalog features,
// feature extensions by key, representation references and their applicative containers,
// knowledge parameters of attributes, and the elements that external links point to.
//
// Every operation answers E_FAIL (a null handle for the ones that answer a handle) for null
// arguments, for failed look-ups, and when the fault point named after it
// ("VOQCivilFeatureServices::InstanciateFeature" ...) is armed; outputs are then untouched.
#include "VOQBaseUnknown.h"
#include "VOQIContainer.h"
#include "VOQIPLMNavReference.h"
#include "VOQIPLMNavRepReference.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"
#include "VOQISpecObject.h"
#include "VOQIZvrParm.h"
#include "VOQString.h"

class VOQBody;
class VOQGeoFactory;
class VOQTopData;

class VOQCivilFeatureServices {
 public:
  // A new feature of type `type` from catalog `catalog` in `container` (an object that
  // answers VOQIContainer), which keeps it. Null when the catalog has no such type.
  static VOQISpecObject_var InstanciateFeature(VOQBaseUnknown* container, const VOQString& type,
                                               const VOQString& catalog);

  // Feature extensions under a key "`Type`@`Catalog`" (VOQISpecObject::AddFeatureExtension):
  // Add answers S_OK for a new extension, S_FALSE with the one already there.
  static HRESULT AddFeatureExtension(const VOQISpecObject_var& feature, const VOQString& key,
                                     VOQISpecObject_var& extension);
  static HRESULT GetFeatureExtension(const VOQISpecObject_var& feature, const VOQString& key,
                                     VOQISpecObject_var& extension);
  static HRESULT RemoveFeatureExtension(const VOQISpecObject_var& feature, const VOQString& key);
  // The feature that the feature extension `extension` extends; null for a feature that is
  // no extension (or no longer extends one).
  static VOQISpecObject_var GetExtendedObject(const VOQISpecObject_var& extension);

  // The representation reference of the document that holds the feature; null when the
  // feature has no document.
  static VOQIPLMNavRepReference_var GetPLMNavRepReferenceFromFeature(const VOQISpecObject_var& feature);
  // The PLM reference that the document holding the feature represents (through the
  // document's VOQILinkableObject); null when the feature has no document.
  static VOQIPLMNavReference_var GetPLMNavReferenceFromFeature(const VOQISpecObject_var& feature);
  // The PLM reference of the part that an imported part (an object that answers
  // VOQIMechanicalImportInternal, such as a "MechanicalImport" feature) brings in. S_OK with
  // it; E_FAIL (output untouched) for an object that is no import or an import that points
  // at no PLM reference.
  static HRESULT GetPartReferenceFromImport(VOQBaseUnknown* import, VOQIPLMNavReference_var& reference);
  // The applicative container `name` of a representation reference, made on first request
  // with the late type `lateType` (null: "VOQFeatCont").
  static HRESULT GetContFromRepRef(const VOQIPLMNavRepReference_var& reference, const VOQString& name,
                                   VOQIContainer_var& container, const char* lateType = nullptr);

  // The knowledge parameter of an attribute: the parameter a tk_parm attribute holds
  // (E_FAIL when it holds none), or for a tk_double, tk_integer or tk_boolean attribute a
  // parameter over the attribute's value (VOQZvrAttributeParm; a new one per call, titled
  // with the name the value was published under, else the attribute's name). E_FAIL for
  // any other value type.
  static HRESULT GetZvrParm(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, VOQIZvrParm_var& parm);
  // The double value of a parameter attribute or of a double attribute: `flag` 1 in stored
  // (model) units, 0 in SI base units. E_FAIL when the attribute holds no value.
  static HRESULT GetZvrDoubleValue(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, double& value, int flag = 1);
  static HRESULT SetZvrDoubleValue(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, double value, int flag = 1);

  // The element an external link (tk_external) points to; E_FAIL when it points nowhere.
  static HRESULT GetPointedElement(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, VOQBaseUnknown_var& element);
  // The element behind an external link: the document of a universal link
  // (VOQOmbUniversalLink), any other pointed element as it is. E_FAIL when the link points
  // nowhere or its document has gone.
  static HRESULT GetExternalElement(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, VOQBaseUnknown_var& element);

  // The tessellation of a curve feature: a new polyhedral body in `factory` holding the wires
  // of the feature's topological body (VOQCldGenServices::GetBody), in their order, over
  // copies of the vertices they use (in order of first use), with the body's recorded sag;
  // triangles and points of the feature are left out. The stand-in's curves are their own
  // polylines, so no point is added. The body is reported to `topData` (when given) as
  // "TessellateSpec"; the caller owns it (removes it from the factory) and `flag` := 1 tells
  // so. Null, `flag` := 0, for a null factory or feature, a feature without topological body
  // or without wire, and when the fault point "VOQCivilFeatureServices::TessellateSpec" is
  // armed. Cost O(n) for the wires' n vertices.
  static VOQBody* TessellateSpec(VOQGeoFactory* factory, VOQTopData* topData, const VOQISpecObject_var& feature,
                                 int& flag);

  // Whether the feature is hidden: its show state (VOQIVisProperties, property VOQVPShow of
  // the whole object) is 0. S_OK; E_FAIL for a null feature or when the state cannot be read.
  // The show state belongs to the visualisation, whose area defines this operation.
  static HRESULT IsObjectHidden(const VOQISpecObject_var& feature, bool& hidden);
};
