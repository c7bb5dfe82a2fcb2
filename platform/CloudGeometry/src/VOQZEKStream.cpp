/*
 * Holds a sequence of typed, optionally labelled items that is appended to by the Write methods
 * and read back in the same order through the cursor next_. A read succeeds only if the item at
 * the cursor has the requested type and a compatible label, as Next decides. ToBytes flattens the
 * items into little-endian records, and FromBytes replaces the items with those parsed from such
 * records and rewinds the cursor.
 */
#include "VOQZEKStream.h"

#include <cstring>

namespace {
// Copies the object's bytes without converting the value, so T may be at most 8 bytes wide. Unused
// bytes stay 0: on a little-endian machine the 32-bit value -1 becomes 0x00000000FFFFFFFF, not
// sign-extended.
template <class T>
std::uint64_t Bits(T v) {
  std::uint64_t b = 0;
  std::memcpy(&b, &v, sizeof(T));
  return b;
}
template <class T>
T FromBits(std::uint64_t b) {
  T v;
  std::memcpy(&v, &b, sizeof(T));
  return v;
}
// Bytes a value takes in a record. -1 marks text, which carries its own length, and 0 marks a type
// byte that is no known type, which FromBytes rejects.
int ValueSize(VOQZEKStream::ItemType t) {
  switch (t) {
    case VOQZEKStream::ItemType::UShort: return 2;
    case VOQZEKStream::ItemType::Long: return 4;
    case VOQZEKStream::ItemType::Double: return 8;
    case VOQZEKStream::ItemType::UChar: return 1;
    case VOQZEKStream::ItemType::String: return -1;
  }
  return 0;
}
// Lowest byte first: 0x0102 with n = 2 appends 02, then 01.
void PutLE(std::vector<unsigned char>& out, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// When fewer than n bytes remain, both `at` and `v` are left as they were.
bool GetLE(const std::vector<unsigned char>& in, std::size_t& at, int n, std::uint64_t& v) {
  if (at + static_cast<std::size_t>(n) > in.size()) return false;
  v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(in[at + i]) << (8 * i);
  at += static_cast<std::size_t>(n);
  return true;
}
}  // namespace

void VOQZEKStream::WriteUShort(std::uint16_t v, const char* label) {
  items_.push_back({ItemType::UShort, label ? label : "", Bits(v), {}});
}
void VOQZEKStream::WriteLong(std::int32_t v, const char* label) {
  items_.push_back({ItemType::Long, label ? label : "", Bits(v), {}});
}
void VOQZEKStream::WriteDouble(double v, const char* label) {
  items_.push_back({ItemType::Double, label ? label : "", Bits(v), {}});
}
void VOQZEKStream::WriteUChar(unsigned char v, const char* label) {
  items_.push_back({ItemType::UChar, label ? label : "", Bits(v), {}});
}
void VOQZEKStream::WriteString(const std::string& v, const char* label) {
  items_.push_back({ItemType::String, label ? label : "", 0, v});
}

// Looks at the item under the cursor without moving it. Labels are compared only when both sides
// have one, so an unlabelled read accepts a labelled item and the reverse.
const VOQZEKStream::Item* VOQZEKStream::Next(ItemType type, const char* label) const {
  if (next_ >= GetNbItems()) return nullptr;
  const Item& item = items_[static_cast<std::size_t>(next_)];
  if (item.type != type) return nullptr;
  if (label && *label && !item.label.empty() && item.label != label) return nullptr;
  return &item;
}

// On E_FAIL neither `v` nor the cursor changes, so the caller can retry the same item with another
// type or label; the other Read methods follow the same rule.
HRESULT VOQZEKStream::ReadUShort(std::uint16_t& v, const char* label) {
  const Item* item = Next(ItemType::UShort, label);
  if (!item) return E_FAIL;
  v = FromBits<std::uint16_t>(item->bits);
  ++next_;
  return S_OK;
}
HRESULT VOQZEKStream::ReadLong(std::int32_t& v, const char* label) {
  const Item* item = Next(ItemType::Long, label);
  if (!item) return E_FAIL;
  v = FromBits<std::int32_t>(item->bits);
  ++next_;
  return S_OK;
}
HRESULT VOQZEKStream::ReadDouble(double& v, const char* label) {
  const Item* item = Next(ItemType::Double, label);
  if (!item) return E_FAIL;
  v = FromBits<double>(item->bits);
  ++next_;
  return S_OK;
}
HRESULT VOQZEKStream::ReadUChar(unsigned char& v, const char* label) {
  const Item* item = Next(ItemType::UChar, label);
  if (!item) return E_FAIL;
  v = FromBits<unsigned char>(item->bits);
  ++next_;
  return S_OK;
}
HRESULT VOQZEKStream::ReadString(std::string& v, const char* label) {
  const Item* item = Next(ItemType::String, label);
  if (!item) return E_FAIL;
  v = item->text;
  ++next_;
  return S_OK;
}

// `i` counts from 1, unlike the zero-based cursor, which this call neither uses nor moves.
HRESULT VOQZEKStream::GetItemType(int i, ItemType& type) const {
  if (i < 1 || i > GetNbItems()) return E_INVALIDARG;
  type = items_[static_cast<std::size_t>(i - 1)].type;
  return S_OK;
}

// A record is the type byte, a 4-byte label length, the label, then the value, or for text a
// 4-byte length and the characters. The 16-bit value 5 labelled "n" takes 1 + 4 + 1 + 2 = 8 bytes.
// The cursor is not stored.
std::vector<unsigned char> VOQZEKStream::ToBytes() const {
  std::vector<unsigned char> out;
  for (const Item& item : items_) {
    out.push_back(static_cast<unsigned char>(item.type));
    PutLE(out, item.label.size(), 4);
    out.insert(out.end(), item.label.begin(), item.label.end());
    if (item.type == ItemType::String) {
      PutLE(out, item.text.size(), 4);
      out.insert(out.end(), item.text.begin(), item.text.end());
    } else {
      PutLE(out, item.bits, ValueSize(item.type));
    }
  }
  return out;
}

// Parses into a local list, so the stream never holds half of a bad input. Empty input is well
// formed and gives an empty stream.
HRESULT VOQZEKStream::FromBytes(const std::vector<unsigned char>& in) {
  std::vector<Item> items;
  std::size_t at = 0;
  bool wellFormed = true;
  while (wellFormed && at < in.size()) {
    // Assumed bad until the whole record has been read, so every break below ends in E_FAIL.
    wellFormed = false;
    const auto type = static_cast<ItemType>(in[at++]);
    const int size = ValueSize(type);
    if (size == 0) break;
    std::uint64_t n = 0;
    // The length is compared with the bytes that remain, before anything is allocated for it; `at`
    // cannot exceed in.size() here, so the subtraction does not wrap.
    if (!GetLE(in, at, 4, n) || n > in.size() - at) break;
    Item item{type, std::string(in.begin() + static_cast<long>(at), in.begin() + static_cast<long>(at + n)), 0, {}};
    at += n;
    if (size < 0) {
      if (!GetLE(in, at, 4, n) || n > in.size() - at) break;
      item.text.assign(in.begin() + static_cast<long>(at), in.begin() + static_cast<long>(at + n));
      at += n;
    } else if (!GetLE(in, at, size, item.bits)) {
      break;
    }
    items.push_back(std::move(item));
    wellFormed = true;
  }
  // The old items and the cursor are dropped even when parsing failed.
  items_.clear();
  next_ = 0;
  if (!wellFormed) return E_FAIL;
  items_ = std::move(items);
  return S_OK;
}
