#pragma once
// The name and colour of a cloud cell: an attribute stored with the document, at most one per
// cell. A new one has neither name nor colour.
#include <cstdint>

#include "VOQString.h"
#include "VOQZEKStreamAttribute.h"

class VOQCldCell;

class VOQCldCellAttributes : public VOQZEKStreamAttribute {
 public:
  // The cell's attributes (not counted: the cell owns them). With `create` non-zero, a cell
  // that has none gets new ones; null for a null cell, for a cell without attributes when
  // `create` is 0, and when they cannot be made or attached.
  static VOQCldCellAttributes* GetCellAttributes(VOQCldCell* cell, int create);

  // Each getter answers 1 and the value when it is set, 0 otherwise (outputs untouched).
  unsigned char GetCellColor(unsigned char& red, unsigned char& green, unsigned char& blue) const;
  void SetCellColor(const unsigned char& red, const unsigned char& green, const unsigned char& blue);
  unsigned char GetCellName(VOQUnicodeString& name) const;
  // An empty name unsets the name.
  void SetCellName(const VOQUnicodeString& name);

  const VOQZEKAttrId* GetZEKAttrId() const override { return &_UAID; }
  VOQZEKAttributeDef* GetAttributeDef() const override;
  int IsClonableAttribute() const override { return 1; }
  // Copies the name and colour onto the target's attributes (made when it has none).
  VOQZEKAttribute* ReportClonableAttributes(VOQExtClonableManager* manager, VOQIZEKObject* source,
                                            VOQIZEKObject* target) override;
  // Stored form: version (unsigned 16-bit, 1), colour flag and red, green, blue (bytes), name
  // flag (byte) and name (string).
  void Stream(VOQZEKStream& stream) override;
  void UnStream(VOQZEKStream& stream) override;

  static VOQZEKAttrId _UAID;
  static short VOQZEKAttrIdSecureInit();

 private:
  std::uint16_t version_ = 1;
  bool hasColor_ = false;
  unsigned char rgb_[3] = {0, 0, 0};
  bool hasName_ = false;
  VOQUnicodeString name_;
};
