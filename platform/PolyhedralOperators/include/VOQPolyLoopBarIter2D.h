#pragma once
// The bars of a loop in its order (VOQPolyLoop2D); none for null. IsReversed tells that the
// loop runs the current bar from its end to its start; IsLast that it is the loop's last bar.
//   for (VOQPolyLoopBarIter2D it(loop); !it.IsEnd(); it.Next()) use(it.Get());
#include "VOQPolyLoop2D.h"

class VOQPolyLoopBarIter2D {
 public:
  explicit VOQPolyLoopBarIter2D(const VOQPolyLoop2D* loop) : loop_(loop) {}
  void Reset() { i_ = 0; }
  bool IsEnd() const { return !loop_ || i_ >= loop_->bars_.size(); }
  bool IsLast() const { return loop_ && i_ + 1 == loop_->bars_.size(); }
  void Next() { ++i_; }
  // The current bar; null at the end.
  const VOQPolyBar2D* Get() const { return IsEnd() ? nullptr : loop_->bars_[i_].first; }
  bool IsReversed() const { return !IsEnd() && loop_->bars_[i_].second; }

 private:
  const VOQPolyLoop2D* loop_;
  std::size_t i_ = 0;
};
