// The feature catalog "VOQCldDatum.feat" of the cloud modeler: datum features, which hold a
// cloud body as their result without a build (what an analysis makes of tessellated
// geometry, for instance).
#include <iterator>

#include "VOQFeatureCatalog.h"

namespace {
using C = VOQFeatureCatalog;

const C::Type kTypes[] = {
    {"CldDatum", "VOQSpecObject", nullptr, 0},
};

const C::Registration registration{"VOQCldDatum.feat", kTypes, static_cast<int>(std::size(kTypes))};
}  // namespace
