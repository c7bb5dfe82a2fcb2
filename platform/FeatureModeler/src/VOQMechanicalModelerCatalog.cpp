// The feature catalog "VOQMechanicalModeler.feat" of the host's mechanical modeler: the
// tools (body features) of a part, whose result feature holds the geometry they show.
#include <iterator>

#include "VOQFeatureCatalog.h"

namespace {
using C = VOQFeatureCatalog;

constexpr C::Attribute kMechanicalTool[] = {
    {"ResultFeature", tk_specobject, C::Unset()},
};

const C::Type kTypes[] = {
    {"MechanicalTool", "VOQSpecObject", kMechanicalTool, static_cast<int>(std::size(kMechanicalTool))},
};

const C::Registration registration{"VOQMechanicalModeler.feat", kTypes, static_cast<int>(std::size(kTypes))};
}  // namespace
