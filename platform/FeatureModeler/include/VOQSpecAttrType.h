#pragma once
// Value types of feature attributes, as a feature catalog declares them.
enum VOQSpecAttrType : int {
  tk_specobject = 1,  // one feature (a counted VOQISpecObject), or nothing
  tk_list,            // ordered list of features; entries may be null
  tk_boolean,
  tk_octet,           // one unsigned byte
  tk_integer,         // 32-bit signed
  tk_double,          // model units: lengths in millimetres, angles in degrees
  tk_string,          // VOQUnicodeString
  tk_listdouble,      // VOQRawColldouble
  tk_listinteger,     // VOQRawCollint
  tk_parm,            // one knowledge parameter (a spec object of late type "VOQZvrParm")
  tk_external,        // a link to an element outside the feature (a geolocation value,
                      // a document): any counted object, or nothing
};

// Name of a value type, for messages ("integer", "list of features" ...).
const char* VOQSpecAttrTypeName(VOQSpecAttrType type);
