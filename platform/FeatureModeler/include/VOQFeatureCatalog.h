#pragma once
// Feature catalogs: for each catalog ("VeltrixPhase2.feat" ...) the feature types it defines,
// and for each type its late type's parent and its attributes with their value types and
// initial values. Each catalog is one static table in code (a source file per catalog),
// entered at load by a Registration object; registering declares the late types, so their
// meta objects exist before any module loads.
#include <string>
#include <vector>

#include "VOQSpecAttrType.h"

class VOQFeatureCatalog {
 public:
  // Initial value of an attribute. Unvalued unless `valued`; numbers (booleans, octets,
  // integers, doubles) in `number`, texts in `text`. Lists start empty when valued.
  struct Initial {
    bool valued = false;
    double number = 0.0;
    const char* text = "";
  };
  static constexpr Initial Unset() { return {}; }
  static constexpr Initial Value(double v) { return {true, v, ""}; }
  static constexpr Initial Text(const char* t) { return {true, 0.0, t}; }
  static constexpr Initial Empty() { return {true, 0.0, ""}; }

  struct Attribute {
    const char* name;
    VOQSpecAttrType type;
    Initial initial;
    // For tk_double, tk_integer and tk_boolean attributes that the knowledge layer shows as
    // a parameter (VOQCivilFeatureServices::GetZvrParm): the parameter's magnitude
    // ("LENGTH", "ANGLE", "REAL", "INTEGER", "BOOLEAN"); null for a plain value.
    const char* magnitude = nullptr;
  };

  struct Type {
    const char* name;
    // The late type the feature type derives from: "VOQSpecObject" for features and
    // sub-features, "VOQFeatureExtension" for feature extensions.
    const char* parent;
    const Attribute* attributes;
    int count;
    const Attribute* Find(const char* attributeName) const;
  };

  // Enters the catalog `catalog` (a static table that outlives the registration) and declares
  // the late type of each of its types; the destructor removes the catalog again.
  class Registration {
   public:
    Registration(const char* catalog, const Type* types, int count);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

   private:
    const Type* types_;
  };

  // The type `type` of catalog `catalog`, or null.
  static const Type* FindType(const char* catalog, const char* type);
  // Names of the registered catalogs, and the types of one catalog, in registration order.
  static std::vector<std::string> CatalogNames();
  static std::vector<const Type*> TypesOf(const char* catalog);
};
