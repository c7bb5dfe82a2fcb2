/*
 * Gives each value type a readable English name. The switch has no default, which lets compilers
 * warn about an unhandled enumerator; a value matching no case falls through to "unknown".
 */
#include "VOQSpecAttrType.h"

const char* VOQSpecAttrTypeName(VOQSpecAttrType type) {
  switch (type) {
    case tk_specobject: return "feature";
    case tk_list: return "list of features";
    case tk_boolean: return "boolean";
    case tk_octet: return "octet";
    case tk_integer: return "integer";
    case tk_double: return "double";
    case tk_string: return "string";
    case tk_listdouble: return "list of doubles";
    case tk_listinteger: return "list of integers";
    case tk_parm: return "knowledge parameter";
    case tk_external: return "external link";
  }
  return "unknown";
}
