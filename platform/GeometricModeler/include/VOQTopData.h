#pragma once
// The topological data that the geometric modeler's operations take: the software
// configuration they run under (not owned) and the journal of what they made, which tests
// and the host's undo read.
#include <string>
#include <vector>

class VOQGeometry;
class VOQSoftwareConfiguration;

class VOQTopData {
 public:
  explicit VOQTopData(VOQSoftwareConfiguration* configuration = nullptr) : configuration_(configuration) {}

  VOQSoftwareConfiguration* GetSoftwareConfiguration() const { return configuration_; }

  // Operations record what they made (the geometry may be null when they made nothing).
  void Report(const char* operation, VOQGeometry* result);
  int GetNbReports() const { return static_cast<int>(journal_.size()); }
  // Report i, 1 to GetNbReports(); an empty name and null outside.
  const char* GetReportOperation(int i) const;
  VOQGeometry* GetReportResult(int i) const;

 private:
  VOQSoftwareConfiguration* configuration_;
  struct Entry {
    std::string operation;
    VOQGeometry* result;
  };
  std::vector<Entry> journal_;
};
