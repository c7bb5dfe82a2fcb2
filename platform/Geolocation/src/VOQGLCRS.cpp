/*
 * Answers questions about one coordinate reference system from a shared Data block. The Data
 * constructor works out the identifier and the unit sizes once, and the getters read them without
 * changing anything.
 */
#include "VOQGLCRS.h"

#include "VOQFaultPoints.h"

VOQImplementClass(VOQGLCRS, TypeOfClass_Implementation, VOQIGLCRS, "")

VOQGLCRS::Data::Data(const VOQCrsDefinition& crs) : definition(crs) {
  identifier = definition.GetIdentifier();
  if (identifier.empty()) identifier = definition.GetSourceText();
  double metres = 0.0;
  definition.GetHorizontalUnit(&metres);
  // A unit of one metre gives 1000, a foot of 0.3048 m gives 304.8.
  horizontal = metres * 1000.0;
  metres = 0.0;
  definition.GetVerticalUnit(&metres);
  vertical = metres * 1000.0;
}

VOQGLCRS* VOQGLCRS::Create(const Data* data) { return data ? new VOQGLCRS(data) : nullptr; }

HRESULT VOQGLCRS::GetName(VOQUnicodeString& name) {
  name = VOQUnicodeString(data_->definition.GetName());
  return S_OK;
}

HRESULT VOQGLCRS::GetIdentifier(VOQUnicodeString& identifier) {
  identifier = VOQUnicodeString(data_->identifier);
  return S_OK;
}

// Reads the definition's own identifier and not the stored one, which may be the source text and
// contain an unrelated colon. "EPSG:4326" gives "4326"; nothing after the colon gives E_FAIL.
HRESULT VOQGLCRS::GetCode(VOQUnicodeString& code) {
  // The code is what follows the authority of an "AUTH:code" identifier.
  const std::string id = data_->definition.GetIdentifier();
  const auto colon = id.find(':');
  if (colon == std::string::npos || colon + 1 >= id.size()) return E_FAIL;
  code = VOQUnicodeString(id.substr(colon + 1));
  return S_OK;
}

HRESULT VOQGLCRS::GetCRSType(int& type) {
  if (VOQFaultPoints::Hit("VOQIGLCRS::GetCRSType")) return E_FAIL;
  type = data_->definition.GetType();
  return S_OK;
}
