#pragma once
// A set of polylines (cell type 0x0D222005): scans held in order, each once, with a
// reference on each. Listing a body's cells with its option off reaches the scans of its
// listed sets (VOQCldBody::GetAllCells). Valid when it holds a scan.
#include <vector>

#include "VOQCldCell.h"
#include "VOQCldScan.h"

class VOQCldSetOfScans : public VOQCldCell {
  VOQDeclareClass
 public:
  static constexpr unsigned int TypeCode = 0x0D222005u;
  unsigned int GetCellType() const override { return TypeCode; }
  bool IsValid() const override { return GetNbScans() > 0; }

  // Appends a scan: S_OK; S_FALSE when the set holds it already; E_INVALIDARG for null.
  HRESULT AddScan(VOQCldScan* scan);
  // S_OK when the set held the scan, S_FALSE otherwise.
  HRESULT RemoveScan(VOQCldScan* scan);
  // The element count.
  int GetNbScans() const { return static_cast<int>(scans_.size()); }
  // Scan i, 1 to GetNbScans(); null outside.
  VOQCldScan* GetScan(int i) const;
  bool Holds(const VOQCldScan* scan) const;
  void GetScans(VOQListPtrVOQCldScan& scans) const;

  VOQMathBox GetBoundingBox() const override;

 private:
  friend class VOQGeoFactoryProtected;
  explicit VOQCldSetOfScans(VOQCldBody* body);
  ~VOQCldSetOfScans() override;
  std::vector<VOQCldScan*> scans_;
};
VOQDeclareHandle(VOQCldSetOfScans);
