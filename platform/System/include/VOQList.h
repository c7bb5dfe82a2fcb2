#pragma once
// The host's lists. Indices run from 1 to Size(). An index out of range never reads or writes
// outside the list: accessors throw VOQIndexError, removals answer 0.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "VOQError.h"

template <class T>
class VOQList {
 public:
  VOQList() = default;
  VOQList(std::initializer_list<T> init) : v_(init) {}
  explicit VOQList(std::vector<T> v) : v_(std::move(v)) {}

  int Size() const { return static_cast<int>(v_.size()); }
  void Append(const T& x) { v_.push_back(x); }
  void Append(const VOQList& o) { v_.insert(v_.end(), o.v_.begin(), o.v_.end()); }
  // Inserts x so that it becomes element i (1 <= i <= Size()+1); answers 0 when i is out of range.
  int InsertAt(int i, const T& x) {
    if (i < 1 || i > Size() + 1) return 0;
    v_.insert(v_.begin() + (i - 1), x);
    return 1;
  }

  T& operator[](int i) { return v_[Check(i)]; }
  const T& operator[](int i) const { return v_[Check(i)]; }

  // Position of the first element equal to x at or after `from`, or 0.
  int Locate(const T& x, int from = 1) const {
    for (int i = std::max(from, 1); i <= Size(); ++i)
      if (v_[i - 1] == x) return i;
    return 0;
  }
  // Removes element i; answers 1 when removed, 0 when i is out of range.
  int RemovePosition(int i) {
    if (i < 1 || i > Size()) return 0;
    v_.erase(v_.begin() + (i - 1));
    return 1;
  }
  // Removes the first element equal to x; answers its former position, or 0.
  int RemoveValue(const T& x) {
    int i = Locate(x);
    if (i) RemovePosition(i);
    return i;
  }
  void RemoveAll() { v_.clear(); }
  void Resize(int n, const T& fill = T()) { v_.resize(n < 0 ? 0 : static_cast<std::size_t>(n), fill); }
  void Reserve(int n) { v_.reserve(n < 0 ? 0 : static_cast<std::size_t>(n)); }

  std::vector<T>& data() { return v_; }
  const std::vector<T>& data() const { return v_; }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }
  friend bool operator==(const VOQList&, const VOQList&) = default;

 private:
  std::size_t Check(int i) const {
    if (i < 1 || i > Size())
      throw VOQIndexError("list index " + std::to_string(i) + " outside 1.." + std::to_string(Size()));
    return static_cast<std::size_t>(i - 1);
  }
  std::vector<T> v_;
};

using VOQRawColldouble = VOQList<double>;
using VOQRawCollint = VOQList<int>;
using VOQRawCollPV = VOQList<void*>;
using VOQListPV = VOQList<void*>;
using VOQListPtrVOQListPV = VOQList<VOQRawCollPV*>;

// VOQDeclareListVal(X) gives VOQListValX (values); VOQDeclareListPtr(X) gives VOQListPtrX
// (pointers, not owned); VOQDeclareListValVar(I) gives VOQListValI_var (counted handles).
#define VOQDeclareListVal(X) using VOQListVal##X = VOQList<X>
#define VOQDeclareListPtr(X) using VOQListPtr##X = VOQList<X*>
#define VOQDeclareListValVar(I) using VOQListVal##I##_var = VOQList<I##_var>
