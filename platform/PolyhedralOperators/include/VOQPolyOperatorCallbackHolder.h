#pragma once
// The progress callback of a polyhedral operator: SetCallback keeps a counted reference on
// it (null lets go of the former one), released when the operator goes.
#include "VOQPolyOperatorCallback.h"

class VOQPolyOperatorCallbackHolder {
 public:
  void SetCallback(VOQPolyOperatorCallback* callback) {
    if (callback) callback->AddRef();
    if (callback_) callback_->Release();
    callback_ = callback;
  }
  VOQPolyOperatorCallback* GetCallback() const { return callback_; }

 protected:
  VOQPolyOperatorCallbackHolder() = default;
  ~VOQPolyOperatorCallbackHolder() {
    if (callback_) callback_->Release();
  }
  VOQPolyOperatorCallbackHolder(const VOQPolyOperatorCallbackHolder&) = delete;
  VOQPolyOperatorCallbackHolder& operator=(const VOQPolyOperatorCallbackHolder&) = delete;

 private:
  VOQPolyOperatorCallback* callback_ = nullptr;
};
