#pragma once
// The base of the geometric modeler's plain objects (attributes, operators): objects that are
// no part of the object model (no meta class, no interface queries) and are allocated with
// the modeler's own allocator.
#include <cstddef>

class VOQZEKVirtual {
 public:
  VOQZEKVirtual() = default;
  VOQZEKVirtual(const VOQZEKVirtual&) = default;
  VOQZEKVirtual& operator=(const VOQZEKVirtual&) = default;

  // The modeler's name of the object's class ("VOQZEKVirtual" unless a class says otherwise).
  virtual const char* GetMetaClass() const;
  virtual ~VOQZEKVirtual();
  // Memory held outside the object itself, and the object's own size, in bytes.
  virtual std::size_t GetDynamicMemoryBytes() const;
  virtual std::size_t GetStaticMemoryBytes() const;

  // Answers null when memory is exhausted or when the fault point "VOQZEKVirtual::operator new"
  // is armed; the constructor does not run then.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* p) noexcept;
};
