#pragma once
// Result codes and interface identifiers of the host's object model.
#include <cstddef>
#include <cstdint>

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// An interface identifier: 128 bits derived from the interface's name (two FNV-1a hashes
// with different offsets), so every interface gets a stable, distinct identifier
// without a hand-written GUID.
struct IID {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  friend constexpr bool operator==(const IID&, const IID&) = default;
};

constexpr IID VOQMakeIID(const char* name) {
  std::uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;
  for (const char* p = name; *p; ++p) {
    a = (a ^ static_cast<unsigned char>(*p)) * 0x100000001b3ull;
    b = (b ^ static_cast<unsigned char>(*p)) * 0x100000001b3ull;
    b ^= b >> 29;
  }
  return IID{a, b};
}

// Kinds of classes known to the object model.
enum ENUMTypeOfClass : int {
  TypeOfClass_Interface = 0,
  TypeOfClass_Implementation = 1,  // made by code only, never by the dictionary
  TypeOfClass_CodeExtension = 2,
  TypeOfClass_DataExtension = 4,
  TypeOfClass_TIE = 6,       // a new tie at every request
  TypeOfClass_TIEchain = 7,  // one tie kept per (object, interface)
};

#define VOQ_EXPORT __attribute__((visibility("default")))
#define VOQ_HIDDEN __attribute__((visibility("hidden")))
