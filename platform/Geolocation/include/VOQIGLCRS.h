#pragma once
// A coordinate reference system of the geolocation services (VOQIGLServices::GetCRS).
// CRS objects do not change once made.
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIGLCRS : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIGLCRS)
 public:
  // The system's name ("WGS 84 / UTM zone 31N"). S_OK.
  virtual HRESULT GetName(VOQUnicodeString& name) = 0;
  // "EPSG:32631", or "EPSG:2154+5720" for a compound; for a system that no authority code
  // fits, the text it was made from. S_OK.
  virtual HRESULT GetIdentifier(VOQUnicodeString& identifier) = 0;
  // The authority code alone ("32631", "2154+5720"); E_FAIL (output untouched) when the
  // system has none.
  virtual HRESULT GetCode(VOQUnicodeString& code) = 0;
  // The type codes of GetCRSType.
  enum CRSType : int {
    kVertical = 0,
    kGeographic2D = 1,  // longitude, latitude
    kGeographic3D = 2,
    kGeocentric = 3,
    kProjected2D = 4,
    kProjected3D = 5,  // or compound: a horizontal system and a vertical one
  };
  // The type code (CRSType). S_OK; E_FAIL (output untouched) when the fault point
  // "VOQIGLCRS::GetCRSType" is armed.
  virtual HRESULT GetCRSType(int& type) = 0;
  // True for a compound system.
  virtual bool CheckCompound() = 0;
  // The projected test: true when the system's coordinates are lengths (types 0, 3 and 4,
  // and 5 on a projected base), false when its horizontal coordinates are angles (types 1
  // and 2, and 5 on a geographic base such as "EPSG:4326+5773").
  virtual bool IsProjected() = 0;
};
VOQDeclareHandle(VOQIGLCRS);
