/*
 * Journals each operation with its result, read back by 1-based index: 1 reads journal_[0], while
 * 0 gives "" or null.
 */
#include "VOQTopData.h"

void VOQTopData::Report(const char* operation, VOQGeometry* result) {
  // A null name is stored as empty text.
  journal_.push_back({operation ? operation : "", result});
}

const char* VOQTopData::GetReportOperation(int i) const {
  return (i < 1 || i > GetNbReports()) ? "" : journal_[static_cast<std::size_t>(i - 1)].operation.c_str();
}

VOQGeometry* VOQTopData::GetReportResult(int i) const {
  return (i < 1 || i > GetNbReports()) ? nullptr : journal_[static_cast<std::size_t>(i - 1)].result;
}
