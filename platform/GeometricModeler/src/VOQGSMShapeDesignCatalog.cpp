// The catalog "VOQGSMShapeDesign.feat": the shape-design features that terrain features take
// as inputs. A direction keeps its three components as doubles, unvalued until set.
#include <iterator>

#include "VOQFeatureCatalog.h"

namespace {
using C = VOQFeatureCatalog;

constexpr C::Attribute kGSMDirection[] = {
    {"DirectionX", tk_double, C::Unset()},
    {"DirectionY", tk_double, C::Unset()},
    {"DirectionZ", tk_double, C::Unset()},
};

const C::Type kTypes[] = {
    {"GSMDirection", "VOQSpecObject", kGSMDirection, static_cast<int>(std::size(kGSMDirection))},
};

const C::Registration registration{"VOQGSMShapeDesign.feat", kTypes, static_cast<int>(std::size(kTypes))};
}  // namespace
