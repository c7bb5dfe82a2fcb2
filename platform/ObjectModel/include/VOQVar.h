#pragma once
// Counted interface handles: `VOQIFoo_var`. Assigning an object of another interface type
// queries the handle's interface (null when the object does not implement it); the handle
// releases at scope exit; a call through a null handle raises VOQNullHandleError.
#include <cstddef>
#include <type_traits>
#include <utility>

#include "VOQBaseUnknown.h"
#include "VOQError.h"

template <class I>
class VOQVar {
 public:
  VOQVar() = default;
  VOQVar(std::nullptr_t) {}
  // Same interface type: the handle takes a new reference, no query.
  VOQVar(I* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  // A class that derives from the interface: an upcast, no query.
  template <class J>
    requires(!std::is_same_v<J, I> && std::is_base_of_v<I, J>)
  VOQVar(J* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  // Any other object: query the interface.
  template <class J>
    requires(!std::is_base_of_v<I, J> && std::is_base_of_v<VOQBaseUnknown, J>)
  VOQVar(J* p) {
    Query(p);
  }
  VOQVar(const VOQVar& o) : VOQVar(o.p_) {}
  VOQVar(VOQVar&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class J>
    requires(!std::is_same_v<J, I>)
  VOQVar(const VOQVar<J>& o) {
    Query(o.get());
  }
  ~VOQVar() { Reset(); }

  VOQVar& operator=(const VOQVar& o) {
    VOQVar copy(o);
    Swap(copy);
    return *this;
  }
  VOQVar& operator=(VOQVar&& o) noexcept {
    VOQVar moved(std::move(o));
    Swap(moved);
    return *this;
  }
  VOQVar& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  template <class J>
    requires std::is_base_of_v<VOQBaseUnknown, J>
  VOQVar& operator=(J* p) {
    VOQVar copy(p);
    Swap(copy);
    return *this;
  }
  template <class J>
    requires(!std::is_same_v<J, I>)
  VOQVar& operator=(const VOQVar<J>& o) {
    VOQVar copy(o);
    Swap(copy);
    return *this;
  }

  I* operator->() const {
    if (!p_) throw VOQNullHandleError();
    return p_;
  }
  I& operator*() const {
    if (!p_) throw VOQNullHandleError();
    return *p_;
  }
  I* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  operator I*() const { return p_; }
  friend bool operator==(const VOQVar& a, std::nullptr_t) { return a.p_ == nullptr; }
  template <class J>
  friend bool operator==(const VOQVar& a, const VOQVar<J>& b) {
    return static_cast<const VOQBaseUnknown*>(a.p_) == static_cast<const VOQBaseUnknown*>(b.get());
  }

  // Hands the reference over to the caller.
  I* Detach() { return std::exchange(p_, nullptr); }
  // Adopts a pointer whose reference the caller already owns.
  void Attach(I* p) {
    Reset();
    p_ = p;
  }

 private:
  void Reset() {
    if (I* p = std::exchange(p_, nullptr)) p->Release();
  }
  void Swap(VOQVar& o) noexcept { std::swap(p_, o.p_); }
  template <class J>
  void Query(J* p) {
    if (!p) return;
    void* out = nullptr;
    if (SUCCEEDED(static_cast<VOQBaseUnknown*>(p)->QueryInterface(I::ClassId(), &out)))
      p_ = static_cast<I*>(static_cast<VOQBaseUnknown*>(out));
  }
  I* p_ = nullptr;
};

#define VOQDeclareHandle(I) using I##_var = VOQVar<I>
VOQDeclareHandle(VOQBaseUnknown);
inline constexpr std::nullptr_t NULL_var = nullptr;
