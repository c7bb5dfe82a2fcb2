#pragma once
// A copy of the selected points of a cloud body, cell by cell: the cloud tools' way of
// taking part of a body into a new one.
//
// Construction(body, value)
//   The operator on `body` (borrowed: it must outlive the operator) and the selection value
//   `value`: a point is selected when its selection value in the body
//   (VOQCldBody::GetPointSelection of its reference) equals `value`.
//
// SetOption(option)
//   0 (the default): the scans held by a listed set of scans are copied as cells of their
//   own, the sets themselves are not kept. 1: each listed set of scans is copied as a new set
//   holding the copies of its scans, in order.
//
// Run()
//   Makes a new body from the source body (so in the same geometric factory) holding, for
//   each cell the body lists itself, in body order, a copy of the cell reduced to its active
//   selected points, in their order: each point with its position, colour and symbol, under
//   a new identifier; a scan with its plane (VOQCldScan::SetPlane) when it has one; every
//   cell with its name and colour (VOQCldCellAttributes). A cell left without points is
//   dropped, and so is a set of scans left without scans. A scan held by a listed set and
//   listed by the body itself is copied once; its copy is listed alike. The copies are
//   completed, and so is the new body.
//   S_OK with the new body; E_FAIL, nothing left in the factory, for a null body, a body
//   without factory, a body that lists a triangle mesh or a vector set with a selected point
//   (the operator does not reduce them: they would be lost; unselected, they are dropped as
//   empty cells are), when no point is selected, when a creation fails,
//   or when the fault point "VOQCloudSmartDuplicateOper::Run" is armed. A second Run makes
//   another body; the previous one stays in its factory.
//
// GetResult()
//   The body of the last successful Run (not counted: it belongs to its factory), or null.
//
// Cost: O(cells + points of the listed cells).
#include "VOQTypes.h"

class VOQCldBody;

class VOQCloudSmartDuplicateOper {
 public:
  VOQCloudSmartDuplicateOper(VOQCldBody* body, unsigned int value);
  VOQCloudSmartDuplicateOper(const VOQCloudSmartDuplicateOper&) = delete;
  VOQCloudSmartDuplicateOper& operator=(const VOQCloudSmartDuplicateOper&) = delete;

  void SetOption(int option) { option_ = option; }
  int GetOption() const { return option_; }
  HRESULT Run();
  VOQCldBody* GetResult() const { return result_; }

 private:
  VOQCldBody* body_;
  unsigned int value_;
  int option_ = 0;
  VOQCldBody* result_ = nullptr;
};
