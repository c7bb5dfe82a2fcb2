#pragma once
// The CRS objects of the geolocation services. The services keep, per text, one Data (the
// system and what is derived from it once); a CRS object is a small counted view of one
// Data, made anew for each request, so that callers own exactly what they hold.
#include <string>

#include "VOQCrsDefinition.h"
#include "VOQIGLCRS.h"

class VOQGLCRS : public VOQIGLCRS {
  VOQDeclareClass
 public:
  struct Data {
    explicit Data(const VOQCrsDefinition& crs);
    VOQCrsDefinition definition;
    std::string identifier;   // as GetIdentifier answers it
    double horizontal = 0.0;  // millimetres per unit of the first two coordinates; 0 for angles
    double vertical = 0.0;    // millimetres per unit of the third coordinate; 0 without one
  };

  // A new CRS object over `data` (which outlives it), counted; null when memory is exhausted.
  static VOQGLCRS* Create(const Data* data);

  HRESULT GetName(VOQUnicodeString& name) override;
  HRESULT GetIdentifier(VOQUnicodeString& identifier) override;
  HRESULT GetCode(VOQUnicodeString& code) override;
  HRESULT GetCRSType(int& type) override;
  bool CheckCompound() override { return data_->definition.IsCompound(); }
  bool IsProjected() override { return !data_->definition.HasAngularCoordinates(); }

  const Data* GetData() const { return data_; }

 private:
  explicit VOQGLCRS(const Data* data) : data_(data) {}
  const Data* data_;
};
