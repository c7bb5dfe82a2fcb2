// The feature catalog "VOQCldAnalysis.feat" of the host's cloud analyses: the colour map that
// a distance analysis shows its result with (VOQICldColorMap gives the meaning and the
// initial values). Colours are kept four integers each (red, green, blue, transparency),
// levels in millimetres.
#include <iterator>

#include "VOQFeatureCatalog.h"

namespace {
using C = VOQFeatureCatalog;

constexpr C::Attribute kCldColorMap[] = {
    {"NbColors", tk_integer, C::Value(3)},
    {"Colors", tk_listinteger, C::Unset()},  // unset: the initial blue, green, red
    {"Levels", tk_listdouble, C::Unset()},   // unset: spread over the range
    {"ColorRecord", tk_listinteger, C::Unset()},
    {"RangeLow", tk_double, C::Value(0.0), "LENGTH"},
    {"RangeHigh", tk_double, C::Value(1.0), "LENGTH"},
    {"LevelEdit", tk_integer, C::Value(0)},
    {"ImposedLevels", tk_integer, C::Value(0)},
    {"Refreshes", tk_integer, C::Value(0)},
};

const C::Type kTypes[] = {
    {"CldColorMap", "VOQSpecObject", kCldColorMap, static_cast<int>(std::size(kCldColorMap))},
};

const C::Registration registration{"VOQCldAnalysis.feat", kTypes, static_cast<int>(std::size(kTypes))};
}  // namespace
