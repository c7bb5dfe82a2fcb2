/*
 * Composes user messages from a catalog, falling back to built-in English text when the catalog
 * lacks the key. Common messages are keyed by error code in one shared catalog, command messages
 * by number in a catalog named after the command. BuildSpecMessage combines the two.
 */
#include "VOQCldFtrMsgManager.h"

#include <string>

#include "VOQMsgCatalog.h"

namespace {

const char* const kCommonCatalog = "VOQCldFtrCommonMsg";

// Default texts of the common messages, by code.
const char* CommonText(int code) {
  // The position is the error code, so entries must keep the order of the enumeration. There are
  // 14 texts, which means LastCode may not exceed 13 without a new entry.
  static const char* const texts[] = {
      "The feature could not be built",
      "The feature or its data cannot be used",
      "None of the inputs holds a triangle mesh",
      "A parameter of the feature is out of its range",
      "An input cloud or mesh cannot be read",
      "An input holds no point",
      "There are too few points to compute the result",
      "There is not enough memory to compute the result",
      "The computation was interrupted",
      "The direction is not valid",
      "The inputs do not intersect",
      "The geolocation is not valid",
      "A file cannot be read",
      "The computation failed",
  };
  // An unknown code borrows the first text, though the message still shows the number asked for.
  return code >= 0 && code <= VOQCldResErrorEnums::LastCode ? texts[code] : texts[0];
}

// The default text followed by its parameters in brackets.
VOQUnicodeString WithParams(std::string text, const VOQUnicodeString* params, int nbParams) {
  // With parameters A and B the text ends in " [A, B]"; without any, no brackets appear.
  if (params && nbParams > 0) {
    text += " [";
    for (int i = 0; i < nbParams; ++i) {
      if (i) text += ", ";
      text += params[i].str();
    }
    text += "]";
  }
  return VOQUnicodeString(text);
}

VOQUnicodeString Build(const VOQString& catalog, const std::string& key, const std::string& defaultText,
                       const VOQUnicodeString* params, int nbParams) {
  if (VOQMsgCatalog::HasKey(catalog, key.c_str()))
    return VOQMsgCatalog::BuildMessage(catalog, key.c_str(), params, nbParams);
  return WithParams(defaultText, params, nbParams);
}

}  // namespace

VOQUnicodeString VOQCldFtrMsgManager::BuildCommonMessage(VOQCldResErrorEnums::ErrorCode code,
                                                         const VOQUnicodeString* params, int nbParams) const {
  int c = static_cast<int>(code);
  // Code 5 gives "An input holds no point (error 5)." and the key "ErrorCode.5".
  std::string text = std::string(CommonText(c)) + " (error " + std::to_string(c) + ").";
  return Build(kCommonCatalog, "ErrorCode." + std::to_string(c), text, params, nbParams);
}

VOQUnicodeString VOQCldFtrMsgManager::BuildMessage(int number, const VOQUnicodeString* params, int nbParams) const {
  std::string text = command_.str() + ": message " + std::to_string(number) + ".";
  return Build(command_, "Message." + std::to_string(number), text, params, nbParams);
}

VOQUnicodeString VOQCldFtrMsgManager::BuildSpecMessage(int number, VOQCldResErrorEnums::ErrorCode code) const {
  // Zero and UndefinedError each mean "not given"; when both are absent the general text is
  // returned, so the answer is not left empty.
  if (number == 0 && code == VOQCldResErrorEnums::UndefinedError) return BuildCommonMessage(code);
  VOQUnicodeString text;
  if (number != 0) text = BuildMessage(number);
  if (code != VOQCldResErrorEnums::UndefinedError) {
    // The line break goes in only when a command message comes first.
    if (!text.IsNull()) text += "\n";
    text += BuildCommonMessage(code);
  }
  return text;
}
