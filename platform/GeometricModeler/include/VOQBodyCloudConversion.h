#pragma once
// The cloud body that a polyhedral body converts to (VOQCldPolygonServices::
// CreateCldBodyFromBodyPH), kept on the polyhedral body as an attribute (not stored with
// documents), so that callers who do not take the conversion over get the same one each time
// and nothing is left behind.
//
// The attribute owns the conversion: it holds a reference on it and removes it from its
// factory when the polyhedral body changes (a vertex added or moved, a triangle or domain
// added: the conversion no longer matches) or when the polyhedral body goes. A conversion is
// answered only at the modification count of the body it was made at
// (VOQBody::GetModificationCount), so no edit is ever served stale. A conversion that someone
// else removed from its factory is not answered again: a new one is made.
#include <cstdint>

#include "VOQZEKAttribute.h"

class VOQBody;
class VOQCldBody;
class VOQGeoFactoryProtected;

class VOQBodyCloudConversion : public VOQZEKAttribute {
 public:
  VOQBodyCloudConversion();
  ~VOQBodyCloudConversion() override;

  // The conversion of `body` in `factory`: the one kept on the body when it is still in
  // `factory`, else a new one made now and kept. Not counted: the body's attribute keeps it.
  // Null for a null argument or a body that is not polyhedral, when the conversion cannot be
  // made (VOQCldPolygonServices::CreateCldBodyFromBodyPH answers null), or when the attribute
  // cannot be made or attached (a conversion just made is then removed from its factory).
  // Cost: O(V + T) for a new conversion, O(1) for a kept one.
  static VOQCldBody* Get(VOQGeoFactoryProtected* factory, VOQBody* body);
  // The conversion kept on `body`, or null (none kept, or it left its factory).
  static VOQCldBody* Find(const VOQBody* body);

  void InvalidateExtendedCachesOnTopology() override;
  const VOQZEKAttrId* GetZEKAttrId() const override { return &_UAID; }
  VOQZEKAttributeDef* GetAttributeDef() const override;

  static VOQZEKAttrId _UAID;
  static short VOQZEKAttrIdSecureInit();

 private:
  // Removes the kept conversion from its factory (when it is still in one) and lets it go.
  void Drop();
  VOQCldBody* conversion_ = nullptr;  // counted
  std::uint64_t madeAt_ = 0;          // the body's modification count when it was made
};
