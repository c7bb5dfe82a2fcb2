/*
 * Reads, sets, adds and removes the geolocation of a PLM reference, and carries points and point
 * clouds from one coordinate reference system to another. The axis and CRS accessors go through
 * ExtensionOf, which gets the reference from GetReference and then its geolocation extension; a
 * null feature stands for the active occurrence of the current editor. ComputeModifiedCldBody
 * places a copy of a cloud by the frame of that extension, converts the copy's points in one batch
 * and refreshes its boxes. Raw references from GetReference are counted, so each user releases
 * them.
 */
#include "VOQTrnGeolocationServices.h"

#include <cmath>
#include <vector>

#include "VOQAssert.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCivilPLMServices.h"
#include "VOQCldGenServices.h"
#include "VOQCldTolerance.h"
#include "VOQCldUniCell.h"
#include "VOQCloneManager.h"
#include "VOQFrmEditor.h"
#include "VOQIGLCartesian2DExtension.h"
#include "VOQIGLCartesian3DExtension.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQIGLServices.h"
#include "VOQMathConstants.h"
#include "VOQMathLine.h"
#include "VOQMathTransformation.h"
#include "VOQTrnFeatureServices.h"
#include "VOQTrnImportServices.h"

namespace {

constexpr const char* kSource = "VOQCldFtrTerrainServices.m/src/VOQTrnGeolocationServices";
// The line of the report of a null body, as the host's support tools know it.
constexpr int kNullBodyLine = 584;

// The PLM occurrence on the current editor's active path, counted; null when there is none.
VOQIPLMNavOccurrence_var ActiveOccurrence() {
  // Attach takes over the count that SearchObject hands out, so no further release is needed here.
  // A search that finds nothing gives a null variable, which callers test.
  VOQFrmEditor* editor = VOQFrmEditor::GetCurrentEditor();
  if (!editor || !editor->GetUIActiveObject()) return nullptr;
  const VOQPathElement path = *editor->GetUIActiveObject();
  VOQIPLMNavOccurrence_var occurrence;
  occurrence.Attach(static_cast<VOQIPLMNavOccurrence*>(path.SearchObject(VOQIPLMNavOccurrence::ClassId())));
  return occurrence;
}

// The extension of the feature's reference (see the header); S_OK only with one.
HRESULT ExtensionOf(const VOQISpecObject_var& feature, VOQIGLExtension_var& extension) {
  // The counted reference is released here once the interface variable has done its work. Each
  // failure on the way, and a success without an extension, ends as plain E_FAIL, so callers
  // cannot tell a missing reference from a missing geolocation.
  VOQIPLMNavReference* reference = nullptr;
  HRESULT hr = VOQTrnGeolocationServices::GetReference(reference, feature);
  if (SUCCEEDED(hr) && reference) {
    VOQIGLGeolocalisable_var geolocalisable = reference;
    hr = geolocalisable ? geolocalisable->GetGeolocation(extension) : E_FAIL;
    reference->Release();
  }
  return (SUCCEEDED(hr) && extension) ? S_OK : E_FAIL;
}

// Whether a system of `type` may take part in a conversion: geographic 2-D only where those
// are accepted, projected 2-D, and projected 3-D when the system is a compound.
bool Accepted(int type, VOQIGLCRS* crs, bool geographic) {
  return (geographic && type == VOQIGLCRS::kGeographic2D) || type == VOQIGLCRS::kProjected2D ||
         (type == VOQIGLCRS::kProjected3D && crs->CheckCompound());
}

// The values of a geolocation's frame.
struct Frame {
  double a[3] = {0.0, 0.0, 0.0};  // axis values A
  double s[3] = {0.0, 0.0, 0.0};  // origin shifts S
  double azimuth = 0.0;           // degrees
};

// Reads the frame, stopping at the first failure; E_FAIL for an extension of neither kind.
HRESULT ReadFrame(VOQIGLExtension* extension, Frame& f) {
  // The 2-D branch leaves the third axis and third shift at the zeros Frame starts with, so the
  // placing formula serves both kinds. After a failure the frame may be partly filled and must not
  // be used.
  if (VOQIGLCartesian2DExtension_var e2 = extension) {
    HRESULT hr = e2->GetFirstAxis(f.a[0]);
    if (SUCCEEDED(hr)) hr = e2->GetSecondAxis(f.a[1]);
    if (SUCCEEDED(hr)) hr = e2->GetAzimuth(f.azimuth);
    if (SUCCEEDED(hr)) hr = e2->GetOriginShifts(f.s[0], f.s[1]);
    return hr;
  }
  if (VOQIGLCartesian3DExtension_var e3 = extension) {
    HRESULT hr = e3->GetFirstAxis(f.a[0]);
    if (SUCCEEDED(hr)) hr = e3->GetSecondAxis(f.a[1]);
    if (SUCCEEDED(hr)) hr = e3->GetThirdAxis(f.a[2]);
    if (SUCCEEDED(hr)) hr = e3->GetAzimuth(f.azimuth);
    if (SUCCEEDED(hr)) hr = e3->GetOriginShifts(f.s[0], f.s[1], f.s[2]);
    return hr;
  }
  return E_FAIL;
}

// The uni-cells of a body in the order of its point identifiers (VOQCldBody::
// GetPointIdentifiers walks the listed cells with the option off and takes their active
// points in number order), so that points are reached by cell rather than by identifier.
std::vector<VOQCldUniCell*> CellsInIdentifierOrder(VOQCldBody* body) {
  // ComputeModifiedCldBody walks this vector twice and pairs the two walks by position alone, so
  // the order must not change between them. Cells of other kinds are passed over.
  std::vector<VOQCldUniCell*> cells;
  VOQListPtrVOQCldCell listed;
  body->GetAllCells(listed, VOQCldCell::TypeCode, 0);
  for (VOQCldCell* c : listed)
    if (auto* u = dynamic_cast<VOQCldUniCell*>(c)) cells.push_back(u);
  return cells;
}

}  // namespace

// A given feature is resolved through its container only; the active occurrence is not tried when
// that fails. On success the caller owns one count on the reference and has to release it.
HRESULT VOQTrnGeolocationServices::GetReference(VOQIPLMNavReference*& reference, const VOQISpecObject_var& feature) {
  HRESULT hr = E_FAIL;
  if (feature) {
    VOQILinkableObject_var linkable = feature->GetFeatContainer();
    VOQIGLServices_var services = VOQGetGLServices();
    if (services) hr = services->GetReference(linkable, reference);
    return hr;
  }
  VOQIPLMNavOccurrence_var occurrence = ActiveOccurrence();
  if (occurrence) hr = occurrence->GetReference(reference);
  return hr;
}

HRESULT VOQTrnGeolocationServices::GetGeolocation(VOQIGLExtension_var& extension, const VOQISpecObject_var& feature) {
  return ExtensionOf(feature, extension);
}

// The third value is written for a 3-D extension only: with a 2-D one the caller's variable keeps
// what it held, so set it beforehand, as GetGeolocationZ does.
HRESULT VOQTrnGeolocationServices::GetGeolocationAxis(double& first, double& second, double& third,
                                                      const VOQISpecObject_var& feature) {
  VOQIGLExtension_var extension;
  HRESULT hr = ExtensionOf(feature, extension);
  if (FAILED(hr)) return hr;
  if (VOQIGLCartesian2DExtension_var e2 = extension) {
    hr = e2->GetFirstAxis(first);
    if (SUCCEEDED(hr)) hr = e2->GetSecondAxis(second);
  } else if (VOQIGLCartesian3DExtension_var e3 = extension) {
    hr = e3->GetFirstAxis(first);
    if (SUCCEEDED(hr)) hr = e3->GetSecondAxis(second);
    if (SUCCEEDED(hr)) hr = e3->GetThirdAxis(third);
  }
  return hr;
}

// A result of 0.0 has three possible causes: a height of zero, a 2-D geolocation, or none that
// could be read. Use GetGeolocationAxis where the difference matters.
double VOQTrnGeolocationServices::GetGeolocationZ(const VOQISpecObject_var& feature) {
  double first = 0.0, second = 0.0, third = 0.0;
  if (FAILED(GetGeolocationAxis(first, second, third, feature))) return 0.0;
  return third;
}

// With a 2-D extension the third value is ignored. The setters stop at the first failure, so axes
// set before it keep their new values; Update runs only when all setters succeeded and the caller
// asked for it.
HRESULT VOQTrnGeolocationServices::SetGeolocationAxis(const double& first, const double& second, const double& third,
                                                      const unsigned char& update,
                                                      const VOQISpecObject_var& feature) {
  VOQIGLExtension_var extension;
  HRESULT hr = ExtensionOf(feature, extension);
  if (FAILED(hr)) return hr;
  if (VOQIGLCartesian2DExtension_var e2 = extension) {
    hr = e2->SetFirstAxis(first);
    if (SUCCEEDED(hr)) hr = e2->SetSecondAxis(second);
  } else if (VOQIGLCartesian3DExtension_var e3 = extension) {
    hr = e3->SetFirstAxis(first);
    if (SUCCEEDED(hr)) hr = e3->SetSecondAxis(second);
    if (SUCCEEDED(hr)) hr = e3->SetThirdAxis(third);
  }
  if (SUCCEEDED(hr) && update) hr = extension->Update();
  return hr;
}

// The identifier decides the status. A failure to read the name is not reported, so a success does
// not promise that the name was filled.
HRESULT VOQTrnGeolocationServices::GetGeolocationCRS(VOQUnicodeString& name, VOQUnicodeString& identifier,
                                                     const VOQISpecObject_var& feature) {
  VOQIGLExtension_var extension;
  if (FAILED(ExtensionOf(feature, extension))) return E_FAIL;
  extension->GetCRSName(name);
  return extension->GetCRSIdentifier(identifier);
}

HRESULT VOQTrnGeolocationServices::AddGeolocation(const VOQUnicodeString& crs, const double& first,
                                                  const double& second, const double& third,
                                                  const VOQISpecObject_var& feature) {
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return E_FAIL;
  VOQIGLCRS_var system;
  // The type starts as projected 2-D, so a CRS that cannot be looked up still gets two axes. Only
  // a projected 3-D system adds the third: 10, 20, 30 is sent as 10, 20 for a 2-D system and whole
  // for a 3-D one.
  int type = VOQIGLCRS::kProjected2D;
  if (SUCCEEDED(services->GetCRS(crs, system)) && system) system->GetCRSType(type);
  VOQRawColldouble axes{first, second};
  if (type == VOQIGLCRS::kProjected3D) axes.Append(third);

  // Without a reference to geolocate nothing is added, and that is a failure even when the
  // CRS was found.
  HRESULT hr = E_FAIL;
  VOQIPLMNavReference* reference = nullptr;
  if (SUCCEEDED(GetReference(reference, feature)) && reference) {
    VOQIGLGeolocalisable_var geolocalisable = reference;
    if (geolocalisable) hr = geolocalisable->AddGeolocation(crs, axes);
    reference->Release();
  }
  return hr;
}

// Works on the active occurrence only. The extension that the services create is held just for the
// call; what the caller gets is the status and the text.
HRESULT VOQTrnGeolocationServices::AddDefaultGL(VOQUnicodeString& text) {
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return E_FAIL;
  VOQIPLMNavOccurrence_var occurrence = ActiveOccurrence();
  if (!occurrence) return E_FAIL;
  VOQIGLExtension_var extension;
  return services->CreateDefaultGeolocation(occurrence, extension, 0.0, 0.0, 0.0, false, text);
}

HRESULT VOQTrnGeolocationServices::RemoveGeolocation(const VOQISpecObject_var& feature) {
  VOQIPLMNavReference* reference = nullptr;
  if (FAILED(GetReference(reference, feature)) || !reference) return E_FAIL;
  VOQIGLGeolocalisable_var geolocalisable = reference;
  const HRESULT hr = geolocalisable ? geolocalisable->RemoveGeolocation() : E_FAIL;
  reference->Release();
  return hr;
}

HRESULT VOQTrnGeolocationServices::GetCRSCode(const VOQUnicodeString& crs, VOQUnicodeString& code) {
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return E_FAIL;
  VOQIGLCRS_var system;
  const HRESULT hr = services->GetCRS(crs, system);
  if (SUCCEEDED(hr) && system) return system->GetCode(code);
  return hr;
}

// The strings are left as they were when the services or the default system are missing, and no
// status tells so: callers should pass them in empty and test them afterwards.
void VOQTrnGeolocationServices::GetDefaultGeodeticCRS(VOQUnicodeString& name, VOQUnicodeString& identifier) {
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return;
  if (VOQIGLCRS_var system = services->GetDefaultGeodeticCRS()) {
    system->GetName(name);
    system->GetIdentifier(identifier);
  }
}

void VOQTrnGeolocationServices::GetDefaultProjectionCRS(VOQUnicodeString& name, VOQUnicodeString& identifier) {
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return;
  if (VOQIGLCRS_var system = services->GetDefaultProjectedCRS()) {
    system->GetName(name);
    system->GetIdentifier(identifier);
  }
}

// Both points are converted in place. The source may be geographic 2-D but the target may not, the
// reverse of what ComputeModifiedCldBody accepts. Equal systems return S_OK at once with the
// points unchanged.
HRESULT VOQTrnGeolocationServices::ComputeModifiedPoints(const VOQUnicodeString& source, const VOQUnicodeString& target,
                                                         VOQMathPoint& first, VOQMathPoint& second) {
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return E_FAIL;
  if (services->CompareCRS(source, target) == 0) return S_OK;
  VOQIGLCRS_var from, to;
  // The status of the source lookup is not kept, because the null test below catches a source that
  // was not found; a failed target lookup is returned as it stands.
  services->GetCRS(source, from);
  const HRESULT lookup = services->GetCRS(target, to);
  if (FAILED(lookup)) return lookup;
  if (!from || !to) return E_FAIL;

  int sourceType = VOQIGLCRS::kProjected2D, targetType = VOQIGLCRS::kProjected2D;
  HRESULT hr = from->GetCRSType(sourceType);
  if (FAILED(hr)) return hr;
  if (!Accepted(sourceType, from, true)) return E_FAIL;
  hr = to->GetCRSType(targetType);
  if (FAILED(hr)) return hr;
  if (!Accepted(targetType, to, false)) return E_FAIL;

  // Geographic points enter the conversion latitude first, in radians.
  VOQRawColldouble in;
  for (const VOQMathPoint* p : {&first, &second}) {
    // A geographic point holds longitude in X and latitude in Y, both in degrees, so the two are
    // swapped here. The point (2, 48) is sent as 0.8378, 0.0349.
    if (sourceType == VOQIGLCRS::kGeographic2D) {
      in.Append(p->GetY() * VOQDegreeToRadian);
      in.Append(p->GetX() * VOQDegreeToRadian);
    } else {
      in.Append(p->GetX());
      in.Append(p->GetY());
      if (sourceType == VOQIGLCRS::kProjected3D) in.Append(p->GetZ());
    }
  }
  VOQRawColldouble out;
  // A failed conversion is the answer: the points are not touched.
  if (const HRESULT converted = services->TransformListOfValues(from, to, in, out, 0); FAILED(converted))
    return converted;

  // The list counts from 1 and its size tells the coordinates per point: with six values the
  // second point starts at 4. Heights are replaced only when both sides carry them; otherwise each
  // point keeps its own Z.
  if (out.Size() == 4) {
    first.SetX(out[1]);
    first.SetY(out[2]);
    second.SetX(out[3]);
    second.SetY(out[4]);
  } else if (out.Size() == 6) {
    first.SetX(out[1]);
    first.SetY(out[2]);
    second.SetX(out[4]);
    second.SetY(out[5]);
    if (in.Size() == 6 && targetType == VOQIGLCRS::kProjected3D) {
      first.SetZ(out[3]);
      second.SetZ(out[6]);
    }
  }
  return hr;
}

// The terrain's own body is not changed: the points of a clone are placed, converted if the target
// differs from the geolocation's CRS, and written back. The result is null when something needed
// is missing or the geolocation is inactive. The checks come before the cloning, so that an early
// return leaves no copy in the factory.
VOQCldBody* VOQTrnGeolocationServices::ComputeModifiedCldBody(const VOQISpecObject_var& terrain,
                                                              const VOQUnicodeString& target) {
  if (!terrain) return nullptr;
  VOQCldBody* body = nullptr;
  if (FAILED(VOQTrnFeatureServices::GetCldBodyFromTerrain(terrain, body)) || !body) return nullptr;
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return nullptr;
  const VOQTolerance& tolerance = VOQCldTolerance::GetTolerance(body->GetFactory());
  const double lengthTest = tolerance.EpsgForLengthTest();
  const double angleTest = tolerance.EpsgForAngleTest();

  VOQIGLExtension_var extension;
  if (FAILED(ExtensionOf(terrain, extension))) return nullptr;
  bool active = false;
  if (FAILED(extension->GetActivity(active)) || !active) return nullptr;
  Frame frame;
  if (FAILED(ReadFrame(extension, frame))) return nullptr;

  const double azimuth = frame.azimuth * VOQDegreeToRadian;
  const bool rotates = std::fabs(azimuth) > angleTest;
  bool moves = rotates;
  // Values within the tolerances count as zero. When the whole frame does, placing is skipped and
  // the points keep their exact coordinates.
  for (int k = 0; k < 3; ++k) moves = moves || std::fabs(frame.a[k]) > lengthTest || std::fabs(frame.s[k]) > lengthTest;
  // R turns by minus the azimuth: a positive azimuth turns the model's +X towards -Y.
  const VOQMathTransformation rotation = VOQMathTransformation::Rotation(
      VOQMathLine(VOQMathPoint(0.0, 0.0, 0.0), VOQMathVector(0.0, 0.0, 1.0)), -azimuth);
  // The order is shift, turn, then axis values. With S = (10, 0, 0), A = (100, 200, 0) and an
  // azimuth of 90 degrees, (11, 0, 5) becomes (1, 0, 5), then (0, -1, 5), then (100, 199, 5).
  auto place = [&](VOQMathPoint p) {
    p = VOQMathPoint(p.GetX() - frame.s[0], p.GetY() - frame.s[1], p.GetZ() - frame.s[2]);
    if (rotates) p = rotation * p;
    return VOQMathPoint(p.GetX() + frame.a[0], p.GetY() + frame.a[1], p.GetZ() + frame.a[2]);
  };

  VOQUnicodeString geolocationCRS;
  if (FAILED(extension->GetCRSIdentifier(geolocationCRS))) return nullptr;
  const bool converts = services->CompareCRS(geolocationCRS, target) != 0;
  VOQIGLCRS_var from, to;
  int fromType = VOQIGLCRS::kProjected2D, toType = VOQIGLCRS::kProjected2D;
  if (converts) {
    if (FAILED(services->GetCRS(geolocationCRS, from)) || !from) return nullptr;
    if (FAILED(services->GetCRS(target, to)) || !to) return nullptr;
    if (FAILED(from->GetCRSType(fromType)) || !Accepted(fromType, from, false)) return nullptr;
    if (FAILED(to->GetCRSType(toType)) || !Accepted(toType, to, true)) return nullptr;
  }

  VOQGeoFactory* factory = VOQCldGenServices::GetGeoFactory(terrain);
  if (!factory) return nullptr;
  VOQCldBody* clone = nullptr;
  {
    VOQCloneManager manager(factory, 100, nullptr);
    manager.Add(body, nullptr);
    if (SUCCEEDED(manager.Run())) clone = dynamic_cast<VOQCldBody*>(manager.ReadImage(body));
  }
  if (!clone) return nullptr;

  int count = 0;
  int* ids = nullptr;
  // Only the count is wanted. The identifier array belongs to the caller and is freed at once.
  clone->GetPointIdentifiers(count, ids);
  delete[] ids;
  if (count > 0) {
    const std::vector<VOQCldUniCell*> cells = CellsInIdentifierOrder(clone);
    std::vector<double> x, y, z;
    // This first walk gathers the placed points into three parallel arrays for a single
    // conversion. The second walk skips the same inactive points, so its k-th active point matches
    // entry k.
    if (converts) {
      x.reserve(count), y.reserve(count), z.reserve(count);
      for (VOQCldUniCell* cell : cells)
        for (int i = 1; i <= cell->GetNbPoints(0); ++i) {
          if (!cell->IsPointActive(i)) continue;
          VOQMathPoint p;
          cell->GetPoint(i, p);
          if (moves) p = place(p);
          x.push_back(p.GetX());
          y.push_back(p.GetY());
          z.push_back(p.GetZ());
        }
      // A copy whose points could not be converted is no answer: it goes.
      if (static_cast<int>(x.size()) != count ||
          FAILED(services->TransformPoints(from, to, count, x.data(), y.data(), z.data(), 0))) {
        factory->Remove(clone);
        return nullptr;
      }
    }
    std::size_t k = 0;
    for (VOQCldUniCell* cell : cells)
      for (int i = 1; i <= cell->GetNbPoints(0); ++i) {
        if (!cell->IsPointActive(i)) continue;
        VOQMathPoint p;
        cell->GetPoint(i, p);
        if (converts) {
          // The height of the point stays its own unless both systems carry heights.
          if (fromType == VOQIGLCRS::kProjected3D && toType == VOQIGLCRS::kProjected3D) p.SetCoord(x[k], y[k], z[k]);
          else if (toType == VOQIGLCRS::kGeographic2D)
            p.SetCoord(y[k] * VOQRadianToDegree, x[k] * VOQRadianToDegree, p.GetZ());
          else
            p.SetCoord(x[k], y[k], p.GetZ());
        } else if (moves) {
          p = place(p);
        }
        cell->SetPoint(i, p);
        ++k;
      }
  }
  // The points have been moved one by one, so the cells' boxes still describe the old positions
  // until this call.
  UpdateBoundingBox(clone);
  return clone;
}

HRESULT VOQTrnGeolocationServices::UpdateBoundingBox(VOQCldBody* body) {
  if (!body) {
    __OmyAssertionFailed(kSource, kNullBodyLine);
    return E_UNEXPECTED;
  }
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldCell::TypeCode, 0);
  // The boxes of sets of polylines and of the body follow from the cells they hold.
  for (VOQCldCell* cell : cells)
    if (auto* u = dynamic_cast<VOQCldUniCell*>(cell)) u->UpdateBoundingBox();
  return S_OK;
}

bool VOQTrnGeolocationServices::IsFormatNativelyGL(const VOQUnicodeString& format) {
  return VOQTrnImportServices::IsFormatSRTM(format);
}

VOQIPLMNavReference_var VOQTrnGeolocationServices::GetPLMNavReferenceFromFeature(const VOQISpecObject_var& feature) {
  return VOQCivilFeatureServices::GetPLMNavReferenceFromFeature(feature);
}

HRESULT VOQTrnGeolocationServices::Update(const VOQIPLMNavReference_var& reference) {
  return VOQCivilPLMServices::Update(reference);
}
