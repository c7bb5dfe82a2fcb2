#include "VOQGdalErrorCapture.h"

VOQGdalErrorCapture::VOQGdalErrorCapture() {
  CPLErrorReset();
  CPLPushErrorHandlerEx(&VOQGdalErrorCapture::Handler, this);
}

VOQGdalErrorCapture::~VOQGdalErrorCapture() { CPLPopErrorHandler(); }

std::string VOQGdalErrorCapture::TextOr(std::string_view fallback) const {
  return text_.empty() ? std::string(fallback) : text_;
}

void CPL_STDCALL VOQGdalErrorCapture::Handler(CPLErr level, CPLErrorNum, const char* message) {
  if (level != CE_Failure && level != CE_Fatal) return;
  auto* self = static_cast<VOQGdalErrorCapture*>(CPLGetErrorHandlerUserData());
  if (self == nullptr || message == nullptr || *message == '\0') return;
  // The same text often comes twice (once from the library, once from the driver that
  // passes it on); keep it once.
  if (self->text_.find(message) != std::string::npos) return;
  if (!self->text_.empty()) self->text_ += "; ";
  self->text_ += message;
}
