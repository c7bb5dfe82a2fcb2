#pragma once
// Collects, for the lifetime of the object and on the calling thread, the failures that GDAL
// and PROJ report through CPLError, instead of letting them print on standard error. The
// kernels keep the text to hand it to their caller with the failure.
//
// Captures nest: the innermost capture receives the reports. Reports of class CE_Failure and
// CE_Fatal are kept; warnings and debug messages are dropped.
#include <cpl_error.h>

#include <string>
#include <string_view>

class VOQGdalErrorCapture {
 public:
  // Resets CPL's last error of this thread and installs the capture.
  VOQGdalErrorCapture();
  // Removes the capture; the previous handler of the thread is active again.
  ~VOQGdalErrorCapture();
  VOQGdalErrorCapture(const VOQGdalErrorCapture&) = delete;
  VOQGdalErrorCapture& operator=(const VOQGdalErrorCapture&) = delete;

  // The failures reported since construction (or the last Clear), in order, joined by "; ";
  // empty when none was reported.
  const std::string& GetText() const { return text_; }
  bool HasFailure() const { return !text_.empty(); }
  // GetText() when GDAL or PROJ reported a failure, `fallback` otherwise (some failures of
  // OGR answer an error code without reporting any text).
  std::string TextOr(std::string_view fallback) const;
  void Clear() { text_.clear(); }

 private:
  static void CPL_STDCALL Handler(CPLErr level, CPLErrorNum number, const char* message);
  std::string text_;
};
