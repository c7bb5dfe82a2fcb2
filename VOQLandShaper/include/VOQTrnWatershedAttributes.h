#pragma once
// The attribute of a watershed result cell: what kind of result the cell is and the figures
// computed for it. Basin polygons, ridge and valley scans, water-drop scans, longest-path
// scans and catchment polygons carry one; slope vectors and basin sinks carry none.
//
// An attribute of the geometric modeler (no object of the object model): made by
// VOQZEKAttribute::CreateAttribute(&_UAID), filled, then attached to its cell, which owns it
// from then on; found again by the cell's look-up by &_UAID; copied with its cell when the
// modeler clones it; stored with the document.
//
// Stored form (Stream / UnStream), each item with the empty label: version (unsigned 16-bit),
// watershed type (32-bit), then, only for a version above 1, contribution input type
// (32-bit), depth, area, perimeter and longest-path length (doubles), red, green, blue
// (bytes). The mean slope is not stored. An attribute read from a version-1 form keeps
// version 1 and the other values of a new attribute, and writes the version-1 form again.
//
// Lengths and areas are in model units (millimetres, square millimetres); the mean slope is a
// rise over run. The setters store their argument unchecked.
#include <cstdint>

#include "VOQLandShaperExport.h"
#include "VOQWatershedType.h"
#include "VOQZEKStreamAttribute.h"

// What a catchment area was computed from (0 for every cell that is no catchment area).
enum ContributionInputType : std::int32_t {
  ContributionInput_None = 0,
  ContributionInput_Points = 1,
  ContributionInput_Curves = 2,
};

class ExportedByVOQLandShaper VOQTrnWatershedAttributes : public VOQZEKStreamAttribute {
 public:
  // Version 2, type Undefined, input type none, every figure 0, colour (0, 0, 0).
  VOQTrnWatershedAttributes();
  // Every member is copied, version and mean slope included.
  VOQTrnWatershedAttributes(const VOQTrnWatershedAttributes&);
  VOQTrnWatershedAttributes& operator=(const VOQTrnWatershedAttributes&);
  ~VOQTrnWatershedAttributes() override;

  const VOQZEKAttrId* GetZEKAttrId() const override;
  // 1: cloning a cell reports the attribute to the clone.
  int IsClonableAttribute() const override;
  // Copies the watershed type from the source's attribute to the target's (made and attached
  // when the target has none), and, when this attribute's version is above 1, the input
  // type, the four figures and the colour; never the mean slope, and the target's attribute
  // keeps its version. Answers the target's attribute; null (nothing changed) for a missing
  // source or target, the same object for both, a source without watershed attribute, or
  // when no attribute can be made. The manager is not used.
  VOQZEKAttribute* ReportClonableAttributes(VOQExtClonableManager* manager, VOQIZEKObject* source,
                                            VOQIZEKObject* target) override;
  VOQZEKAttributeDef* GetAttributeDef() const override;
  void Stream(VOQZEKStream& stream) override;
  void UnStream(VOQZEKStream& stream) override;

  // The address of _UAID.
  static const VOQZEKAttrId* GetId();
  // Registers the attribute class (after its parent VOQZEKStreamAttribute) so that the modeler
  // can make attributes by identifier and read stored ones. Answers the registration flag:
  // non-zero once registered; later calls answer it at once.
  static short VOQZEKAttrIdSecureInit();

  void GetWatershedType(WatershedType& type) const { type = type_; }
  void SetWatershedType(WatershedType type) { type_ = type; }
  void GetContributionInputType(ContributionInputType& type) const { type = inputType_; }
  void SetContributionInputType(ContributionInputType type) { inputType_ = type; }
  void GetDepthAttribute(double& depth) const { depth = depth_; }
  void SetDepthAttribute(double depth) { depth_ = depth; }
  void GetAreaAttribute(double& area) const { area = area_; }
  void SetAreaAttribute(double area) { area_ = area; }
  void GetPerimeterAttribute(double& perimeter) const { perimeter = perimeter_; }
  void SetPerimeterAttribute(double perimeter) { perimeter_ = perimeter; }
  void GetLPLengthAttribute(double& length) const { length = longestPathLength_; }
  void SetLPLengthAttribute(double length) { longestPathLength_ = length; }
  void GetMeanSlopeAttribute(double& slope) const { slope = meanSlope_; }
  void SetMeanSlopeAttribute(double slope) { meanSlope_ = slope; }
  void GetDefaultColor(unsigned char& red, unsigned char& green, unsigned char& blue) const;
  void SetDefaultColor(unsigned char red, unsigned char green, unsigned char blue);
  // The version of the stored form this attribute writes.
  std::uint16_t GetVersion() const { return version_; }

  static VOQZEKAttrId _UAID;
  // The definition that the registration fills in; null before.
  static VOQZEKAttributeDef* VOQTrnWatershedAttributesDef;

 private:
  std::uint16_t version_ = 2;
  WatershedType type_ = WatershedType_Undefined;
  ContributionInputType inputType_ = ContributionInput_None;
  double depth_ = 0.0;
  double area_ = 0.0;
  double perimeter_ = 0.0;
  double longestPathLength_ = 0.0;
  double meanSlope_ = 0.0;
  unsigned char rgb_[3] = {0, 0, 0};
};
