// The Z-level map's accessor families: plain attributes, parameters that shadow them,
// parameters alone, colours, display flags, lists and strings, and the object's registration.
#include <functional>
#include <vector>

#include "VOQZLevelMapFixture.h"

namespace {

using Map = VOQICldZLevelMap;

// A shadowed setting: its plain attribute, its parameter and its two accessors on doubles
// (integers are read and written through doubles here).
struct Shadowed {
  // Name of the attribute that holds the value as long as the map has no parameters.
  const char* plain;
  const char* parm;
  // Chooses the integer or the double attribute access, and tells the tests to expect truncated
  // values.
  bool integer;
  std::function<HRESULT(Map&, double&)> get;
  std::function<HRESULT(Map&, double)> set;
  // What the setter answers when the parameter exists but cannot give its stored value: E_FAIL if
  // true, S_OK if false. In both cases nothing is written.
  bool setFailsWithoutStoredValue;
};

// Wraps an accessor with an int or double output so that one loop can drive both kinds.
template <class T>
std::function<HRESULT(Map&, double&)> Getter(HRESULT (Map::*get)(T&)) {
  return [get](Map& m, double& out) {
    // The local starts from the caller's value. If the accessor leaves its output alone, the
    // caller gets its own number back, -1.0 through int -1 to -1.0, and a test can see that
    // nothing was written.
    T v = T(out);
    const HRESULT hr = (m.*get)(v);
    out = double(v);
    return hr;
  };
}
// The conversion to T truncates for integer settings, so the loops pass whole numbers such as 7.0,
// 3.0 and 9.0 to the setters.
template <class T>
std::function<HRESULT(Map&, double)> Setter(HRESULT (Map::*set)(T)) {
  return [set](Map& m, double v) { return (m.*set)(T(v)); };
}

const std::vector<Shadowed>& ShadowedSettings() {
  // Built on the first call and shared by the tests afterwards. A row's position matters, since
  // FillPlainAttributes derives its value from it. A new shadowed setting needs a row here to be
  // covered by the three tests that loop over the table.
  static const std::vector<Shadowed> s = {
      {"Sag", "SagParm", false, Getter(&Map::GetSag), Setter(&Map::SetSag), true},
      {"Step", "MajorPlaneStepParm", false, Getter(&Map::GetStep), Setter(&Map::SetStep), false},
      {"LowerDistance", "MajorPlaneLowerDistanceParm", false, Getter(&Map::GetLowerDistance),
       Setter(&Map::SetLowerDistance), true},
      {"MinorPlaneCount", "MinorPlaneNumberParm", true, Getter(&Map::GetMinorPlaneCount),
       Setter(&Map::SetMinorPlaneCount), true},
      {"MinLengthForClosedScan", "LineMinLengthParm", false, Getter(&Map::GetMinLengthForClosedScan),
       Setter(&Map::SetMinLengthForClosedScan), true},
      {"AnnotSpacing", "LineLabelsSpacingParm", false, Getter(&Map::GetAnnotSpacing), Setter(&Map::SetAnnotSpacing),
       false},
      {"AnnotInterSpacing", "LineLabelsInterSpaceParm", false, Getter(&Map::GetAnnotInterSpacing),
       Setter(&Map::SetAnnotInterSpacing), false},
      {"AnnotStartEndOffset", "LineLabelsStartEndOffsetParm", false, Getter(&Map::GetAnnotStartEndOffset),
       Setter(&Map::SetAnnotStartEndOffset), false},
      {"MinScanLengthForAnnot", "LineLabelsMinLengthParm", false, Getter(&Map::GetMinScanLengthForAnnot),
       Setter(&Map::SetMinScanLengthForAnnot), false},
      {"AnnotTextSize", "LineLabelsFontSizeParm", false, Getter(&Map::GetAnnotTextSize),
       Setter(&Map::SetAnnotTextSize), false},
      {"AnnotNbDecimal", "LineLabelsNbDecimalParm", true, Getter(&Map::GetAnnotNbDecimal),
       Setter(&Map::SetAnnotNbDecimal), false},
      {"PeaksNbDecimal", "RatedPointsNbDecimalParm", true, Getter(&Map::GetPeaksNbDecimal),
       Setter(&Map::SetPeaksNbDecimal), false},
      {"PeaksTextSize", "RatedPointsFontSizeParm", false, Getter(&Map::GetPeaksTextSize),
       Setter(&Map::SetPeaksTextSize), false},
      {"PeaksAnnotOffset", "RatedPointsIndentationParm", false, Getter(&Map::GetPeaksAnnotOffset),
       Setter(&Map::SetPeaksAnnotOffset), false},
      {"PeaksAnnotAngle", "RatedPointsOrientationParm", false, Getter(&Map::GetPeaksAnnotAngle),
       Setter(&Map::SetPeaksAnnotAngle), false},
      {"RatedPointGridStep", "RatedPointGridStepParm", false, Getter(&Map::GetRatedPointGridStep),
       Setter(&Map::SetRatedPointGridStep), true},
  };
  return s;
}

// The settings held by a parameter alone.
struct ParmOnly {
  // These settings have no attribute behind them, so without the parameter both reading and
  // writing must fail.
  const char* parm;
  HRESULT (Map::*get)(double&);
  HRESULT (Map::*set)(const double&);
  HRESULT (Map::*getParm)(VOQIZvrParm_var&);
};
const ParmOnly kParmOnly[] = {
    {"UpperAltitudeParm", &Map::GetUpperAltitude, &Map::SetUpperAltitude, &Map::GetUpperAltitudeParm},
    {"LowerAltitudeParm", &Map::GetLowerAltitude, &Map::SetLowerAltitude, &Map::GetLowerAltitudeParm},
    {"SmoothingAccuracyParm", &Map::GetSmoothingAccuracy, &Map::SetSmoothingAccuracy, &Map::GetSmoothingAccuracyParm},
};

class VOQCldFtrZLevelMapAccessorsTest : public VOQZLevelMapFixture {
 protected:
  // Writes a distinct plain value into every shadowed attribute: 10 + its position.
  void FillPlainAttributes() {
    // Sag at position 0 gets 10.5, Step 11.5, and the integer MinorPlaneCount at position 3 gets
    // 13. As no two are equal, an accessor wired to the wrong attribute shows up as a wrong value.
    int k = 0;
    for (const Shadowed& s : ShadowedSettings()) {
      if (s.integer) SetInteger(s.plain, 10 + k);
      else SetDouble(s.plain, 10.5 + k);
      ++k;
    }
  }
  // Reads the attribute directly and not through the map's accessor, so it can serve as an
  // independent check on both getter and setter.
  double Plain(const Shadowed& s) const { return s.integer ? Integer(s.plain) : Double(s.plain); }
};

// InitParameters has not been called here, so the map has no parameters and the attributes are the
// only store.
TEST_F(VOQCldFtrZLevelMapAccessorsTest, WithoutParametersShadowedSettingsAreThePlainAttributes) {
  FillPlainAttributes();
  for (const Shadowed& s : ShadowedSettings()) {
    double v = -1.0;
    EXPECT_EQ(s.get(*map_, v), S_OK) << s.plain;
    EXPECT_EQ(v, Plain(s)) << s.plain;
    // A row is changed only after it has been read, so the rows still to come keep their distinct
    // values.
    EXPECT_EQ(s.set(*map_, 7.0), S_OK) << s.plain;
    EXPECT_EQ(Plain(s), 7.0) << s.plain << " written to the plain attribute";
  }
  for (const ParmOnly& p : kParmOnly) {
    // The output starts at -1 and must come back as 0: these getters clear it even when they fail.
    double v = -1.0;
    EXPECT_EQ(((*map_).*p.get)(v), E_FAIL) << p.parm;
    EXPECT_EQ(v, 0.0) << p.parm << ": no plain attribute to fall back to";
    EXPECT_EQ(((*map_).*p.set)(3.0), E_FAIL) << p.parm;
    VOQIZvrParm_var parm;
    EXPECT_EQ(((*map_).*p.getParm)(parm), E_FAIL) << p.parm;
    EXPECT_FALSE(parm);
  }
  VOQIZvrParm_var parm;
  EXPECT_EQ(map_->GetSagParm(parm), E_FAIL);
  EXPECT_EQ(map_->GetRatedPointGridStepParm(parm), E_FAIL);
  EXPECT_FALSE(parm);
}

TEST_F(VOQCldFtrZLevelMapAccessorsTest, WithParametersTheSettingsAreTheParametersValues) {
  // From this call on the parameters exist and take over from the attributes.
  ASSERT_EQ(map_->InitParameters(), S_OK);
  FillPlainAttributes();
  for (const Shadowed& s : ShadowedSettings()) {
    const VOQIZvrParm_var parm = Parm(s.parm);
    ASSERT_TRUE(parm) << s.parm;
    // Taken before the setter runs, to show below that the write went to the parameter and left
    // the attribute as it was.
    const double plain = Plain(s);
    // 2.7 differs from the attribute and has a fraction, so it tells both where the getter reads
    // and how it converts: a double setting gives 2.7, an integer one 2 and not 3.
    Valuate(parm, 2.7);
    double v = -1.0;
    EXPECT_EQ(s.get(*map_, v), S_OK) << s.plain;
    EXPECT_EQ(v, s.integer ? 2.0 : 2.7) << s.plain << ": an integer output takes the value truncated";
    EXPECT_EQ(s.set(*map_, 3.0), S_OK) << s.plain;
    EXPECT_EQ(StoredValue(parm), 3.0) << s.plain << ": the setter valuates the parameter";
    EXPECT_EQ(Plain(s), plain) << s.plain << ": the plain attribute stays as it was";
  }
  for (const ParmOnly& p : kParmOnly) {
    ASSERT_EQ(((*map_).*p.set)(42.0), S_OK) << p.parm;
    EXPECT_EQ(StoredValue(Parm(p.parm)), 42.0) << p.parm;
    double v = -1.0;
    EXPECT_EQ(((*map_).*p.get)(v), S_OK) << p.parm;
    EXPECT_EQ(v, 42.0) << p.parm;
    VOQIZvrParm_var parm;
    EXPECT_EQ(((*map_).*p.getParm)(parm), S_OK) << p.parm;
    // Compares pointers: the accessor must hand out the map's own parameter, not another one of
    // equal value.
    EXPECT_EQ(parm.get(), Parm(p.parm).get()) << p.parm;
  }
}

TEST_F(VOQCldFtrZLevelMapAccessorsTest, AParameterWithoutStoredValueIsLeftAlone) {
  ASSERT_EQ(map_->InitParameters(), S_OK);
  FillPlainAttributes();
  for (const Shadowed& s : ShadowedSettings()) {
    VOQIZvrParm_var parm = Parm(s.parm);
    // A known value is stored before the interface is hidden, so the last check of the loop can
    // show that the refused write of 9 did not reach the parameter.
    Valuate(parm, 5.0);
    parm->HideInterface(VOQIParmAsStored::ClassId());
    const double plain = Plain(s);
    double v = -1.0;
    // The getter reports S_OK although it wrote nothing, so the status alone does not tell a
    // caller that a value was read.
    EXPECT_EQ(s.get(*map_, v), S_OK) << s.plain;
    EXPECT_EQ(v, -1.0) << s.plain << ": the output is untouched";
    EXPECT_EQ(s.set(*map_, 9.0), s.setFailsWithoutStoredValue ? E_FAIL : S_OK) << s.plain;
    EXPECT_EQ(Plain(s), plain) << s.plain << ": nothing falls back to the plain attribute";
    // Shown again first, since the next line reads the stored value back.
    parm->ShowInterface(VOQIParmAsStored::ClassId());
    EXPECT_EQ(StoredValue(parm), 5.0) << s.plain;
  }
  for (const ParmOnly& p : kParmOnly) {
    Parm(p.parm)->HideInterface(VOQIParmAsStored::ClassId());
    double v = -1.0;
    // Unlike the shadowed settings, these report the missing value as a failure and set the output
    // to 0.
    EXPECT_EQ(((*map_).*p.get)(v), E_FAIL) << p.parm;
    EXPECT_EQ(v, 0.0) << p.parm;
    EXPECT_EQ(((*map_).*p.set)(1.0), E_FAIL) << p.parm;
  }
}

TEST_F(VOQCldFtrZLevelMapAccessorsTest, AColourStopsAtItsFailingComponentWithAReport) {
  using Set = HRESULT (Map::*)(int, int, int);
  using Get = HRESULT (Map::*)(int&, int&, int&);
  // A colour is three separate integer attributes, written and read in the order r, g, b. That
  // order decides what remains after a failure half way.
  struct Colour {
    const char* r;
    const char* g;
    const char* b;
    Set set;
    Get get;
  };
  const Colour colours[] = {
      {"MajorPlaneColorR", "MajorPlaneColorG", "MajorPlaneColorB", &Map::SetMajorPlaneColor, &Map::GetMajorPlaneColor},
      {"MinorPlaneColorR", "MinorPlaneColorG", "MinorPlaneColorB", &Map::SetMinorPlaneColor, &Map::GetMinorPlaneColor},
      {"PeaksTextColorR", "PeaksTextColorG", "PeaksTextColorB", &Map::SetPeaksTextColor, &Map::GetPeaksTextColor},
  };
  for (const Colour& c : colours) {
    ASSERT_EQ(((*map_).*c.set)(10, 20, 30), S_OK) << c.r;
    int r = 0, g = 0, b = 0;
    EXPECT_EQ(((*map_).*c.get)(r, g, b), S_OK) << c.r;
    // Packs the three components into one number, 10 * 10000 + 20 * 100 + 30 = 102030, so two
    // swapped components fail the check.
    EXPECT_EQ(r * 10000 + g * 100 + b, 102030) << c.r;

    // Cleared for every colour, so the counts of 1 and 2 below belong to this colour alone.
    VOQAssertionRecord::Clear();
    {
      // The green component is the second write.
      VOQFaultGuard fail("VOQCldFeatAttrManager::SetInteger", 1, 2);
      EXPECT_EQ(((*map_).*c.set)(1, 2, 3), E_FAIL) << c.r;
    }
    // No rollback takes place. The stored colour is now 1, 20, 30, a mix of the new red with the
    // old green and blue.
    EXPECT_EQ(Integer(c.r), 1) << "the component before it stays written";
    EXPECT_EQ(Integer(c.g), 20) << c.g;
    EXPECT_EQ(Integer(c.b), 30) << "the components after it are not written";
    EXPECT_EQ(Reports(), 1) << c.r;

    r = g = b = -1;
    {
      // Makes the third read, that of blue, fail.
      VOQFaultGuard fail("VOQCldFeatAttrManager::GetInteger", 1, 3);
      EXPECT_EQ(((*map_).*c.get)(r, g, b), E_FAIL) << c.r;
    }
    // Red is the 1 left by the interrupted write and green the old 20. Both outputs are filled
    // before the failure, so a caller must not use the triple after E_FAIL.
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, -1) << "the failing component is not read";
    // One report from the failed write and one from the failed read.
    EXPECT_EQ(Reports(), 2) << c.r;
  }
}

TEST_F(VOQCldFtrZLevelMapAccessorsTest, DisplayFlagKIsBitTwoToTheK) {
  // A mode and the numbers of the flags it must switch on. 2 + 8 + 8192 is bits 1, 3 and 13, hence
  // flags 1, 3 and 13.
  struct Case {
    int mode;
    std::vector<int> set;
  } cases[] = {
      {2 + 8 + 8192, {1, 3, 13}},
      {1, {}},  // bit 0 carries no flag
      {(1 << 15) | (1 << 14) | 4, {2, 14}},  // nor the bits above 14
  };
  for (const Case& c : cases) {
    ASSERT_EQ(map_->SetDisplayMode(c.mode), S_OK);
    bool f[14];
    // The flags start as true, so the getter has to clear the ones that are off and not merely set
    // the ones that are on.
    std::fill(std::begin(f), std::end(f), true);
    ASSERT_EQ(map_->GetDisplayFlags(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12],
                                    f[13]),
              S_OK);
    // Flags are numbered from 1 and the array from 0, so flag k is in f[k - 1]. The loop ends at
    // 14, the highest flag, whose bit is 1 << 14.
    for (int k = 1; k <= 14; ++k)
      EXPECT_EQ(f[k - 1], std::find(c.set.begin(), c.set.end(), k) != c.set.end()) << c.mode << " flag " << k;
  }
  bool f[14];
  std::fill(std::begin(f), std::end(f), true);
  // Holds until the end of the test, so the mode can no longer be read in the call below.
  VOQFaultGuard fail("VOQCldFeatAttrManager::GetInteger");
  EXPECT_EQ(map_->GetDisplayFlags(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12],
                                  f[13]),
            E_FAIL);
  EXPECT_EQ(std::count(std::begin(f), std::end(f), true), 0) << "an unreadable mode shows nothing";
}

TEST_F(VOQCldFtrZLevelMapAccessorsTest, ListsAndFontNamesAreStoredWhole) {
  ASSERT_EQ(map_->SetLevel({10.0, 20.0, 30.0}), S_OK);
  ASSERT_EQ(map_->SetLevelType({1, 2, 1}), S_OK);
  ASSERT_EQ(map_->SetPeaksLocation({1.0, 2.0, 3.0}), S_OK);
  ASSERT_EQ(map_->SetAnnotLevel({3, -1}), S_OK);
  // The outputs hold an old element, so a getter that appended to the list instead of replacing it
  // would be caught.
  VOQRawColldouble levels{99.0};
  VOQRawCollint types{99}, annotLevels{99};
  EXPECT_EQ(map_->GetLevel(levels), S_OK);
  EXPECT_EQ(levels, (VOQRawColldouble{10.0, 20.0, 30.0}));
  EXPECT_EQ(map_->GetLevelType(types), S_OK);
  EXPECT_EQ(types, (VOQRawCollint{1, 2, 1}));
  EXPECT_EQ(map_->GetAnnotLevel(annotLevels), S_OK);
  EXPECT_EQ(annotLevels, (VOQRawCollint{3, -1}));
  // No test step has written this list, and reading it is still S_OK: an empty result is not an
  // error.
  VOQRawColldouble unset{99.0};
  EXPECT_EQ(map_->GetAnnotAngle(unset), S_OK);
  EXPECT_EQ(unset.Size(), 0) << "a result never written reads empty";

  ASSERT_EQ(map_->SetAnnotFontName("Courier"), S_OK);
  VOQString name = "x";
  EXPECT_EQ(map_->GetAnnotFontName(name), S_OK);
  EXPECT_STREQ(name.ConvertToChar(), "Courier");
  // The string still holds Courier from the call above, so Arial must have come from this one.
  EXPECT_EQ(map_->GetPeaksFontName(name), S_OK);
  EXPECT_STREQ(name.ConvertToChar(), "Arial") << "the catalog's default";
}

TEST_F(VOQCldFtrZLevelMapAccessorsTest, WithoutAttributeAccessListsAndStringsFail) {
  VOQISpecObject_var other = Make("VOQCldZLevelMap", "CloudEditor.feat");
  // Hidden before the map interface is first asked for, so the implementation is obtained on an
  // object that already lacks attribute access.
  other->HideInterface(VOQISpecAttrAccess::ClassId());
  VOQICldZLevelMap_var map = other;
  ASSERT_TRUE(map) << "the object exists without attribute access";
  VOQRawColldouble levels{1.0};
  EXPECT_EQ(map->GetLevel(levels), E_FAIL);
  EXPECT_EQ(levels.Size(), 0) << "the output is emptied";
  VOQRawCollint types{1};
  EXPECT_EQ(map->GetPeaksType(types), E_FAIL);
  EXPECT_EQ(types.Size(), 0);
  EXPECT_EQ(map->SetLevel({1.0}), E_FAIL);
  // Starts as a non-null text, so the null string found afterwards was set by the failing getter.
  VOQString name = "x";
  EXPECT_EQ(map->GetAnnotFontName(name), E_FAIL);
  EXPECT_TRUE(name.IsNull());
  EXPECT_EQ(map->SetPeaksFontName("Arial"), E_FAIL);
  // The integer getter behaves differently from the list and string getters: on failure it keeps
  // the caller's 5 and does not reset it.
  int mode = 5;
  EXPECT_EQ(map->GetDisplayMode(mode), E_FAIL) << "the platform refuses a null access";
  EXPECT_EQ(mode, 5);
  EXPECT_EQ(map->InitParameters(), E_FAIL) << "nothing can be stored";
  other->ShowInterface(VOQISpecAttrAccess::ClassId());
}

TEST_F(VOQCldFtrZLevelMapAccessorsTest, TheLabelSizeWithoutParameterRewritesTheDecimals) {
  // A value of its own for the decimals, so that the rewrite can be seen to keep it.
  SetInteger("AnnotNbDecimal", 3);
  {
    // Counts the integer writes without failing any.
    VOQFaultGuard count("VOQCldFeatAttrManager::SetInteger", 1, 1000000);
    EXPECT_EQ(map_->SetAnnotTextSize(4.5), S_OK);
    // Read while the guard is still in scope. The one call is the decimals being written again, as
    // the size itself is a double.
    EXPECT_EQ(VOQFaultPoints::Calls("VOQCldFeatAttrManager::SetInteger"), 1);
  }
  EXPECT_EQ(Double("AnnotTextSize"), 4.5);
  EXPECT_EQ(Integer("AnnotNbDecimal"), 3) << "written again with the value it held";
  {
    VOQFaultGuard fail("VOQCldFeatAttrManager::SetDouble");
    EXPECT_EQ(map_->SetAnnotTextSize(5.0), E_FAIL) << "a failed size writes no decimals";
  }

  ASSERT_EQ(map_->InitParameters(), S_OK);
  // The count starts again with this guard: it was 1 above and must be 0 here, because with a
  // parameter the setter leaves the decimals alone.
  VOQFaultGuard count("VOQCldFeatAttrManager::SetInteger", 1, 1000000);
  EXPECT_EQ(map_->SetAnnotTextSize(6.0), S_OK);
  EXPECT_EQ(StoredValue(Parm("LineLabelsFontSizeParm")), 6.0);
  EXPECT_EQ(VOQFaultPoints::Calls("VOQCldFeatAttrManager::SetInteger"), 0);
  // The attribute still has the size set first. Neither the failed 5.0 nor the 6.0, which went to
  // the parameter, has reached it.
  EXPECT_EQ(Double("AnnotTextSize"), 4.5);
}

TEST_F(VOQCldFtrZLevelMapAccessorsTest, PlainSettingsAndOtherAltitudesSwitch) {
  using Set = HRESULT (Map::*)(int);
  using Get = HRESULT (Map::*)(int&);
  // Settings that are plain integer attributes with no parameter in front of them. The name is
  // used to read the attribute directly, which ties both accessors to the right one.
  struct Plain {
    const char* name;
    Set set;
    Get get;
  } plains[] = {
      {"ScanSmoothing", &Map::SetScanSmoothing, &Map::GetScanSmoothing},
      {"AnnotOnAllScans", &Map::SetAnnotOnAllScans, &Map::GetAnnotOnAllScans},
      {"AnnotColorMapMode", &Map::SetAnnotColorMapMode, &Map::GetAnnotColorMapMode},
      {"AnnotOverlapMode", &Map::SetAnnotOverlapMode, &Map::GetAnnotOverlapMode},
      {"AnnotTextStyle", &Map::SetAnnotTextStyle, &Map::GetAnnotTextStyle},
      {"PeaksSymbol", &Map::SetPeaksSymbol, &Map::GetPeaksSymbol},
      {"PeaksFilter", &Map::SetPeaksFilter, &Map::GetPeaksFilter},
      {"PeaksTextStyle", &Map::SetPeaksTextStyle, &Map::GetPeaksTextStyle},
      {"PeaksTextAnchor", &Map::SetPeaksTextAnchor, &Map::GetPeaksTextAnchor},
      {"MajorScansCount", &Map::SetMajorScansCount, &Map::GetMajorScansCount},
      {"MinorScansCount", &Map::SetMinorScansCount, &Map::GetMinorScansCount},
      {"MajorScansThickness", &Map::SetMajorScansThickness, &Map::GetMajorScansThickness},
      {"MinorScansThickness", &Map::SetMinorScansThickness, &Map::GetMinorScansThickness},
      {"DisplayMode", &Map::SetDisplayMode, &Map::GetDisplayMode},
      {"RatedPointStatus", &Map::SetRatedPointStatus, &Map::GetRatedPointStatus},
  };
  int k = 0;
  for (const Plain& p : plains) {
    ASSERT_EQ(((*map_).*p.set)(100 + k), S_OK) << p.name;
    EXPECT_EQ(Integer(p.name), 100 + k) << p.name;
    int v = -1;
    EXPECT_EQ(((*map_).*p.get)(v), S_OK) << p.name;
    // The counter advances in the last use of the row, so the next setting gets a different
    // number: 100 for the first, 101 for the second. The macro evaluates its arguments once, so k
    // grows by one per row.
    EXPECT_EQ(v, 100 + k++) << p.name;
  }
  ASSERT_EQ(map_->SetLevelFilter(12.5), S_OK);
  double level = 0.0;
  EXPECT_EQ(map_->GetLevelFilter(level), S_OK);
  EXPECT_EQ(level, 12.5);

  EXPECT_EQ(map_->GetMaxNbOfOtherAltitudes(), 5);
  // Starts as true, so the false that comes back for an untouched map was written by the getter.
  bool other = true;
  EXPECT_EQ(map_->GetIsOtherAltitudes(other), S_OK);
  EXPECT_FALSE(other);
  ASSERT_EQ(map_->SetIsOtherAltitudes(true), S_OK);
  EXPECT_EQ(Integer("IsOtherAltitudes"), 1);
  // Written past the setter, which stores 1 for true, to see how the getter treats a number other
  // than 0 and 1.
  SetInteger("IsOtherAltitudes", 7);
  EXPECT_EQ(map_->GetIsOtherAltitudes(other), S_OK);
  EXPECT_TRUE(other) << "any value but 0 is on";
  VOQFaultGuard fail("VOQCldFeatAttrManager::GetInteger");
  EXPECT_EQ(map_->GetIsOtherAltitudes(other), E_FAIL);
  // The variable was true from the read before, so a failed read must switch it off explicitly.
  EXPECT_FALSE(other);
}

TEST_F(VOQCldFtrZLevelMapAccessorsTest, TheImplementationExtendsZLevelMapsOnly) {
  // Asks the feature for the interface a second time; the handle must lead to the object the
  // fixture already holds.
  VOQICldZLevelMap_var again = feature_;
  EXPECT_EQ(again.get(), map_.get()) << "one implementation object per feature";
  EXPECT_STREQ(map_->IsA(), "VOQCldFtrZLevelMapImpl");
  EXPECT_TRUE(map_->IsAKindOf("VOQICldZLevelMap"));
  EXPECT_EQ(map_->GetMetaObject()->GetKind(), TypeOfClass_DataExtension);
  // Asking a feature of another type for the interface gives an empty handle, so testing the
  // handle is enough to tell whether a feature is a Z-level map.
  EXPECT_FALSE(VOQICldZLevelMap_var(Make())) << "a feature of another type";
  // This type comes from the same catalog as the Z-level map, which shows that the extension is
  // tied to the type and not to the catalog.
  EXPECT_FALSE(VOQICldZLevelMap_var(Make("CldBreakLines", "CloudEditor.feat")));
}

}  // namespace
