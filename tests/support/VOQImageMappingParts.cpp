/*
 * Builds the chain a mapping test needs: a part gets its geolocation, its container's factory
 * makes a mapping on a terrain, and images are then appended to that mapping. AddPart therefore
 * comes before AddMapping, and AddMapping before AddImage. Parts and image documents are
 * remembered in two lists, which the destructor releases.
 */
#include "VOQImageMappingParts.h"

#include <gtest/gtest.h>

#include "VOQIGLCartesian2DExtension.h"
#include "VOQIGLCartesian3DExtension.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQILinkableObject.h"
#include "VOQISpecAttrAccess.h"
#include "VOQITrnFactory.h"

// This body runs before the members are destroyed, so the documents are released while files_
// still exists.
VOQImageMappingParts::~VOQImageMappingParts() {
  for (VOQDocument* part : parts_) part->Release();
  for (VOQPLMDmtDocument* document : documents_) document->Release();
}

VOQPLMDmtDocument* VOQImageMappingParts::AddDocument(const std::string& name, int seed) {
  // The samples within one image all differ, and the cast wraps them at 256. With seed 1, band 2,
  // row 1 and column 2 give 31 + 100 + 10 + 2 = 143.
  const std::string path = files_.WriteImage(name, "PNG", 3, 4, 3, [seed](int b, int r, int c) {
    return static_cast<unsigned char>(seed * 31 + b * 50 + r * 10 + c);
  });
  VOQPLMDmtDocument* document = VOQPLMDmtDocument::Create(path, true);
  documents_.push_back(document);
  return document;
}

void VOQImageMappingParts::DropDocument(VOQPLMDmtDocument* document) {
  // Only a document still in the list is released, so dropping it twice does no second release,
  // and neither does the destructor.
  if (std::erase(documents_, document)) document->Release();
}

VOQIPLMComponent_var VOQImageMappingParts::ReferenceOf(VOQDocument* part) {
  VOQILinkableObject_var linkable = static_cast<VOQBaseUnknown*>(part);
  VOQIPLMComponent* component = nullptr;
  // A part without the interface or its component answers null, which GeolocationOf turns into a
  // null extension.
  if (!linkable || FAILED(linkable->GetPLMComponent(component))) return nullptr;
  VOQIPLMComponent_var reference;
  reference.Attach(component);
  return reference;
}

VOQIGLExtension_var VOQImageMappingParts::GeolocationOf(VOQDocument* part) {
  VOQIGLGeolocalisable_var geolocalisable = ReferenceOf(part);
  VOQIGLExtension_var extension;
  if (geolocalisable) geolocalisable->GetGeolocation(extension);
  return extension;
}

VOQDocument* VOQImageMappingParts::AddPart(const char* crs, const VOQRawColldouble& axes, double azimuth,
                                           double shift1, double shift2) {
  VOQDocument* part = VOQDocument::Create();
  // Recorded before any step that can fail, so the part is released with this object in any case.
  parts_.push_back(part);
  if (!crs) return part;
  VOQIGLGeolocalisable_var geolocalisable = ReferenceOf(part);
  EXPECT_EQ(geolocalisable->AddGeolocation(crs, axes), S_OK) << crs;
  VOQIGLExtension_var extension = GeolocationOf(part);
  // The interface the extension answers to decides between 2-D and 3-D; in 3-D the third origin
  // shift is set to 0.
  if (VOQIGLCartesian2DExtension_var e2 = extension) {
    e2->SetAzimuth(azimuth);
    e2->SetOriginShifts(shift1, shift2);
  } else if (VOQIGLCartesian3DExtension_var e3 = extension) {
    e3->SetAzimuth(azimuth);
    e3->SetOriginShifts(shift1, shift2, 0.0);
  }
  return part;
}

VOQITrnImageMapping_var VOQImageMappingParts::AddMapping(VOQDocument* part, const char* type, const char* catalog) {
  VOQITrnFactory_var factory = part->GetFeatContainer();
  VOQISpecObject_var terrain = part->GetFeatContainer()->Instanciate(type, catalog);
  VOQITrnImageMapping_var mapping = factory ? factory->CreateImageMapping(terrain, 1) : nullptr;
  EXPECT_TRUE(mapping) << "the factory makes the mapping on a " << type;
  return mapping;
}

int VOQImageMappingParts::AddImage(const VOQITrnImageMapping_var& mapping, const char* crs, double upperLeftX,
                                   double upperLeftY, double lowerRightX, double lowerRightY) {
  VOQISpecObject_var feature = mapping;
  VOQISpecObject_var terrain;
  mapping->GetTerrain(terrain);
  // The factory is reached from the mapping through its terrain's container, so the caller has to
  // pass nothing but the mapping.
  VOQITrnFactory_var factory = terrain->GetFeatContainer();
  VOQISpecObject_var image = factory->CreateImageMappingInternal(feature);
  EXPECT_TRUE(image);
  VOQISpecAttrAccess_var access = feature;
  VOQISpecAttrKey_var key;
  key.Attach(access->GetAttrKey("ImageInternal"));
  EXPECT_EQ(access->InsertSpecObject(key, image, 0), S_OK);
  int i = -1;
  // The count after the insertion serves as the new image's index: indices start at 1, and with
  // one image already there the new one is number 2.
  mapping->GetNbImages(i, false);
  EXPECT_EQ(mapping->SetFileCRSIdentifier(i, crs), S_OK);
  EXPECT_EQ(mapping->SetUpperLeftX(i, upperLeftX), S_OK);
  EXPECT_EQ(mapping->SetUpperLeftY(i, upperLeftY), S_OK);
  EXPECT_EQ(mapping->SetLowerRightX(i, lowerRightX), S_OK);
  EXPECT_EQ(mapping->SetLowerRightY(i, lowerRightY), S_OK);
  return i;
}
