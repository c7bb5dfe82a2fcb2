#pragma once
// Attributes stored with documents: the document writes each one's identifier name and
// what its Stream writes; on reading, it makes the attribute with the factory registered for
// that name and hands it the items to UnStream.
#include "VOQZEKAttribute.h"
#include "VOQZEKStream.h"

class VOQZEKStreamAttribute : public VOQZEKAttribute {
 public:
  VOQZEKStreamAttribute() = default;
  VOQZEKStreamAttribute(const VOQZEKStreamAttribute&) = default;
  VOQZEKStreamAttribute& operator=(const VOQZEKStreamAttribute&) = default;

  // 1: a stored attribute is written again at every save of its document.
  int IsDirty() const override;
  VOQZEKAttributeDef* GetAttributeDef() const override;
  const VOQZEKAttrId* GetZEKAttrId() const override;

  // The stored form. The base writes and reads nothing.
  virtual void Stream(VOQZEKStream& stream);
  virtual void UnStream(VOQZEKStream& stream);
  virtual int IsStreamable() const;

  static VOQZEKAttrId _UAID;
  // Registers "VOQZEKStreamAttribute" (abstract, persistent) after its parent. Answers 1
  // once registered.
  static short VOQZEKAttrIdSecureInit();
};
