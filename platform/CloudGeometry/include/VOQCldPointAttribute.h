#pragma once
// VOQCldPointAttribute<Derived, Value>: the form of every per-point attribute of a cloud cell
// (survey-point marks, distances, ...): one value per point number, from 1, stored with the
// document. A vertex never written reads 0 while it is within the numbers written so far.
//
// A class of values derives from it, naming itself (Derived), and gives itself what every
// attribute class has (VOQZEKAttribute), in its own source file: a static VOQZEKAttrId _UAID,
// a static VOQZEKAttrIdSecureInit that calls Register with the class's names and its
// definition, GetAttributeDef (out of line: the class's type information then lives in the
// library that registers it) and a registration at load.
// Stored form: the count (32-bit), then each value (32-bit for an integer, a double else).
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "VOQZEKStreamAttribute.h"

template <class Derived, class Value>
class VOQCldPointAttribute : public VOQZEKStreamAttribute {
  static_assert(std::is_same_v<Value, int> || std::is_same_v<Value, double>,
                "values stored as 32-bit integers or doubles");

 public:
  // The value of point i (from 1): E_INVALIDARG for i < 1; E_FAIL (value untouched) beyond
  // the last number held.
  HRESULT Get(int i, Value& value) const {
    if (i < 1) return E_INVALIDARG;
    if (i > GetNbValues()) return E_FAIL;
    value = values_[static_cast<std::size_t>(i - 1)];
    return S_OK;
  }
  // E_INVALIDARG for i < 1; otherwise grows to hold i (new values 0).
  HRESULT Set(int i, Value value) {
    if (i < 1) return E_INVALIDARG;
    if (i > GetNbValues()) values_.resize(static_cast<std::size_t>(i), Value{});
    values_[static_cast<std::size_t>(i - 1)] = value;
    return S_OK;
  }
  int GetNbValues() const { return static_cast<int>(values_.size()); }
  // Replaces every value: point i gets values[i - 1].
  void Assign(std::vector<Value> values) { values_ = std::move(values); }
  const std::vector<Value>& Values() const { return values_; }

  const VOQZEKAttrId* GetZEKAttrId() const override { return &Derived::_UAID; }

  void Stream(VOQZEKStream& s) override {
    s.WriteLong(static_cast<std::int32_t>(values_.size()), "");
    for (const Value v : values_) {
      if constexpr (std::is_same_v<Value, int>) s.WriteLong(v, "");
      else s.WriteDouble(v, "");
    }
  }
  // A stream that ends early or holds a negative count leaves the values as they were.
  void UnStream(VOQZEKStream& s) override {
    std::int32_t n = 0;
    if (FAILED(s.ReadLong(n, "")) || n < 0) return;
    std::vector<Value> values;
    values.reserve(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) {
      if constexpr (std::is_same_v<Value, int>) {
        std::int32_t v = 0;
        if (FAILED(s.ReadLong(v, ""))) return;
        values.push_back(v);
      } else {
        double v = 0.0;
        if (FAILED(s.ReadDouble(v, ""))) return;
        values.push_back(v);
      }
    }
    values_ = std::move(values);
  }

 protected:
  // Registers Derived (persistent, after VOQZEKStreamAttribute) under its class and identifier
  // names, once (`registered` keeps the answer, `definition` receives the definition);
  // answers 1 once registered.
  static short Register(const char* className, const char* idName, VOQZEKAttributeDef*& definition, short& registered) {
    if (!registered) {
      if (!VOQZEKStreamAttribute::VOQZEKAttrIdSecureInit()) return 0;
      registered = Derived::_UAID.SecureInit(className, idName, &VOQZEKStreamAttribute::_UAID, 1, &Make, 0, definition);
    }
    return registered;
  }

  std::vector<Value> values_;

 private:
  static VOQZEKAttribute* Make() { return new Derived(); }
};
