#pragma once
// The geometric modeler's stream of typed items: what an attribute writes for its document
// and reads back. Each item keeps its type and its label, so a reader that asks for another
// type than the next item has, or reads past the end, is refused and nothing is consumed.
// ToBytes/FromBytes give the stored form (each item: one type byte, the label's length as
// 4 bytes and its characters, then the value, little-endian).
#include <cstdint>
#include <string>
#include <vector>

#include "VOQTypes.h"

class VOQZEKStream {
 public:
  enum class ItemType : unsigned char { UShort = 1, Long = 2, Double = 3, UChar = 4, String = 5 };

  void WriteUShort(std::uint16_t value, const char* label);
  // 32-bit signed.
  void WriteLong(std::int32_t value, const char* label);
  void WriteDouble(double value, const char* label);
  void WriteUChar(unsigned char value, const char* label);
  void WriteString(const std::string& value, const char* label);

  // S_OK and the value when the next item has the asked type (and, when both labels are not
  // empty, the same label); E_FAIL otherwise, with the value and the read position unchanged.
  HRESULT ReadUShort(std::uint16_t& value, const char* label);
  HRESULT ReadLong(std::int32_t& value, const char* label);
  HRESULT ReadDouble(double& value, const char* label);
  HRESULT ReadUChar(unsigned char& value, const char* label);
  HRESULT ReadString(std::string& value, const char* label);

  int GetNbItems() const { return static_cast<int>(items_.size()); }
  // Type of item i, 1 to GetNbItems(); E_INVALIDARG outside.
  HRESULT GetItemType(int i, ItemType& type) const;
  // Items read so far; Rewind starts reading again from the first item.
  int GetReadPosition() const { return next_; }
  void Rewind() { next_ = 0; }

  std::vector<unsigned char> ToBytes() const;
  // E_FAIL (stream left empty) when the bytes are not a well-formed stored form.
  HRESULT FromBytes(const std::vector<unsigned char>& bytes);

 private:
  struct Item {
    ItemType type;
    std::string label;
    std::uint64_t bits = 0;  // the value of numeric items, as its bit pattern
    std::string text;        // the value of string items
  };
  const Item* Next(ItemType type, const char* label) const;
  std::vector<Item> items_;
  int next_ = 0;
};
