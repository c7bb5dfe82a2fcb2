#include "VOQParmDictionary.h"

#include <strings.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>

#include "VOQZvrMagnitudeImpl.h"

namespace {

struct UnitRow {
  const char* name;
  const char* symbol;
  double toSI;
  std::vector<std::string> aliases;
};

struct MagnitudeRow {
  const char* name;
  std::vector<UnitRow> units;  // SI base unit first
};

// The dictionary's content. Sizes are exact: the inch is 0.0254 m, the foot 0.3048 m.
const std::vector<MagnitudeRow>& Rows() {
  static const std::vector<MagnitudeRow>* rows = new std::vector<MagnitudeRow>{
      {"LENGTH",
       {{"M", "m", 1.0, {"METER", "METRE"}},
        {"MM", "mm", 1e-3, {"MILLIMETER", "MILLIMETRE"}},
        {"CM", "cm", 1e-2, {"CENTIMETER", "CENTIMETRE"}},
        {"KM", "km", 1e3, {"KILOMETER", "KILOMETRE"}},
        {"IN", "in", 0.0254, {"INCH"}},
        {"FT", "ft", 0.3048, {"FOOT", "FEET"}}}},
      {"AREA",
       {{"M2", "m\xC2\xB2", 1.0, {"SQUAREMETER"}},
        {"MM2", "mm\xC2\xB2", 1e-6, {"SQUAREMILLIMETER"}},
        {"CM2", "cm\xC2\xB2", 1e-4, {"SQUARECENTIMETER"}},
        {"KM2", "km\xC2\xB2", 1e6, {"SQUAREKILOMETER"}},
        {"IN2", "in\xC2\xB2", 0.0254 * 0.0254, {"SQUAREINCH"}},
        {"FT2", "ft\xC2\xB2", 0.3048 * 0.3048, {"SQUAREFOOT"}}}},
      {"ANGLE", {{"RAD", "rad", 1.0, {"RADIAN"}}, {"DEG", "deg", 3.14159265358979323846 / 180.0, {"DEGREE"}}}},
      {"REAL", {{"NONE", "", 1.0, {}}}},
      {"INTEGER", {{"NONE", "", 1.0, {}}}},
      {"BOOLEAN", {{"NONE", "", 1.0, {}}}},
  };
  return *rows;
}

// Dictionary objects are made with the plain allocator, so that a test that makes the object
// model's allocation fail does not leave the dictionary without its units.
template <class T, class... A>
T* MakeKept(A&&... args) {
  void* memory = std::malloc(sizeof(T));
  if (!memory) throw std::bad_alloc();
  return ::new (memory) T(std::forward<A>(args)...);
}

// The magnitude objects, made once and kept for the process.
const std::vector<VOQZvrMagnitudeImpl*>& Magnitudes() {
  static std::once_flag once;
  static std::vector<VOQZvrMagnitudeImpl*>* magnitudes = nullptr;
  std::call_once(once, [] {
    magnitudes = new std::vector<VOQZvrMagnitudeImpl*>;
    for (const MagnitudeRow& m : Rows()) {
      std::vector<VOQZvrUnitImpl*> units;
      for (const UnitRow& u : m.units) units.push_back(MakeKept<VOQZvrUnitImpl>(u.name, u.symbol, m.name, u.toSI, u.aliases));
      magnitudes->push_back(MakeKept<VOQZvrMagnitudeImpl>(m.name, std::move(units)));
    }
  });
  return *magnitudes;
}

}  // namespace

VOQIZvrMagnitude_var VOQParmDictionary::FindMagnitude(const VOQString& name) {
  for (VOQZvrMagnitudeImpl* m : Magnitudes())
    if (strcasecmp(m->GetName(), name.ConvertToChar()) == 0)
      return VOQIZvrMagnitude_var(static_cast<VOQIZvrMagnitude*>(m));
  return nullptr;
}

VOQIZvrUnit_var VOQParmDictionary::FindUnit(const VOQString& name) {
  // "NONE" is shared by the dimensionless magnitudes; the first (REAL) answers.
  for (VOQZvrMagnitudeImpl* m : Magnitudes())
    for (VOQZvrUnitImpl* u : m->Units())
      if (u->IsNamed(name.str())) return VOQIZvrUnit_var(static_cast<VOQIZvrUnit*>(u));
  return nullptr;
}
