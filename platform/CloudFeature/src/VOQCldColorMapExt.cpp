// The colour-map interface of "CldColorMap" features: a data extension that keeps the map in
// the feature's attributes (catalog "VOQCldAnalysis.feat"). Each operation reads the whole
// map, changes it and writes back what changed; a map is a few dozen numbers.
#include <array>
#include <cmath>
#include <vector>

#include "VOQDictionary.h"
#include "VOQICldColorMap.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecObject.h"
#include "VOQList.h"

// Serves a feature's colour map straight from its attributes, holding no state of its own, so
// successive calls share only what is stored. Read turns the attributes into a complete Map,
// filling in whatever is unset or too short, and Write stores the parts its flags select.
// Operations on one or two plain attributes go to them directly. A map of n colours has n + 1
// levels, and Read and SetNbColors keep that relation. Changing the range does not move stored
// levels; Refresh does, unless the levels are imposed.
class VOQCldColorMapExt : public VOQICldColorMap {
  VOQDeclareClass
 public:
  HRESULT SetLevelEdit(int edit) override { return SetInteger("LevelEdit", edit); }
  HRESULT SetImposedLevels(int imposed) override { return SetInteger("ImposedLevels", imposed); }
  HRESULT SetColorRecord(const int record[4]) override {
    if (!record) return E_INVALIDARG;
    VOQRawCollint values{record[0], record[1], record[2], record[3]};
    return SetIntegers("ColorRecord", values);
  }
  HRESULT GetRange(double& low, double& high) override {
    Map m;
    if (!Read(m)) return E_FAIL;
    low = m.low;
    high = m.high;
    return S_OK;
  }
  // Growing repeats the last colour and the last level, shrinking cuts from the end. From 3 to 5
  // colours, levels 0, 2, 4, 6 become 0, 2, 4, 6, 6, 6, and stay so until Refresh or SetLevel
  // changes them. Levels are written even if they were unset, so they no longer follow SetRange by
  // themselves.
  HRESULT SetNbColors(int n) override {
    if (n < 1) return E_INVALIDARG;
    Map m;
    if (!Read(m)) return E_FAIL;
    const std::array<int, 4> lastColor = m.colors.back();
    const double lastLevel = m.levels.back();
    m.colors.resize(static_cast<std::size_t>(n), lastColor);
    m.levels.resize(static_cast<std::size_t>(n) + 1, lastLevel);
    return Write(m, true, true, true);
  }
  HRESULT SetColor(int i, const int record[4]) override {
    Map m;
    if (!record) return E_INVALIDARG;
    if (!Read(m)) return E_FAIL;
    if (i < 1 || i > static_cast<int>(m.colors.size())) return E_INVALIDARG;
    m.colors[static_cast<std::size_t>(i - 1)] = {record[0], record[1], record[2], record[3]};
    return Write(m, false, true, false);
  }
  // Indices run from 1 to the number of colours plus one, one further than in SetColor. The level
  // lasts until the next Refresh unless ImposedLevels is nonzero.
  HRESULT SetLevel(int i, double level) override {
    Map m;
    if (!Read(m)) return E_FAIL;
    if (i < 1 || i > static_cast<int>(m.levels.size())) return E_INVALIDARG;
    m.levels[static_cast<std::size_t>(i - 1)] = level;
    return Write(m, false, false, true);
  }
  // Levels are spread anew only when they are not imposed. With imposed levels all three flags are
  // false, so Write stores nothing and the counter alone changes. The counter goes last, so a
  // failed write of the levels is not counted as a refresh.
  HRESULT Refresh() override {
    Map m;
    if (!Read(m)) return E_FAIL;
    if (!m.imposed) Spread(m);
    if (FAILED(Write(m, false, false, !m.imposed))) return E_FAIL;
    return SetInteger("Refreshes", m.refreshes + 1);
  }

  HRESULT GetLevelEdit(int& edit) override { return GetInteger("LevelEdit", edit); }
  HRESULT GetImposedLevels(int& imposed) override { return GetInteger("ImposedLevels", imposed); }
  // Answers four zeros, with S_OK, when no record has been stored.
  HRESULT GetColorRecord(int record[4]) override {
    Map m;
    if (!record) return E_INVALIDARG;
    if (!Read(m)) return E_FAIL;
    for (int k = 0; k < 4; ++k) record[k] = m.record[static_cast<std::size_t>(k)];
    return S_OK;
  }
  // NaN, infinities and a reversed range are refused before anything is stored; low equal to high
  // is accepted and makes Spread give equal levels. Unset levels follow the new range at the next
  // Read, stored ones wait for Refresh.
  HRESULT SetRange(double low, double high) override {
    if (!std::isfinite(low) || !std::isfinite(high) || low > high) return E_INVALIDARG;
    VOQISpecAttrAccess_var access = Access();
    if (!access) return E_FAIL;
    if (FAILED(access->SetDouble(Key(access, "RangeLow").get(), low)) ||
        FAILED(access->SetDouble(Key(access, "RangeHigh").get(), high)))
      return E_FAIL;
    return S_OK;
  }
  // Answers the stored number as it is, even one below 1, for which the operations that go through
  // Read fail.
  HRESULT GetNbColors(int& n) override { return GetInteger("NbColors", n); }
  HRESULT GetColor(int i, int record[4]) override {
    Map m;
    if (!record) return E_INVALIDARG;
    if (!Read(m)) return E_FAIL;
    if (i < 1 || i > static_cast<int>(m.colors.size())) return E_INVALIDARG;
    for (int k = 0; k < 4; ++k) record[k] = m.colors[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k)];
    return S_OK;
  }
  HRESULT GetLevel(int i, double& level) override {
    Map m;
    if (!Read(m)) return E_FAIL;
    if (i < 1 || i > static_cast<int>(m.levels.size())) return E_INVALIDARG;
    level = m.levels[static_cast<std::size_t>(i - 1)];
    return S_OK;
  }
  HRESULT GetNbRefreshes(int& n) override { return GetInteger("Refreshes", n); }

 private:
  // Working copy of the attributes for one call. Read counts on a fresh Map: the zeros of record
  // stay where the stored record is missing or short.
  struct Map {
    std::vector<std::array<int, 4>> colors;
    std::vector<double> levels;
    std::array<int, 4> record{0, 0, 0, 0};
    double low = 0.0, high = 1.0;
    int imposed = 0, refreshes = 0;
  };

  // Null when the feature offers no attribute access; every user tests for that and fails.
  VOQISpecAttrAccess_var Access() const { return VOQISpecAttrAccess_var(GetImpl()); }
  // The key of `name`, held by the handle for the full expression that uses it.
  static VOQISpecAttrKey_var Key(VOQISpecAttrAccess* access, const char* name) {
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey(name));
    return key;
  }

  // Divides the range into equal steps, one per colour: a range of 0 to 6 with 3 colours gives 0,
  // 2, 4, 6. There must be at least one colour, or the division is by zero; Read ensures this by
  // refusing a count below 1.
  static void Spread(Map& m) {
    const std::size_t n = m.colors.size();
    m.levels.resize(n + 1);
    for (std::size_t k = 0; k <= n; ++k) m.levels[k] = m.low + (m.high - m.low) * static_cast<double>(k) / static_cast<double>(n);
  }

  // On success colors holds exactly n entries and levels n + 1, so callers may use back() and need
  // only check an index against the sizes. A missing key or a count below 1 fails the whole read.
  bool Read(Map& m) const {
    VOQISpecAttrAccess_var access = Access();
    if (!access) return false;
    VOQISpecAttrKey_var nKey, colorsKey, levelsKey, recordKey, lowKey, highKey, imposedKey, refreshKey;
    nKey.Attach(access->GetAttrKey("NbColors"));
    colorsKey.Attach(access->GetAttrKey("Colors"));
    levelsKey.Attach(access->GetAttrKey("Levels"));
    recordKey.Attach(access->GetAttrKey("ColorRecord"));
    lowKey.Attach(access->GetAttrKey("RangeLow"));
    highKey.Attach(access->GetAttrKey("RangeHigh"));
    imposedKey.Attach(access->GetAttrKey("ImposedLevels"));
    refreshKey.Attach(access->GetAttrKey("Refreshes"));
    if (!nKey || !colorsKey || !levelsKey || !recordKey || !lowKey || !highKey || !imposedKey || !refreshKey)
      return false;
    const int n = access->GetInteger(nKey.get());
    if (n < 1) return false;
    m.low = access->GetDouble(lowKey.get());
    m.high = access->GetDouble(highKey.get());
    m.imposed = access->GetInteger(imposedKey.get());
    m.refreshes = access->GetInteger(refreshKey.get());
    m.colors.clear();
    if (VOQRawCollint* colors = access->GetListOfIntegers(colorsKey.get())) {
      // The list counts from 1 and holds four integers per colour. An incomplete last group is
      // ignored: with 10 integers the loop takes those at 1 and 5, then stops because 9 + 3
      // exceeds 10. The list belongs to this function, which deletes it after copying.
      for (int k = 1; k + 3 <= colors->Size(); k += 4)
        m.colors.push_back({(*colors)[k], (*colors)[k + 1], (*colors)[k + 2], (*colors)[k + 3]});
      delete colors;
    } else {
      m.colors = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
    }
    // NbColors decides the size, not the list. The three initial colours with a count of 5 give
    // two more reds; with a count of 2 the red is cut. An empty list gives zeros only.
    m.colors.resize(static_cast<std::size_t>(n), m.colors.empty() ? std::array<int, 4>{0, 0, 0, 0} : m.colors.back());
    if (VOQRawColldouble* levels = access->GetListOfDoubles(levelsKey.get())) {
      m.levels = levels->data();
      delete levels;
      // A short list is padded with its last level, an empty one with the low end of the range.
      m.levels.resize(static_cast<std::size_t>(n) + 1, m.levels.empty() ? m.low : m.levels.back());
    } else {
      // Needs low, high and the final number of colours, so it must come after those are read.
      Spread(m);
    }
    if (VOQRawCollint* record = access->GetListOfIntegers(recordKey.get())) {
      for (int k = 1; k <= 4 && k <= record->Size(); ++k) m.record[static_cast<std::size_t>(k - 1)] = (*record)[k];
      delete record;
    }
    return true;
  }

  // The flags choose which attributes are stored; range, record, imposed flag and counter are not
  // written here.
  HRESULT Write(const Map& m, bool count, bool colors, bool levels) {
    VOQISpecAttrAccess_var access = Access();
    if (!access) return E_FAIL;
    if (count && FAILED(access->SetInteger(Key(access, "NbColors").get(), static_cast<int>(m.colors.size())))) return E_FAIL;
    if (colors) {
      VOQRawCollint values;
      for (const auto& c : m.colors)
        for (int v : c) values.Append(v);
      if (FAILED(access->SetListOfIntegers(Key(access, "Colors").get(), &values))) return E_FAIL;
    }
    if (levels) {
      VOQRawColldouble values(m.levels);
      if (FAILED(access->SetListOfDoubles(Key(access, "Levels").get(), &values))) return E_FAIL;
    }
    return S_OK;
  }

  HRESULT SetInteger(const char* name, int value) {
    VOQISpecAttrAccess_var access = Access();
    if (!access) return E_FAIL;
    return FAILED(access->SetInteger(Key(access, name).get(), value)) ? E_FAIL : S_OK;
  }
  // Leaves value untouched on failure.
  HRESULT GetInteger(const char* name, int& value) {
    VOQISpecAttrAccess_var access = Access();
    if (!access) return E_FAIL;
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey(name));
    if (!key) return E_FAIL;
    value = access->GetInteger(key.get());
    return S_OK;
  }
  HRESULT SetIntegers(const char* name, const VOQRawCollint& values) {
    VOQISpecAttrAccess_var access = Access();
    if (!access) return E_FAIL;
    return FAILED(access->SetListOfIntegers(Key(access, name).get(), &values)) ? E_FAIL : S_OK;
  }
};

VOQImplementClass(VOQCldColorMapExt, TypeOfClass_DataExtension, VOQICldColorMap, "CldColorMap")

namespace {
VOQBaseUnknown* NewColorMap() { return new VOQCldColorMapExt; }
VOQBaseUnknown* CreateColorMap(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQCldColorMapExt::MetaObject(), VOQICldColorMap::ClassId(), &NewColorMap);
}
// Ties the implementation to its interface with CreateColorMap as the creation function, which
// hands NewColorMap on to ToCreateBOA.
VOQFillDictionary colorMapEntry{VOQCldColorMapExt::MetaObject(), VOQICldColorMap::MetaObject(), &CreateColorMap,
                                nullptr, 1};
}  // namespace
