#pragma once
// The 3D display of the image-mapping extension ("TrnImageMapping"): a kept tie of
// VOQI3DGeoVisu over this VOQExtIVisu subclass. It drapes the mapping's images on the
// terrain through the terrain's material under the owner "VOQTrnImageMappingVisu".
//
// BuildRep: the representation the base keeps (else a new VOQ3DBagRep). While a transaction
// is open (a document opening) the texture computation is deferred to its end
// (VOQTrnImageMappingTextureLoader) and the representation is answered as it is. Otherwise
// the mapping's legacy corners are migrated (null when that fails), the texture computed
// (null when that fails), the representation's texture coordinates recomputed with the
// shader material's operator, and the terrain sent a modify notification.
// ModifyRep: a VOQDelete removes the owner's material from the terrain; anything else
// recomputes the texture, except the echo of BuildRep's own notification of the terrain
// (the mapping follows its terrain), which would compute it twice. Either way the base's
// ModifyRep follows and gives the result.
//
// The texture: the shader path (VOQTrnImageMappingShaderManager over the terrain's box),
// whose material is baked offscreen into one VOQTrnImageMappingVisuMaterial; when the
// environment variable "VOQTrnImageMappingVisu_FORCE_GDAL" is set (read at every
// computation), or the shader run fails, the images are merged by GDAL into one raster that
// becomes the terrain's material (the observers hear how the merge went). Every texture
// computation writes "elapsed time: <seconds>s" to standard output.
//
// Frames: the part box is the terrain's (x min, y max), (x max, y min) in the part frame;
// the images' box is the union of the images' corners moved into the part frame by the
// geolocation's axes, azimuth (when above the angular tolerance) and origin shifts.
// Cost: one read and copy of every image, one offscreen render (or one merge).
#include "VOQExtIVisu.h"
#include "VOQISpecObject.h"
#include "VOQITrnImageMapping.h"
#include "VOQList.h"
#include "VOQMathPoint2D.h"
#include "VOQRegistrationKit.h"
#include "VOQString.h"

class VOQ3DCustomRep;
class VOQMappingOperator;
class VOQTrnImageMappingGraphicMaterial;
class VOQTrnImageMappingOperator;
class VOQTrnImageMappingVisuMaterial;

class VOQTrnImageMappingVisu : public VOQExtIVisu {
  VOQDeclareModuleClass(VOQTrnImageMappingVisu)
 public:
  // Registers GDAL's drivers.
  VOQTrnImageMappingVisu();
  ~VOQTrnImageMappingVisu() override;

  VOQRep* BuildRep() override;
  int ModifyRep(const VOQNotification& notification) override;
  // Empties `repPath`; S_OK.
  HRESULT EmptyRepPath(VOQPathElement& path, VOQRepPath& repPath) override;

 private:
  friend class VOQTrnImageMappingTextureLoader;

  // ComputeTexture's result, timed.
  HRESULT ComputeTextureTimed(VOQTrnImageMappingGraphicMaterial*& material);
  // `material`: the shader material (counted, for the caller) when the shader path ran,
  // null after the GDAL path. E_FAIL (no material touched) when the boxes cannot be made.
  HRESULT ComputeTexture(VOQTrnImageMappingGraphicMaterial*& material);
  HRESULT ComputePartBox();
  // The shader material drawn offscreen over the images' box into one image, as a new
  // plain material (the caller's reference); null when the render fails.
  VOQTrnImageMappingVisuMaterial* BakeTextureMaterial(VOQTrnImageMappingGraphicMaterial* shaderMaterial);
  // The rectangle of corners a and b as one face, its texture coordinates from `op`.
  VOQ3DCustomRep* BuildPartFaceRep(const VOQMathPoint2D& a, const VOQMathPoint2D& b, VOQMappingOperator* op);

  // The GDAL path: `material` := null (the merged raster's material goes to the terrain).
  // S_OK once the merge was tried or given up (the observers told), E_FAIL without images
  // or geolocation, E_UNEXPECTED when something expected is missing or, while a session is
  // recorded or replayed, the merged file exceeded 500,000,000 bytes.
  HRESULT ComputeTextureWithGdal(VOQTrnImageMappingGraphicMaterial*& material);
  // tooBig := the file at mergedPath holds more than 500,000,000 bytes.
  HRESULT IsMergedFileTooBig(const VOQUnicodeString& mergedPath, const VOQListValVOQUnicodeString& copies,
                             bool& tooBig);
  // A new material (the caller's reference) applied to the terrain under the owner; null
  // without terrain or its VOQIGraphicMaterial.
  VOQTrnImageMappingVisuMaterial* CreateVisuMaterial(const VOQISpecObject_var& terrain);

  VOQTrnImageMappingOperator* operator_ = nullptr;  // counted
  VOQMathPoint2D part_first_, part_second_;
  VOQMathPoint2D images_upper_left_, images_lower_right_;
  bool echoing_ = false;  // BuildRep is telling the terrain of the new texture
};
