#pragma once
// The terrain interface of the geolocated-import feature ("TrnGeolocatedImport"): nine
// attributes linked to the geolocation values of a PLM reference (active flag, CRS, three
// axes, azimuth, three origin shifts; the third axis and shift only for a 3-D geolocation),
// read through the geolocation services, and the file's CRS identifier, a plain text.
//
// Contracts:
// - LinkGeolocation(reference): links the nine attributes (seven for a 2-D geolocation) to the
//   geolocation of `reference`, in value order; the first failing link ends it with its
//   status. E_FAIL for a null reference, missing services, a reference that is not
//   geolocalisable or whose geolocation is of neither kind (nothing linked).
// - GetFirstAxis, GetSecondAxis, GetThirdAxis, GetActiveGeolocation,
//   GetReferencedCRSIdentifier: clear the output, then read the value through the element its
//   attribute points to; the look-up's failure, or the read's status.
// - GetAzimuth and the three origin shifts: the same, but an attribute that points nowhere is
//   first linked to the geolocation that "FirstAxis" points to (a lazy link).
// - SetFileCRSIdentifier / GetFileCRSIdentifier: the plain text; the getter fails on an empty
//   text (output then empty).
// - SynchronizeGeolocation(apply): S_OK when the links agree with the dimension of the linked
//   geolocation; otherwise E_FAIL, or with apply true every link is broken, unset and made
//   again (LinkGeolocation's status).
// Every operation but the two on the file's CRS answers E_FAIL without geolocation services.
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"
#include "VOQITrnGeolocatedImport.h"
#include "VOQRegistrationKit.h"

class VOQTrnGeolocatedImportFtrImpl : public VOQITrnGeolocatedImport {
  VOQDeclareModuleClass(VOQTrnGeolocatedImportFtrImpl)
 public:
  VOQTrnGeolocatedImportFtrImpl();
  ~VOQTrnGeolocatedImportFtrImpl() override;

  HRESULT LinkGeolocation(VOQBaseUnknown* reference) override;
  HRESULT GetFirstAxis(double& value) override;
  HRESULT GetSecondAxis(double& value) override;
  HRESULT GetThirdAxis(double& value) override;
  HRESULT GetActiveGeolocation(bool& value) override;
  HRESULT GetReferencedCRSIdentifier(VOQUnicodeString& identifier) override;
  HRESULT GetAzimuth(double& degrees) override;
  HRESULT GetFirstAxisOriginShift(double& value) override;
  HRESULT GetSecondAxisOriginShift(double& value) override;
  HRESULT GetThirdAxisOriginShift(double& value) override;
  HRESULT SetFileCRSIdentifier(const VOQUnicodeString& identifier) override;
  HRESULT GetFileCRSIdentifier(VOQUnicodeString& identifier) override;
  HRESULT SynchronizeGeolocation(const bool& apply) override;

  // Positions of the attribute keys: the nine geolocation values in their order, then the
  // file's CRS identifier.
  enum Key : int {
    kActiveGeolocation,
    kReferencedCRSIdentifier,
    kFirstAxis,
    kSecondAxis,
    kThirdAxis,
    kAzimuth,
    kFirstAxisOriginShift,
    kSecondAxisOriginShift,
    kThirdAxisOriginShift,
    kFileCRSIdentifier,
    kKeyCount
  };

 private:
  template <class T, class Read>
  HRESULT PlainRead(Key key, T& value, Read read);
  template <class Read, class Link>
  HRESULT LazyRead(Key key, double& value, Read read, Link link);

  // The feature's attribute access and its keys, counted; null when missing.
  VOQISpecAttrAccess_var access_;
  VOQISpecAttrKey_var keys_[kKeyCount];
};
