#pragma once
// The terrain interface of the geolocated-import feature ("TrnGeolocatedImport"): the links
// of its attributes to the geolocation of a PLM reference, the values read through them,
// and the CRS identifier of the imported file. The terrain module implements it.
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQITrnGeolocatedImport : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnGeolocatedImport)
 public:
  virtual HRESULT LinkGeolocation(VOQBaseUnknown* reference) = 0;
  virtual HRESULT GetFirstAxis(double& value) = 0;
  virtual HRESULT GetSecondAxis(double& value) = 0;
  virtual HRESULT GetThirdAxis(double& value) = 0;
  virtual HRESULT GetActiveGeolocation(bool& value) = 0;
  virtual HRESULT GetReferencedCRSIdentifier(VOQUnicodeString& identifier) = 0;
  virtual HRESULT GetAzimuth(double& degrees) = 0;
  virtual HRESULT GetFirstAxisOriginShift(double& value) = 0;
  virtual HRESULT GetSecondAxisOriginShift(double& value) = 0;
  virtual HRESULT GetThirdAxisOriginShift(double& value) = 0;
  virtual HRESULT SetFileCRSIdentifier(const VOQUnicodeString& identifier) = 0;
  virtual HRESULT GetFileCRSIdentifier(VOQUnicodeString& identifier) = 0;
  virtual HRESULT SynchronizeGeolocation(const bool& apply) = 0;
};
VOQDeclareHandle(VOQITrnGeolocatedImport);
