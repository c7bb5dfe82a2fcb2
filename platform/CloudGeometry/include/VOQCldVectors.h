#pragma once
// A vector set (cell type 0x0D215005): entries numbered from 1, each an origin, a vector
// (single-precision, millimetres) and a state flag. The cell's points are the origins, so
// that point colours and symbols apply to the entries. Valid when it has an entry.
#include "VOQCldUniCell.h"

class VOQCldVectors : public VOQCldUniCell {
  VOQDeclareClass
 public:
  static constexpr unsigned int TypeCode = 0x0D215005u;
  unsigned int GetCellType() const override { return TypeCode; }
  bool IsValid() const override { return GetNbVectors() > 0; }

  // Appends an entry; answers its number.
  int AddVector(const float origin[3], const float vector[3], unsigned char state);
  // Appends `count` entries (origins and vectors x, y, z packed, 3 * count floats each), exactly
  // as `count` calls of AddVector in that order would (numbers, identifiers, box), the storage
  // grown once to hold them (reserve first when adding in several calls). Answers the number of the first entry; 0, nothing added,
  // when count < 1, an array is null or the numbers would pass INT_MAX. O(count).
  int AddVectors(int count, const float* origins, const float* vectors, const unsigned char* states);
  // Makes room for `count` entries in all, so that adding entries up to that number moves
  // none. E_INVALIDARG for count < 0.
  HRESULT ReserveVectors(int count);
  int GetNbVectors() const { return static_cast<int>(vectors_.size()); }
  HRESULT GetVector(int i, float origin[3], float vector[3]) const;
  // The entry list: the numbers of every entry, ascending, in a new array the caller frees
  // with delete[] (null when there is none).
  HRESULT GetEntryList(int& count, int*& entries) const;
  // The state flag entry i was given; 0 for an invalid number.
  unsigned char GetEntryState(int i) const;
  HRESULT SetEntryState(int i, unsigned char state);

 protected:
  VOQMathBox ComputeBox() const override;

 private:
  friend class VOQGeoFactoryProtected;
  explicit VOQCldVectors(VOQCldBody* body);
  struct Entry {
    float vector[3];
    unsigned char state;
  };
  std::vector<Entry> vectors_;
};
VOQDeclareHandle(VOQCldVectors);
