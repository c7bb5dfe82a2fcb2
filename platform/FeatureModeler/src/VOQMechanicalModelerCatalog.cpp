// The feature catalog "VOQMechanicalModeler.feat" of the host's mechanical modeler: the
// tools (body features) of a part, whose result feature holds the geometry they show, and
// the imports of other parts, which point at the PLM reference of the part they bring in.
#include <iterator>

#include "VOQFeatureCatalog.h"

namespace {
using C = VOQFeatureCatalog;

constexpr C::Attribute kMechanicalTool[] = {
    {"ResultFeature", tk_specobject, C::Unset()},
};

constexpr C::Attribute kMechanicalImport[] = {
    {"ImportedPart", tk_external, C::Unset()},
};

const C::Type kTypes[] = {
    {"MechanicalTool", "VOQSpecObject", kMechanicalTool, static_cast<int>(std::size(kMechanicalTool))},
    {"MechanicalImport", "VOQSpecObject", kMechanicalImport, static_cast<int>(std::size(kMechanicalImport))},
};

const C::Registration registration{"VOQMechanicalModeler.feat", kTypes, static_cast<int>(std::size(kTypes))};
}  // namespace
