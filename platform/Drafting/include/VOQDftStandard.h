#pragma once
// A drafting standard: the style values of generated views, typed values under dotted keys
// such as "Cloud.ZLevelMap.MajorZLevelCurve.Color", filled by code or loaded from an XML
// file. Generations read them through the parameter access of each object
// (VOQIDftGenParamAccess), which prefixes the object's own path to its keys.
//
// Types: boolean, integer, double, string, and colour (red, green, blue, 0 to 255 each). A
// getter answers S_OK with the value held under the key, and E_FAIL (output untouched) when
// the key holds none or one of another type; a double getter also answers an integer, and
// an integer getter a boolean (0 or 1). A setter replaces the value held under its key,
// whatever its type; an empty key is refused (E_INVALIDARG), as is a colour component
// outside 0 to 255.
//
// XML form (Load): one <standard> element with its name; <style> elements, nested or not,
// each with a path that prefixes the keys of the values inside it (nested paths joined with
// "."); the values are <boolean>, <integer>, <double>, <string> and <color> elements with a
// key and a value:
//
//   <standard name="ISO">
//     <style path="Cloud.ZLevelMap">
//       <boolean key="MajorZLevelCurve.Display" value="false"/>
//       <integer key="MajorZLevelCurve.Thickness" value="3"/>
//       <double key="ZLevelPeaks.Font.SizeScale" value="1.5"/>
//       <string key="MajorZLevelLabel.Font.Name" value="Serif"/>
//       <color key="MajorZLevelCurve.Color" value="200 40 0"/>
//     </style>
//   </standard>
//
// Booleans are "true", "false", "1" or "0"; numbers are read in the "C" form and must fill
// their text; a colour is three integers 0 to 255 separated by spaces.
#include <map>
#include <string>

#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQDftStandard : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // A new empty standard with one reference, the caller's; null when memory is exhausted.
  static VOQDftStandard* Create(const VOQString& name);
  // A new standard read from the XML file `path` (its reference the caller's) in `standard`.
  // E_INVALIDARG, standard null, for a file that cannot be read or parsed, or that breaks
  // the form above (the element, its line and what is wrong in VOQError::VOQGetLastError()).
  static HRESULT Load(const std::string& path, VOQDftStandard*& standard);

  const VOQString& GetName() const { return name_; }
  int GetNbValues() const { return static_cast<int>(values_.size()); }

  HRESULT SetBoolean(const VOQString& key, bool value);
  HRESULT SetInteger(const VOQString& key, int value);
  HRESULT SetDouble(const VOQString& key, double value);
  HRESULT SetString(const VOQString& key, const VOQUnicodeString& value);
  HRESULT SetColor(const VOQString& key, int red, int green, int blue);
  // Removes the value held under `key`: S_OK, S_FALSE when there is none.
  HRESULT Remove(const VOQString& key);

  HRESULT GetBoolean(const VOQString& key, bool& value) const;
  HRESULT GetInteger(const VOQString& key, int& value) const;
  HRESULT GetDouble(const VOQString& key, double& value) const;
  HRESULT GetString(const VOQString& key, VOQUnicodeString& value) const;
  HRESULT GetColor(const VOQString& key, int& red, int& green, int& blue) const;

 private:
  explicit VOQDftStandard(const VOQString& name) : name_(name) {}
  ~VOQDftStandard() override = default;

  enum class Type { Boolean, Integer, Double, String, Color };
  struct Value {
    Type type = Type::Integer;
    int integer = 0;  // booleans as 0 or 1
    double real = 0.0;
    VOQUnicodeString text;
    int rgb[3] = {0, 0, 0};
  };
  HRESULT Set(const VOQString& key, Value value);
  const Value* Find(const VOQString& key) const;

  VOQString name_;
  std::map<std::string, Value> values_;
};
VOQDeclareHandle(VOQDftStandard);
