/*
 * Builds the representation of an image mapping and computes the texture shown on its terrain.
 * BuildRep and ModifyRep both go through ComputeTextureTimed to ComputeTexture, which tries the
 * shader path and falls back to merging the image files with GDAL. ComputePartBox must run before
 * either, because it refreshes the terrain box, the images' box and operator_, from which the
 * paths take what they need. The shader path hands back a material, whereas the GDAL path leaves
 * it null and tells its outcome through the mapping's observable. When the work can be deferred,
 * BuildRep only queues a loader that calls it again later.
 */
#include "VOQTrnImageMappingVisu.h"

#include <gdal_priv.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "VOQ3DBagRep.h"
#include "VOQ3DBoundingSphere.h"
#include "VOQ3DCustomRep.h"
#include "VOQ3DFaceGP.h"
#include "VOQAssert.h"
#include "VOQDelete.h"
#include "VOQGraphicAttributeSet.h"
#include "VOQI3DGeoVisu.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQIGraphicMaterial.h"
#include "VOQIOsmExtension.h"
#include "VOQISurfacicGraphicProperties.h"
#include "VOQITrnImageMapping.h"
#include "VOQITrnImageMappingObservable.h"
#include "VOQGlobalFunctions2.h"
#include "VOQPLMDeferredExecutionFunctor.h"
#include "VOQPixelImage.h"
#include "VOQRecord.h"
#include "VOQScopeGuard.h"
#include "VOQSysFile.h"
#include "VOQSysFileAccess.h"
#include "VOQSystemServices.h"
#include "VOQTrnGdalPrivateServices.h"
#include "VOQTrnGdalServices.h"
#include "VOQTrnImageFormats.h"
#include "VOQTrnImageMappingGraphicMaterial.h"
#include "VOQTrnImageMappingOperator.h"
#include "VOQTrnImageMappingServices.h"
#include "VOQTrnImageMappingShaderManager.h"
#include "VOQTrnImageMappingShaderSteps.h"
#include "VOQTrnImageMappingTexture.h"
#include "VOQTrnImageMappingTextureLoader.h"
#include "VOQTrnImageMappingVisuMaterial.h"
#include "VOQZEKOutput.h"

// The meta class names the object model's root as its base: the display is reached only through
// its tie.
VOQModuleClass(VOQTrnImageMappingVisu, VOQBaseUnknown, "TrnImageMapping", TypeOfClass_CodeExtension)
VOQRegisterTIEchain(VOQI3DGeoVisu, VOQTrnImageMappingVisu)

namespace Steps = VOQTrnImageMappingShaderSteps;

namespace {

constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQTrnImageMappingVisu";
// The comparison with this limit is strict: a file of exactly 500000000 bytes passes, one of
// 500000001 is too big.
constexpr std::uint64_t kMaxRecordedMergeBytes = 500000000;

void Report(int line) { __OmyAssertionFailed(kSource, line); }

HRESULT Reported(HRESULT hr, int line) {
  Report(line);
  return hr;
}

// Image i's upper-left x, y and lower-right x, y; false, reported, when one cannot be read.
bool ReadCorners(const VOQITrnImageMapping_var& mapping, int i, double (&c)[4]) {
  // The braced list calls all four getters before the loop tests a result, so one failure does not
  // stop the later reads, and only the first failure is reported. Both callers then skip that
  // image and go on.
  for (HRESULT hr : {mapping->GetUpperLeftX(i, c[0]), mapping->GetUpperLeftY(i, c[1]),
                     mapping->GetLowerRightX(i, c[2]), mapping->GetLowerRightY(i, c[3])})
    if (FAILED(hr)) {
      Report(__LINE__);
      return false;
    }
  return true;
}

// The merged rasters of one module load get different names.
int g_mergeCounter = 0;

// The terrain the mapping extends (null when none).
VOQISpecObject_var TerrainOf(const VOQIOsmExtension_var& extension) {
  VOQISpecObject_var terrain;
  void* extended = nullptr;
  if (extension && SUCCEEDED(extension->GetExtendedFeature(VOQISpecObject::ClassId(), &extended)) && extended)
    terrain.Attach(static_cast<VOQISpecObject*>(extended));
  return terrain;
}

// The terrain's two corners, (x min, y max) and (x max, y min), z 0.
void TerrainCorners(const VOQISpecObject_var& terrain, std::array<double, 3>& first, std::array<double, 3>& second) {
  // Zeroed first because the outcome of the service call is not looked at: if it writes nothing,
  // both corners stay at the origin.
  first = {0.0, 0.0, 0.0};
  second = {0.0, 0.0, 0.0};
  VOQTrnImageMappingServices::GetPartCoordCornerMesh(terrain, first.data(), second.data());
}

// Converts both corners in place into the mapping's geolocation frame.
HRESULT ConvertCorners(const VOQITrnImageMapping_var& mapping, std::array<double, 3>& first,
                       std::array<double, 3>& second) {
  VOQBaseUnknown_var reference;
  if (HRESULT hr = VOQTrnImageMappingServices::GetNavRefForGL(mapping, reference); FAILED(hr)) return hr;
  VOQIGLGeolocalisable_var geolocation = reference;
  if (!geolocation) return E_UNEXPECTED;
  // The corners are converted one after the other, so a failure on the second leaves the first
  // already converted. Callers must use neither after a failure.
  for (std::array<double, 3>* corner : {&first, &second})
    if (HRESULT hr = geolocation->ConvertModelPoint((*corner)[0], (*corner)[1], (*corner)[2]); FAILED(hr))
      return hr;
  return S_OK;
}

// Colour, operator, texture and sampling of the image-mapping plain materials.
void SetPlainTexture(VOQGraphicMaterial& material, VOQMappingOperator* op, VOQTexturePixelImage* texture) {
  // The baked material of the shader path and the material of the GDAL path both get their
  // settings here, so a change affects both.
  material.SetColor(1, 1.0f, 1.0f, 1.0f);
  material.SetMappingOperator(op);
  material.SetTextureImage(texture);
  material.SetMappingFunction(0);
  material.SetTextureFunction(1);
  material.SetTextureFilter(5, 5);
  material.SetTextureWrapping(2, 0);
  material.SetTextureWrapping(2, 1);
  material.SetMaterialPropertiesActivation(1);
}

bool Exists(const VOQUnicodeString& path) {
  // An empty path counts as absent and does not reach the file access call.
  return !path.IsNull() && _VOQFileAccess(path.ConvertToChar(), 0, 0) >= 0;
}

void DeleteIfExists(const VOQUnicodeString& path) {
  // The result of the deletion is dropped, so a cleanup goes on to its next file when one cannot
  // be removed.
  if (Exists(path)) _VOQDeleteFile(path.ConvertToChar());
}

}  // namespace

// Done at construction, so that it precedes any dataset this object opens.
VOQTrnImageMappingVisu::VOQTrnImageMappingVisu() { VOQTrnGdalServices::InitRegisters(); }

VOQTrnImageMappingVisu::~VOQTrnImageMappingVisu() {
  // operator_ is an owned raw pointer: ComputePartBox replaces it, and the last one is released
  // here.
  if (operator_) operator_->Release();
}

HRESULT VOQTrnImageMappingVisu::EmptyRepPath(VOQPathElement&, VOQRepPath& repPath) {
  repPath.Empty();
  return S_OK;
}

VOQRep* VOQTrnImageMappingVisu::BuildRep() {
  VOQRep* rep = GetRep();
  VOQRep* made = nullptr;  // our new representation, the caller's reference once answered
  // Only a representation created by this call goes into made. The failure returns below therefore
  // release a new one and leave a kept one alone.
  if (!rep) rep = made = VOQ3DBagRep::CreateRep();
  if (!rep) return nullptr;
  VOQScopeGuard dropMade([&] {
    if (made) made->Release();
  });
  VOQITrnImageMapping_var mapping = VOQBaseUnknown_var(this);

  VOQTrnImageMappingTextureLoader* loader = new VOQTrnImageMappingTextureLoader(mapping, this);
  bool queued = false;
  if (loader) {
    // If the loader is accepted, the representation is answered at once without computing the
    // texture, and the loader's own call to BuildRep does that later. If it is refused, the
    // release below drops our reference and the computation runs here.
    queued = VOQPLMDeferExecutionToEndTransaction(loader, GetImpl());
    loader->Release();
  }
  if (queued) {
    dropMade.Dismiss();
    return rep;
  }
  // The migration comes before the computation because the latter reads the image corners.
  if (!mapping || FAILED(mapping->MigrateLegacyData())) return nullptr;
  VOQTrnImageMappingGraphicMaterial* material = nullptr;
  if (FAILED(ComputeTextureTimed(material))) {
    if (material) material->Release();
    return nullptr;
  }
  // A successful GDAL run leaves material null, so the texture coordinates are updated only after
  // the shader path.
  if (material) {
    rep->UpdateTextureCoordinates(material->GetMappingOperator());
    material->Release();
  }
  VOQIOsmExtension_var extension = mapping;
  if (VOQISpecObject_var terrain = TerrainOf(extension)) {
    // The mapping follows its terrain: the notification comes back to ModifyRep, which must
    // not compute the texture just made a second time.
    echoing_ = true;
    // The guard clears the flag on leaving this block, so later notifications compute the texture
    // again.
    VOQScopeGuard endEcho([&] { echoing_ = false; });
    VOQTrnImageMappingServices::SendModifyNotif(terrain);
  }
  dropMade.Dismiss();
  return rep;
}

int VOQTrnImageMappingVisu::ModifyRep(const VOQNotification& notification) {
  VOQITrnImageMapping_var mapping = VOQBaseUnknown_var(this);
  if (!mapping) {
    Report(__LINE__);
    return VOQExtIVisu::ModifyRep(notification);
  }
  VOQIOsmExtension_var extension = mapping;
  if (!extension) {
    Report(__LINE__);
    return VOQExtIVisu::ModifyRep(notification);
  }
  VOQISpecObject_var terrain = TerrainOf(extension);
  // Notifications derived from VOQDelete count as deletions too. The terrain then loses the
  // material registered under this module's owner key, and no texture is computed.
  if (notification.GetMetaObject()->IsAKindOf(VOQDelete::MetaObject()->GetName())) {
    VOQIGraphicMaterial_var materials = terrain ? VOQIGraphicMaterial_var(VOQBaseUnknown_var(terrain)) : nullptr;
    if (!materials) {
      Report(__LINE__);
    } else {
      materials->InvalidateMaterialCache();
      materials->RemoveMaterial(Steps::kOwner, 0);
      if (VOQISurfacicGraphicProperties_var surface = VOQBaseUnknown_var(terrain)) surface->SetSurfacicProperties(9);
    }
  } else if (!echoing_) {
    // The computation's result is ignored, so the base class gets the notification even after a
    // failure. The material is not needed here, and its reference must be released.
    VOQTrnImageMappingGraphicMaterial* material = nullptr;
    ComputeTextureTimed(material);
    if (material) material->Release();
  }
  terrain = nullptr;
  return VOQExtIVisu::ModifyRep(notification);
}

HRESULT VOQTrnImageMappingVisu::ComputeTextureTimed(VOQTrnImageMappingGraphicMaterial*& material) {
  // A steady clock keeps the duration right when the system time is changed meanwhile. An elapsed
  // 1500000000 ns is printed as 1.5s, and a failed computation is timed as well.
  const auto start = std::chrono::steady_clock::now();
  const HRESULT hr = ComputeTexture(material);
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
  std::cout << "elapsed time: " << static_cast<double>(elapsed.count()) / 1e9 << "s" << std::endl;
  return hr;
}

HRESULT VOQTrnImageMappingVisu::ComputeTexture(VOQTrnImageMappingGraphicMaterial*& material) {
  material = nullptr;
  if (FAILED(ComputePartBox())) return E_FAIL;
  // The variable is tested for presence only; when set, the shader path is not tried.
  if (VOQGetEnv("VOQTrnImageMappingVisu_FORCE_GDAL")) return ComputeTextureWithGdal(material);
  VOQITrnImageMapping_var mapping = VOQBaseUnknown_var(this);
  if (!mapping) return Reported(E_UNEXPECTED, __LINE__);
  HRESULT hr = E_FAIL;
  {
    // The manager lives in this inner block so that it is destroyed before the GDAL fallback
    // starts or the baking uses the material.
    VOQTrnImageMappingShaderManager manager(mapping);
    manager.SetPartBoundingBox(part_first_, part_second_);
    manager.SetDisablingAmbianceStatus(mapping->GetDisablingAmbianceStatus());
    hr = manager.Run();
    // The manager's reference passes to us, whatever the run gave.
    material = manager.GetGraphicMaterial();
  }
  if (FAILED(hr)) {
    // A failed run can still have given a material. It is dropped before the fallback, which would
    // otherwise overwrite the pointer and lose the reference.
    if (material) material->Release();
    material = nullptr;
    return ComputeTextureWithGdal(material);
  }
  if (!material) return E_FAIL;
  // Baking may give null without failing the computation: the shader material is answered with
  // S_OK all the same.
  VOQTrnImageMappingVisuMaterial* baked = BakeTextureMaterial(material);
  material->SetBaked(true);
  material->SetBakedMaterial(baked);
  if (baked) baked->Release();
  return S_OK;
}

HRESULT VOQTrnImageMappingVisu::ComputePartBox() {
  VOQITrnImageMapping_var mapping = VOQBaseUnknown_var(this);
  if (!mapping) return Reported(E_UNEXPECTED, __LINE__);
  VOQIOsmExtension_var extension = mapping;
  if (!extension) return Reported(E_UNEXPECTED, __LINE__);
  std::array<double, 3> first{}, second{};
  TerrainCorners(TerrainOf(extension), first, second);
  std::array<double, 3> firstConverted = first, secondConverted = second;
  // The conversion acts as a gate: its failure ends the computation, while the box below is kept
  // in the coordinates that TerrainCorners gave.
  if (HRESULT hr = ConvertCorners(mapping, firstConverted, secondConverted); FAILED(hr)) return Reported(hr, __LINE__);
  part_first_ = VOQMathPoint2D(first[0], first[1]);
  part_second_ = VOQMathPoint2D(second[0], second[1]);

  VOQListValVOQBaseUnknown_var documents;
  mapping->GetImageDocuments(documents);
  // The start values are the extremes that any real corner replaces. Images from (0, 120) to (50,
  // 80) and from (40, 100) to (90, 60), for example, give the union (0, 120) to (90, 60). An image
  // whose corners cannot be read does not count.
  double minULX = std::numeric_limits<double>::infinity(), maxULY = std::numeric_limits<double>::lowest();
  double maxLRX = std::numeric_limits<double>::lowest(), minLRY = std::numeric_limits<double>::infinity();
  for (int i = 1; i <= documents.Size(); ++i) {
    double c[4] = {};
    if (!ReadCorners(mapping, i, c)) continue;
    minULX = std::min(minULX, c[0]);
    maxULY = std::max(maxULY, c[1]);
    maxLRX = std::max(maxLRX, c[2]);
    minLRY = std::min(minLRY, c[3]);
  }
  Steps::Placement placement;
  if (FAILED(Steps::PreparePlacement(mapping, placement))) return Reported(E_UNEXPECTED, __LINE__);
  // The union is built from the stored corners and only then placed, so the placement is applied
  // to two points rather than to each image.
  images_upper_left_ = Steps::PlacePoint(mapping, placement, minULX, maxULY);
  images_lower_right_ = Steps::PlacePoint(mapping, placement, maxLRX, minLRY);

  // Each successful pass replaces the operator, so a user that outlives the next pass must hold
  // its own reference. A failure further up leaves the former one in place.
  if (operator_) operator_->Release();
  operator_ = new VOQTrnImageMappingOperator;
  if (operator_) operator_->SetBox(part_first_, part_second_);
  return S_OK;
}

VOQTrnImageMappingVisuMaterial* VOQTrnImageMappingVisu::BakeTextureMaterial(
    VOQTrnImageMappingGraphicMaterial* shaderMaterial) {
  // The face covers the images' box, but its texture coordinates come from operator_, whose box is
  // the terrain's.
  VOQ3DCustomRep* face = BuildPartFaceRep(images_lower_right_, images_upper_left_, operator_);
  if (!face) return nullptr;
  VOQScopeGuard releaseFace([&] { face->Release(); });
  VOQITrnImageMapping_var mapping = VOQBaseUnknown_var(this);
  // With the images' box from (0, 120) to (90, 60), the width is 90, the height 60 and the centre
  // (45, 90). The absolute values keep the sizes positive whichever corner is larger.
  const double width = std::fabs(images_lower_right_.GetX() - images_upper_left_.GetX());
  const double height = std::fabs(images_upper_left_.GetY() - images_lower_right_.GetY());
  const VOQMathPoint2D centre((images_lower_right_.GetX() + images_upper_left_.GetX()) / 2.0,
                              (images_lower_right_.GetY() + images_upper_left_.GetY()) / 2.0);
  VOQPixelImage* image = nullptr;
  const HRESULT hr = VOQTrnImageMappingServices::GenerateTextureImageShader(
      face, mapping, width, height, centre, shaderMaterial, image, {0, 0, 0, 0}, {0.0f, 1.0f, 0.0f}, false);
  VOQScopeGuard releaseImage([&] {
    if (image) image->Release();
  });
  // The guard above also covers an image that was made before the generation failed.
  if (!image || FAILED(hr)) return nullptr;

  VOQVar<VOQTrnImageMappingOperator> op;
  op.Attach(new VOQTrnImageMappingOperator);
  VOQTrnImageMappingVisuMaterial* material = new VOQTrnImageMappingVisuMaterial;
  if (!op || !material) return material;
  // The texture holds its own reference on the image, so the guard can release ours on return.
  VOQTrnImageMappingTexture* texture = new VOQTrnImageMappingTexture(image);
  SetPlainTexture(*material, op, texture);
  if (texture) texture->Destroy();
  // The baked image spans the images' box, so this operator maps over that box and not over the
  // terrain's.
  op->SetBox(images_upper_left_, images_lower_right_);
  return material;
}

VOQ3DCustomRep* VOQTrnImageMappingVisu::BuildPartFaceRep(const VOQMathPoint2D& a, const VOQMathPoint2D& b,
                                                         VOQMappingOperator* op) {
  VOQ3DCustomRep* rep = VOQ3DCustomRep::CreateRep();
  if (!rep) return nullptr;
  const float ax = static_cast<float>(a.GetX()), ay = static_cast<float>(a.GetY());
  const float bx = static_cast<float>(b.GetX()), by = static_cast<float>(b.GetY());
  // The two points are opposite corners, in either order. With a = (90, 60) and b = (0, 120) the
  // vertices are (90, 120), (0, 120), (0, 60) and (90, 60), all at z 0.
  const float vertices[12] = {ax, by, 0.0f, bx, by, 0.0f, bx, ay, 0.0f, ax, ay, 0.0f};
  const float normals[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
  const float uvw[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  // Each offset is the vertex number times three, since the array holds three floats a vertex. The
  // order 0, 1, 3, 2 makes the strip's triangles 0-1-3 and 1-3-2, which together fill the
  // rectangle.
  const int strip[4] = {0, 3, 9, 6};  // vertices 0, 1, 3, 2 as offsets
  const int perStrip[1] = {4};
  VOQ3DFaceGP* face =
      new VOQ3DFaceGP(vertices, 12, normals, 12, nullptr, 0, strip, 1, perStrip, nullptr, 0, nullptr, 0, uvw, 3);
  if (face) rep->AddGP(face, VOQGraphicAttributeSet());
  // The sphere is centred on the rectangle and reaches its corners: for (90, 60) and (0, 120) the
  // centre is (45, 90) and the radius about 54.1.
  const VOQMathPoint2D middle((a.GetX() + b.GetX()) / 2.0, (a.GetY() + b.GetY()) / 2.0);
  rep->SetBoundingElement(
      VOQ3DBoundingSphere(VOQMathPoint(middle.GetX(), middle.GetY(), 0.0), static_cast<float>(middle.DistanceTo(a))));
  if (op) rep->UpdateTextureCoordinates(op);
  return rep;
}

HRESULT VOQTrnImageMappingVisu::IsMergedFileTooBig(const VOQUnicodeString& mergedPath,
                                                   const VOQListValVOQUnicodeString& copies, bool& tooBig) {
  tooBig = false;
  if (mergedPath.IsNull() || copies.Size() == 0) return Reported(E_UNEXPECTED, __LINE__);
  unsigned int file = 0;
  // A file that cannot be opened is no error here: the answer is S_OK with tooBig false, as it is
  // when the size cannot be read.
  if (FAILED(VOQFOpen(mergedPath, "rb", &file))) return S_OK;
  std::uint64_t size = 0;
  if (SUCCEEDED(VOQFSize(file, &size)) && size > kMaxRecordedMergeBytes) tooBig = true;
  VOQFClose(file);
  return S_OK;
}

VOQTrnImageMappingVisuMaterial* VOQTrnImageMappingVisu::CreateVisuMaterial(const VOQISpecObject_var& terrain) {
  if (!terrain || !VOQIGraphicMaterial_var(VOQBaseUnknown_var(terrain))) return nullptr;
  VOQTrnImageMappingVisuMaterial* material = new VOQTrnImageMappingVisuMaterial;
  if (!material) return nullptr;
  // The material is applied to the terrain before it has an operator or a texture; the caller sets
  // these afterwards through the returned pointer, whose reference it owns.
  Steps::ApplyTextureMaterial(terrain, material);
  return material;
}

HRESULT VOQTrnImageMappingVisu::ComputeTextureWithGdal(VOQTrnImageMappingGraphicMaterial*& material) {
  material = nullptr;
  // The number is taken before any check, so a call that ends early uses one up too.
  const VOQUnicodeString counter(std::to_string(g_mergeCounter++).c_str());

  VOQITrnImageMapping_var mapping = VOQBaseUnknown_var(this);
  if (!mapping) return Reported(E_UNEXPECTED, __LINE__);
  if (!VOQGlobalFunctions2::GetScalesServices()) return Reported(E_UNEXPECTED, __LINE__);
  VOQITrnImageMappingObservable_var observable = mapping;
  if (!observable) return Reported(E_UNEXPECTED, __LINE__);
  VOQIOsmExtension_var extension = mapping;
  if (!extension) return Reported(E_UNEXPECTED, __LINE__);

  VOQListValVOQBaseUnknown_var documents;
  mapping->GetImageDocuments(documents);
  const int n = documents.Size();
  // The returns up to here and just below come before any file is copied or opened. They need no
  // cleanup, and the observers are not notified.
  if (n < 1) return E_FAIL;
  bool active = false;
  mapping->GetActiveGeolocation(active);
  if (!active) return E_FAIL;
  VOQUnicodeString crs;
  if (HRESULT hr = mapping->GetReferencedCRSIdentifier(crs); FAILED(hr)) return Reported(hr, __LINE__);

  VOQRecord* recorder = VOQRecord::GetMain();
  // Both capture and replay count as recording; the size limit on the merged file applies only
  // then.
  const bool recording = recorder && (recorder->IsCapture() || recorder->IsReplay());

  std::vector<double> corners;
  VOQListValVOQUnicodeString copies, names;
  std::vector<GDALDataset*> datasets;
  VOQUnicodeString merged;
  GDALDataset* mergedDataset = nullptr;
  t_info* description = nullptr;
  // What the completion reports when the computation ends before or after the merge
  // without a texture.
  eTrnImageMappingInfo info = TrnIMInfo_MergeFailed;
  bool interrupted = false, tooBig = false, opaqueFormat = false;

  VOQISpecObject_var terrain = TerrainOf(extension);
  {
    // The guard captures by reference and so sees the values at the end of the block, whichever
    // goto led there. Datasets are closed before their files are deleted. When the merged raster's
    // driver is not GTiff, a file of the same stem with the GTiff extension is removed as well.
    VOQScopeGuard cleanUp([&] {
      VOQTrnGdalPrivateServices::FreeDatasets(datasets);
      terrain = nullptr;
      if (!merged.IsNull()) {
        VOQTrnGdalPrivateServices::CloseDataset(mergedDataset);
        VOQTrnGdalPrivateServices::DeleteDataset(merged);
        delete description;
        description = nullptr;
      }
      for (int k = 1; k <= copies.Size(); ++k) DeleteIfExists(copies[k]);
      if (!merged.IsNull()) {
        DeleteIfExists(merged);
        VOQUnicodeString mergedExtension, driver;
        if (SUCCEEDED(VOQTrnGdalPrivateServices::GetExtensionDriverFromPath(merged, mergedExtension, driver)) &&
            driver != VOQTrnImageFormats::GTiffDriver) {
          const std::string path = merged.ConvertToChar();
          DeleteIfExists(VOQUnicodeString((path.substr(0, path.rfind('.')) + "." +
                                           VOQTrnImageFormats::GTiffExtension.ConvertToChar())
                                              .c_str()));
        }
      }
    });

    std::array<double, 3> first{}, second{};
    if (!terrain) goto done;
    TerrainCorners(terrain, first, second);
    if (FAILED(ConvertCorners(mapping, first, second))) goto done;

    for (int i = 1; i <= n; ++i) {
      double c[4] = {};
      if (!ReadCorners(mapping, i, c)) continue;
      VOQUnicodeString copy, name;
      mapping->GetImageFilePath(i, true, copy, name, true);
      // The copy is listed before it is opened, so the cleanup deletes it even if it does not
      // open. If the second of three images fails to open, copies has three entries, datasets and
      // names have two, and corners has eight values.
      copies.Append(copy);
      GDALDataset* dataset = VOQTrnGdalPrivateServices::GetDataset(copy, 1);
      // A copy that does not open is left out with its corners: corners and datasets stay
      // paired for the merge.
      if (!dataset) continue;
      corners.insert(corners.end(), c, c + 4);
      datasets.push_back(dataset);
      names.Append(name);
      VOQUnicodeString ext, driver;
      VOQTrnGdalPrivateServices::GetExtensionDriverFromPath(name, ext, driver);
      if (driver == VOQTrnImageFormats::JPEGDriver || driver == VOQTrnImageFormats::BMPDriver) opaqueFormat = true;
    }
    if (datasets.empty()) goto done;

    {
      int quality = 0;
      mapping->GetImageQuality(quality);
      // Qualities of 1 to 9 can be stored through SetImageQuality, but they end the computation
      // here and are notified as a failed merge.
      if (quality < 10 || quality > 100) goto done;
      bool transparency = false;
      mapping->GetTransparencyFlag(transparency);
      // The format of the sources matters only when transparency is asked for; otherwise a JPEG or
      // BMP source leaves the plain result.
      if (!transparency) opaqueFormat = false;

      // The merged file lies beside the last copy and keeps its extension: with counter 3,
      // "dir/a.tif" gives "dir/a_merge3.tif", and a name without a dot just gets "_merge3" at its
      // end.
      const std::string last = copies[copies.Size()].ConvertToChar();
      const std::size_t dot = last.rfind('.');
      const std::string stem = dot == std::string::npos ? last : last.substr(0, dot);
      const std::string tail = dot == std::string::npos ? std::string() : last.substr(dot);
      merged = VOQUnicodeString((stem + "_merge" + counter.ConvertToChar() + tail).c_str());

      // Set before the merge, which receives it as an argument; the failures further down set it
      // back to TrnIMInfo_MergeFailed.
      info = TrnIMInfo_Done;
      const bool mergedOk =
          VOQTrnGdalPrivateServices::GdalMerge(corners.data(), first.data(), second.data(), datasets, merged, quality,
                                               transparency, names, observable, mapping, info);
      // The size must be taken now, because the cleanup deletes the merged file. The answer is
      // used only after the block.
      if (recording) IsMergedFileTooBig(merged, copies, tooBig);
      VOQTrnGdalPrivateServices::FreeDatasets(datasets);
      if (!mergedOk) {
        observable->NotifyComputationFailed();
        goto done;
      }
      bool request = false;
      mapping->GetInterruptRequest(request);
      if (request) {
        // The merge stopped at the request and left it set: nothing is shown, nothing
        // reported, and the request is answered.
        interrupted = true;
        mapping->SetInterruptRequest(false);
        names.RemoveAll();
        goto done;
      }
      VOQVar<VOQTexturePixelImage> texture;
      texture.Attach(VOQTexturePixelImage::GetImage(VOQString(merged.str()), 0));
      if (!texture) {
        info = TrnIMInfo_MergeFailed;
        goto done;
      }
      if (VOQGetEnv("IMG_MAPPING_WRITE_FILE")) VOQTrnImageMappingServices::DebugPixelImage(texture, counter, names);
      // The merged raster is opened again to describe it, and the cleanup closes this dataset
      // before deleting the file.
      mergedDataset = VOQTrnGdalPrivateServices::GetDataset(merged, 1);
      if (FAILED(VOQTrnGdalPrivateServices::CreateStructInfo(description, mergedDataset)) || !description) {
        info = TrnIMInfo_MergeFailed;
        goto done;
      }
      VOQVar<VOQTrnImageMappingOperator> op;
      op.Attach(new VOQTrnImageMappingOperator);
      VOQVar<VOQTrnImageMappingVisuMaterial> plain;
      plain.Attach(CreateVisuMaterial(terrain));
      if (op && plain) {
        // The merged texture spans the images' box set by ComputePartBox, so the operator gets
        // that box too.
        SetPlainTexture(*plain, op, texture);
        op->SetBox(images_upper_left_, images_lower_right_);
      }
      names.RemoveAll();
    }
  done:;
  }

  // By now the cleanup has run, so the temporary files are dealt with before observers are told
  // anything. A recording with too big a merge ends here without a completion notice.
  if (recording && tooBig) {
    Report(__LINE__);
    VOQZEKOutput::GetOut() << "Merged File size is too big : " << kMaxRecordedMergeBytes << "\n";
    return E_UNEXPECTED;
  }
  if (!interrupted) {
    // Only a success is refined: an earlier failure keeps its own code even when a source format
    // was opaque.
    if (opaqueFormat && info == TrnIMInfo_Done) info = TrnIMInfo_OpaqueFormat;
    observable->NotifyComputationDone(info, false);
  }
  // S_OK also covers a failed or interrupted merge; what happened is known only from the
  // notifications, and material is null in each case.
  return S_OK;
}
