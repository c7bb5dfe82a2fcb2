// The feature catalog "VeltrixPhase2.feat": the terrain features of the terrain core and
// their sub-features. Initial values that the features' own definitions leave to the catalog
// are chosen here: integers and doubles 0 unless a sensible default exists, lists empty,
// features, parameters and links unset.
#include <iterator>

#include "VOQFeatureCatalog.h"

namespace {

using C = VOQFeatureCatalog;

constexpr C::Attribute kTrnSurface[] = {
    {"Terrain", tk_list, C::Empty()},          // clouds and meshes to build from
    {"WorkingZone", tk_list, C::Empty()},      // TrnElementWithValue sub-features
    {"ToleranceParm", tk_parm, C::Unset()},    // length parameter, made by the factory
    {"SurfaceDetailParm", tk_parm, C::Unset()},
    {"MappingMode", tk_integer, C::Value(0)},  // the factory sets 1
    {"OutsideWZStatus", tk_boolean, C::Value(0)},
    {"RequiredAccuracy", tk_double, C::Value(0.0), "LENGTH"},
    {"DeviationAnalysis", tk_specobject, C::Unset()},
    {"AppContext", tk_integer, C::Value(0)},
};

constexpr C::Attribute kTrnRefineTerrain[] = {
    {"Mesh", tk_specobject, C::Unset()},
    {"Cloud", tk_list, C::Empty()},  // TrnElementBase sub-features
    {"Survey", tk_boolean, C::Value(0)},
    {"ThresholdParm", tk_parm, C::Unset()},
    {"ThresholdActivity", tk_boolean, C::Value(0)},
    {"Direction", tk_specobject, C::Unset()},
    {"Normal", tk_boolean, C::Value(0)},  // the factory sets true
    {"AppContext", tk_integer, C::Value(0)},
};

// The geolocation links point at the values of a PLM reference's geolocation; the file's
// CRS identifier is a plain text, empty until an import reads it.
constexpr C::Attribute kTrnGeolocatedImport[] = {
    {"ActiveGeolocation", tk_external, C::Unset()},
    {"ReferencedCRSIdentifier", tk_external, C::Unset()},
    {"FirstAxis", tk_external, C::Unset()},
    {"SecondAxis", tk_external, C::Unset()},
    {"ThirdAxis", tk_external, C::Unset()},
    {"Azimuth", tk_external, C::Unset()},
    {"FirstAxisOriginShift", tk_external, C::Unset()},
    {"SecondAxisOriginShift", tk_external, C::Unset()},
    {"ThirdAxisOriginShift", tk_external, C::Unset()},
    {"FileCRSIdentifier", tk_string, C::Text("")},
};

constexpr C::Attribute kTrnDistAnalysis[] = {
    {"ListWorkingZone", tk_list, C::Empty()},
};

// One input cloud of a refine-terrain feature, with the colour (bytes) and symbol of its
// points: opaque black, symbol 1, until the feature reads the cloud's own.
constexpr C::Attribute kTrnElementBase[] = {
    {"Element", tk_specobject, C::Unset()},
    {"Symbol", tk_integer, C::Value(1)},
    {"Red", tk_integer, C::Value(0)},
    {"Green", tk_integer, C::Value(0)},
    {"Blue", tk_integer, C::Value(0)},
    {"Alpha", tk_integer, C::Value(255)},
};

// One working zone of a terrain surface: its geometry and its tolerance parameter.
constexpr C::Attribute kTrnElementWithValue[] = {
    {"Element", tk_specobject, C::Unset()},
    {"ValueParm", tk_parm, C::Unset()},
};

template <std::size_t N>
constexpr C::Type Type(const char* name, const C::Attribute (&a)[N]) {
  return {name, "VOQSpecObject", a, static_cast<int>(N)};
}

const C::Type kTypes[] = {
    Type("TrnSurface", kTrnSurface),
    Type("TrnRefineTerrain", kTrnRefineTerrain),
    Type("TrnGeolocatedImport", kTrnGeolocatedImport),
    Type("TrnDistAnalysis", kTrnDistAnalysis),
    Type("TrnElementBase", kTrnElementBase),
    Type("TrnElementWithValue", kTrnElementWithValue),
};

const C::Registration registration{"VeltrixPhase2.feat", kTypes, static_cast<int>(std::size(kTypes))};

}  // namespace
