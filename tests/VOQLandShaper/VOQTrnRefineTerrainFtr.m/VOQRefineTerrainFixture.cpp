// The test catalog of the input features: a feature type that holds nothing but its result.
#include <iterator>

#include "VOQFeatureCatalog.h"

namespace {
using C = VOQFeatureCatalog;
constexpr C::Attribute kNone[] = {{"Unused", tk_integer, C::Unset()}};
const C::Type kTypes[] = {{"RefineTestInput", "VOQSpecObject", kNone, 1}};
const C::Registration registration{"RefineTerrainTest.feat", kTypes, static_cast<int>(std::size(kTypes))};
}  // namespace
