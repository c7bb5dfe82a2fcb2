#pragma once
// The cloud tools of the Z-level map feature ("VOQCldZLevelMap"): the bodies that the
// platform's Disassemble and Extract (VOQCldFtrBaseToolsImpl) work on, both made anew from
// the feature's result body (so the base's body ownership is 1: the tools take them over).
// Each call first writes its qualified name and a line feed to the geometric modeler's trace
// stream (VOQZEKOutput).
//
// GetCldBodyToDisassemble: the result body's curves without their label-gap points (points
//   coloured 99, 99, 99, 99), a copy of each of its two sets of scans (majors, then minors)
//   in one new body, through VOQCloudSmartDuplicateOper on the points selected in the result
//   body. Null unless the result body lists exactly two sets of scans, or when no set could
//   be copied. The result body's selection values are left at 0.
// GetCldBodyToExtract: a new body in the result body's factory with a copy of each curve the
//   feature shows in its second (in-place) display context: DisplayMode bit 4 (context on),
//   bit 16 for a major curve or 64 for a minor one, and with bit 16384 only the curves whose
//   level lies within TolG0 of LevelFilter. Single layout (no more scans than levels): scan
//   i has level i and LevelType i; doubled layout: only scans N + 1 to 2N, of levels 1 to N
//   (major up to MajorScansCount); scans after the 2N-th have no level and are not copied.
//   Each copy holds the scan's points but its label-gap points, in order, keeps the scan's
//   plane when it is planar within TolG0, and is named and coloured: its own name and
//   colour when its cell attributes hold them, else its level written with "%g" and its
//   kind's colour (MajorPlaneColor or MinorPlaneColor). Null without result body, scans or
//   factory, when the level lists disagree (Level and LevelType of different counts, or a
//   LevelType count other than the smaller of the scan count and N), or when nothing shown
//   holds a point (the new body is removed from its factory then).
//
// Cost: O(points of the result body).
#include "VOQCldFtrBaseToolsImpl.h"
#include "VOQRegistrationKit.h"

class VOQCldFtrZLevelMapToolsImpl : public VOQCldFtrBaseToolsImpl {
  VOQDeclareModuleClass(VOQCldFtrZLevelMapToolsImpl)
 public:
  VOQCldFtrZLevelMapToolsImpl();
  ~VOQCldFtrZLevelMapToolsImpl() override;

  VOQCldBody* GetCldBodyToDisassemble() override;
  VOQCldBody* GetCldBodyToExtract() override;
};
