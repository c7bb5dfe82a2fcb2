// The feature catalog "CloudEditor.feat" of the host's cloud editor: the feature types whose
// implementations the terrain module supplies but whose definitions the host owns: break
// lines, excavation and the Z-level map.
#include <iterator>

#include "VOQFeatureCatalog.h"

namespace {

using C = VOQFeatureCatalog;

// The slots of a feature (VOQFeatureAttributes) keep pointers into these tables instead of copies,
// so the tables must stay in static storage for as long as such a feature lives. Names are matched
// by exact spelling and the first match wins, so a repeated name would hide the later entry. Mesh
// starts without a value, while Scan counts as valued from the start, since a list slot is valued
// even when it has no entries.
constexpr C::Attribute kCldBreakLines[] = {
    {"Mesh", tk_specobject, C::Unset()},
    {"Scan", tk_list, C::Empty()},
};

// Height in millimetres, slope as a rise over run; used while the feature has no parameters.
constexpr C::Attribute kCldExcavation[] = {
    {"Cloud", tk_specobject, C::Unset()},
    {"Curve", tk_specobject, C::Unset()},
    {"Height", tk_double, C::Value(10.0), "LENGTH"},
    {"HeightParm", tk_parm, C::Unset()},
    {"Slope", tk_double, C::Value(1.0), "REAL"},
    {"SlopeParm", tk_parm, C::Unset()},
    {"Tolerance", tk_double, C::Value(0.1), "LENGTH"},
    {"EvaluationMode", tk_integer, C::Value(0)},
};

// The Z-level map. Lengths in millimetres. The plain settings start at the values a new map
// shows before its parameters exist: majors every 100 with 3 minors between, labels every
// 100 with 2 decimals; context 1 on with major and minor curves, major labels and spot
// points (DisplayMode 2 + 8 + 32 + 128 + 2048). Results (levels, labels, spot points) and
// parameters stay unset until made.
constexpr C::Attribute kVOQCldZLevelMap[] = {
    {"ActiveGeolocation", tk_external, C::Unset()},
    {"ReferencedCRSIdentifier", tk_external, C::Unset()},
    {"ThirdAxis", tk_external, C::Unset()},
    {"ThirdAxisOriginShift", tk_external, C::Unset()},
    {"ListReferenceData", tk_list, C::Empty()},
    {"Origin", tk_specobject, C::Unset()},
    {"ListTessel", tk_list, C::Empty()},
    {"MajorPlaneCount", tk_integer, C::Value(10)},
    {"MinorPlaneCount", tk_integer, C::Value(3)},
    {"Sag", tk_double, C::Value(0.1), "LENGTH"},
    {"Step", tk_double, C::Value(100.0), "LENGTH"},
    {"LowerDistance", tk_double, C::Value(0.0), "LENGTH"},
    {"MajorPlaneColorR", tk_integer, C::Value(255)},
    {"MajorPlaneColorG", tk_integer, C::Value(255)},
    {"MajorPlaneColorB", tk_integer, C::Value(128)},
    {"MinorPlaneColorR", tk_integer, C::Value(0)},
    {"MinorPlaneColorG", tk_integer, C::Value(128)},
    {"MinorPlaneColorB", tk_integer, C::Value(255)},
    {"MajorScansCount", tk_integer, C::Value(0)},
    {"MinorScansCount", tk_integer, C::Value(0)},
    {"MajorScansThickness", tk_integer, C::Value(2)},
    {"MinorScansThickness", tk_integer, C::Value(1)},
    {"LevelType", tk_listinteger, C::Unset()},
    {"Level", tk_listdouble, C::Unset()},
    {"LevelFilter", tk_double, C::Value(0.0), "LENGTH"},
    {"DisplayMode", tk_integer, C::Value(2218)},
    {"AnnotAnchorX", tk_listdouble, C::Unset()},
    {"AnnotAnchorY", tk_listdouble, C::Unset()},
    {"AnnotAngle", tk_listdouble, C::Unset()},
    {"AnnotLevel", tk_listinteger, C::Unset()},
    {"AnnotSpacing", tk_double, C::Value(100.0), "LENGTH"},
    {"PeaksLocation", tk_listdouble, C::Unset()},
    {"PeaksType", tk_listinteger, C::Unset()},
    {"PeaksSymbol", tk_integer, C::Value(1)},
    {"PeaksFilter", tk_integer, C::Value(0)},
    {"AnnotInterSpacing", tk_double, C::Value(0.0), "LENGTH"},
    {"AnnotStartEndOffset", tk_double, C::Value(0.0), "LENGTH"},
    {"MinScanLengthForAnnot", tk_double, C::Value(0.0), "LENGTH"},
    {"MinLengthForClosedScan", tk_double, C::Value(0.0), "LENGTH"},
    {"ScanSmoothing", tk_integer, C::Value(0)},
    {"AnnotColorMapMode", tk_integer, C::Value(0)},
    {"AnnotOverlapMode", tk_integer, C::Value(0)},
    {"AnnotOnAllScans", tk_integer, C::Value(0)},
    {"AnnotFontName", tk_string, C::Text("Arial")},
    {"AnnotTextStyle", tk_integer, C::Value(0)},
    {"AnnotNbDecimal", tk_integer, C::Value(2)},
    {"AnnotTextSize", tk_double, C::Value(2.5), "LENGTH"},
    {"PeaksFontName", tk_string, C::Text("Arial")},
    {"PeaksTextColorR", tk_integer, C::Value(0)},
    {"PeaksTextColorG", tk_integer, C::Value(0)},
    {"PeaksTextColorB", tk_integer, C::Value(0)},
    {"PeaksTextStyle", tk_integer, C::Value(0)},
    {"PeaksNbDecimal", tk_integer, C::Value(2)},
    {"PeaksTextSize", tk_double, C::Value(2.5), "LENGTH"},
    {"PeaksAnnotAngle", tk_double, C::Value(0.0), "ANGLE"},
    {"PeaksAnnotOffset", tk_double, C::Value(0.0), "LENGTH"},
    {"PeaksTextAnchor", tk_integer, C::Value(1)},
    {"RatedPointStatus", tk_integer, C::Value(0)},
    {"RatedPointGridStep", tk_double, C::Value(50.0), "LENGTH"},
    {"SagParm", tk_parm, C::Unset()},
    {"MajorPlaneLowerDistanceParm", tk_parm, C::Unset()},
    {"MajorPlaneStepParm", tk_parm, C::Unset()},
    {"MajorPlaneNumberParm", tk_parm, C::Unset()},
    {"MinorPlaneNumberParm", tk_parm, C::Unset()},
    {"LineMinLengthParm", tk_parm, C::Unset()},
    {"LineLabelsNbDecimalParm", tk_parm, C::Unset()},
    {"LineLabelsFontSizeParm", tk_parm, C::Unset()},
    {"LineLabelsSpacingParm", tk_parm, C::Unset()},
    {"LineLabelsInterSpaceParm", tk_parm, C::Unset()},
    {"LineLabelsStartEndOffsetParm", tk_parm, C::Unset()},
    {"LineLabelsMinLengthParm", tk_parm, C::Unset()},
    {"RatedPointsNbDecimalParm", tk_parm, C::Unset()},
    {"RatedPointsFontSizeParm", tk_parm, C::Unset()},
    {"RatedPointsIndentationParm", tk_parm, C::Unset()},
    {"RatedPointsOrientationParm", tk_parm, C::Unset()},
    {"RatedPointGridStepParm", tk_parm, C::Unset()},
    {"UpperAltitudeParm", tk_parm, C::Unset()},
    {"LowerAltitudeParm", tk_parm, C::Unset()},
    {"SmoothingAccuracyParm", tk_parm, C::Unset()},
    {"IsOtherAltitudes", tk_integer, C::Value(0)},
    {"OtherAltitudesParm", tk_list, C::Empty()},
};
// Stops the build when an entry is added or dropped without a matching change here. A new map gets
// one slot for each entry, in this order, and a lookup scans them from the top: DisplayMode is the
// 26th of the 81.
static_assert(std::size(kVOQCldZLevelMap) == 81, "the Z-level map declares 81 attributes");

// Builds a catalog type from an array taken by reference, so that the compiler deduces its length
// N and the count cannot drift from the table: kCldBreakLines gives 2, kCldExcavation 8 and
// kVOQCldZLevelMap 81. A plain pointer would not compile here.
template <std::size_t N>
constexpr C::Type Type(const char* name, const C::Attribute (&a)[N]) {
  // The fields are set by position: name, parent late type, attributes, count. Only pointers are
  // kept, so the name must be a literal or live as long. With "VOQSpecObject" as parent, the types
  // derive from the base late type of features, to which extensions such as the alias are tied.
  return {name, "VOQSpecObject", a, static_cast<int>(N)};
}

// Must stand before the registration below: objects of one source file are initialised in order,
// and the registration's constructor reads the name and parent of each entry. FindType hands out
// pointers into this array, so it has to keep its place in memory. A further type needs its
// attribute table and one line here; the counts follow.
const C::Type kTypes[] = {
    Type("CldBreakLines", kCldBreakLines),
    Type("CldExcavation", kCldExcavation),
    Type("VOQCldZLevelMap", kVOQCldZLevelMap),
};

// Constructing this object at start-up declares the three late types and enters the table under
// this catalog name; its destructor takes the table out again. Nothing refers to the object by
// name, yet without it FindType would not find these types and Instanciate would answer null for
// them. The catalog name is compared exactly, case included.
const C::Registration registration{"CloudEditor.feat", kTypes, static_cast<int>(std::size(kTypes))};

}  // namespace
