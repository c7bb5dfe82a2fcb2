/*
 * Keeps one current unit per magnitude for the whole process, and reads or writes the model scale
 * of the document behind a context. SetCurrentUnit resolves a name through VOQParmDictionary and
 * records it in a table guarded by a mutex; GetCurrentUnit reads that table, falls back to a
 * default, and then looks for the unit among the magnitude's own. The scale functions store
 * nothing here: they go through DocumentOf to the document.
 */
#include "VOQExtremeScaleServices.h"

#include <map>
#include <mutex>
#include <string>

#include "VOQDocument.h"
#include "VOQISpecObject.h"
#include "VOQParmDictionary.h"

namespace {

struct CurrentUnits {
  std::mutex mutex;
  std::map<std::string, std::string> byMagnitude;  // magnitude name -> unit name
};

// Allocated on first use and never freed, so the table outlives the destruction of other statics
// at exit.
CurrentUnits& Units() {
  static CurrentUnits* u = new CurrentUnits;
  return *u;
}

const char* DefaultUnit(const std::string& magnitude) {
  if (magnitude == "LENGTH") return "MM";
  if (magnitude == "AREA") return "MM2";
  if (magnitude == "ANGLE") return "DEG";
  return "NONE";
}

VOQDocument* DocumentOf(VOQBaseUnknown* context) {
  if (!context) return nullptr;
  // The context may be the document itself or a feature, whose document is then taken; anything
  // else gives null.
  if (auto* document = dynamic_cast<VOQDocument*>(context->GetImpl())) return document;
  VOQISpecObject_var feature = context;
  return feature ? dynamic_cast<VOQDocument*>(feature->GetDocument().get()) : nullptr;
}

}  // namespace

VOQIZvrUnit_var VOQExtremeScaleServices::GetCurrentUnit(const VOQIZvrMagnitude_var& magnitude, VOQBaseUnknown*) {
  if (!magnitude) return nullptr;
  std::string name = magnitude->GetName().str();
  std::string unit;
  {
    // The unit name is copied out under the lock, which ends before the magnitude is called.
    CurrentUnits& u = Units();
    std::lock_guard lock(u.mutex);
    auto it = u.byMagnitude.find(name);
    unit = it != u.byMagnitude.end() ? it->second : DefaultUnit(name);
  }
  // The unit must belong to the magnitude ("NONE" is shared by the dimensionless ones).
  VOQListValVOQBaseUnknown_var units = magnitude->ListUnits();
  for (const VOQBaseUnknown_var& candidate : units) {
    VOQIZvrUnit_var u = candidate;
    if (u && u->GetName() == unit.c_str()) return u;
  }
  return magnitude->GetSIUnit();
}

HRESULT VOQExtremeScaleServices::SetCurrentUnit(const VOQString& unit) {
  VOQIZvrUnit_var u = VOQParmDictionary::FindUnit(unit);
  if (!u) return E_FAIL;
  CurrentUnits& c = Units();
  std::lock_guard lock(c.mutex);
  // The canonical names are stored, whatever spelling came in: "Millimeter" is recorded as LENGTH
  // -> MM, which GetCurrentUnit can compare with GetName.
  c.byMagnitude[u->GetMagnitudeName().str()] = u->GetName().str();
  return S_OK;
}

void VOQExtremeScaleServices::ResetCurrentUnits() {
  CurrentUnits& c = Units();
  std::lock_guard lock(c.mutex);
  c.byMagnitude.clear();
}

double VOQExtremeScaleServices::GetModelScale(VOQBaseUnknown* context) {
  VOQDocument* document = DocumentOf(context);
  return document ? document->GetModelScale() : 1.0;
}

HRESULT VOQExtremeScaleServices::SetModelScale(VOQBaseUnknown* context, double scale) {
  VOQDocument* document = DocumentOf(context);
  // Written as a negation so that NaN is refused along with zero and negative scales.
  if (!document || !(scale > 0.0)) return E_FAIL;
  document->SetModelScale(scale);
  return S_OK;
}
