/*
 * Holds a drafting standard as a map from dotted keys to typed values, and loads one from an XML
 * file. The setters store a value with its type, and the getters fail when the key is missing or
 * the type does not fit. Load parses the file with pugixml, and Reader walks the elements and
 * stores them through the same setters. The first error ends the load with a message that names
 * the file, and no standard is handed out.
 */
#include "VOQDftStandard.h"

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "VOQError.h"

VOQImplementClass(VOQDftStandard, TypeOfClass_Implementation, VOQBaseUnknown, "")

namespace {

bool IsComponent(int c) { return c >= 0 && c <= 255; }

// A whole integer in the "C" form, within int.
bool ParseInteger(const std::string& text, int& value) {
  double d = 0.0;
  // The form counts as well as the value: "12" passes, while "12.0" and "1e3" are whole numbers
  // but are refused for the point and the exponent.
  if (!VOQParseDoubleC(text, &d) || d != static_cast<double>(static_cast<long long>(d)) || d < -2147483648.0 ||
      d > 2147483647.0 || text.find_first_of(".eE") != std::string::npos)
    return false;
  value = static_cast<int>(d);
  return true;
}

}  // namespace

VOQDftStandard* VOQDftStandard::Create(const VOQString& name) { return new VOQDftStandard(name); }

// A key that already exists gets the new value and the new type; nothing of the old one remains.
HRESULT VOQDftStandard::Set(const VOQString& key, Value value) {
  if (key.IsNull()) return E_INVALIDARG;
  values_[key.str()] = std::move(value);
  return S_OK;
}

// The pointer leads into values_, so it must not be used after the key is removed.
const VOQDftStandard::Value* VOQDftStandard::Find(const VOQString& key) const {
  auto it = values_.find(key.str());
  return it == values_.end() ? nullptr : &it->second;
}

HRESULT VOQDftStandard::SetBoolean(const VOQString& key, bool value) {
  Value v;
  v.type = Type::Boolean;
  // Kept in the integer field, which lets GetInteger read a boolean as 0 or 1.
  v.integer = value ? 1 : 0;
  return Set(key, std::move(v));
}

HRESULT VOQDftStandard::SetInteger(const VOQString& key, int value) {
  Value v;
  v.type = Type::Integer;
  v.integer = value;
  return Set(key, std::move(v));
}

HRESULT VOQDftStandard::SetDouble(const VOQString& key, double value) {
  Value v;
  v.type = Type::Double;
  v.real = value;
  return Set(key, std::move(v));
}

HRESULT VOQDftStandard::SetString(const VOQString& key, const VOQUnicodeString& value) {
  Value v;
  v.type = Type::String;
  v.text = value;
  return Set(key, std::move(v));
}

HRESULT VOQDftStandard::SetColor(const VOQString& key, int red, int green, int blue) {
  // Checked before the value is built, so a stored colour has components from 0 to 255.
  if (!IsComponent(red) || !IsComponent(green) || !IsComponent(blue)) return E_INVALIDARG;
  Value v;
  v.type = Type::Color;
  v.rgb[0] = red;
  v.rgb[1] = green;
  v.rgb[2] = blue;
  return Set(key, std::move(v));
}

// Removing a key that is not there gives S_FALSE, which still counts as success.
HRESULT VOQDftStandard::Remove(const VOQString& key) { return values_.erase(key.str()) ? S_OK : S_FALSE; }

// An integer is not accepted as a boolean, although GetInteger accepts the reverse.
HRESULT VOQDftStandard::GetBoolean(const VOQString& key, bool& value) const {
  const Value* v = Find(key);
  if (!v || v->type != Type::Boolean) return E_FAIL;
  value = v->integer != 0;
  return S_OK;
}

HRESULT VOQDftStandard::GetInteger(const VOQString& key, int& value) const {
  const Value* v = Find(key);
  if (!v || (v->type != Type::Integer && v->type != Type::Boolean)) return E_FAIL;
  value = v->integer;
  return S_OK;
}

// An integer is widened, so a stored 3 reads as 3.0. A boolean is refused.
HRESULT VOQDftStandard::GetDouble(const VOQString& key, double& value) const {
  const Value* v = Find(key);
  if (!v || (v->type != Type::Double && v->type != Type::Integer)) return E_FAIL;
  value = v->type == Type::Double ? v->real : v->integer;
  return S_OK;
}

HRESULT VOQDftStandard::GetString(const VOQString& key, VOQUnicodeString& value) const {
  const Value* v = Find(key);
  if (!v || v->type != Type::String) return E_FAIL;
  value = v->text;
  return S_OK;
}

// The outputs are written only on success, so callers may put their defaults in them beforehand.
HRESULT VOQDftStandard::GetColor(const VOQString& key, int& red, int& green, int& blue) const {
  const Value* v = Find(key);
  if (!v || v->type != Type::Color) return E_FAIL;
  red = v->rgb[0];
  green = v->rgb[1];
  blue = v->rgb[2];
  return S_OK;
}

namespace {

// Reads the values of one <style> (or of <standard> itself) under `path`.
class Reader {
 public:
  // The text is kept because error messages need it to turn an offset into a line number.
  Reader(std::string source, std::string text) : source_(std::move(source)), text_(std::move(text)) {}

  const std::string& Text() const { return text_; }

  // Calls itself for each nested style with a longer path: key "C" in style "B" inside style "A"
  // is stored as "A.B.C". It stops at the first error, with the values read so far already in the
  // standard; Load then drops that standard.
  bool Read(VOQDftStandard& standard, const pugi::xml_node& parent, const std::string& path) {
    for (const pugi::xml_node& node : parent.children()) {
      // Only elements carry values; text between them is passed over.
      if (node.type() != pugi::node_element) continue;
      const std::string name = node.name();
      if (name == "style") {
        const std::string own = node.attribute("path").value();
        if (own.empty()) return Fail(node, "a <style> needs a path");
        if (!Read(standard, node, path.empty() ? own : path + "." + own)) return false;
        continue;
      }
      const pugi::xml_attribute keyAttribute = node.attribute("key");
      const pugi::xml_attribute valueAttribute = node.attribute("value");
      if (!keyAttribute || std::string(keyAttribute.value()).empty()) return Fail(node, "<" + name + "> needs a key");
      // Only a missing attribute fails here. An empty one goes on, because a string may be empty.
      if (!valueAttribute) return Fail(node, "<" + name + "> needs a value");
      const VOQString key(path.empty() ? std::string(keyAttribute.value()) : path + "." + keyAttribute.value());
      const std::string text = valueAttribute.value();
      if (name == "boolean") {
        // The words must match exactly, so "True" is refused.
        if (text != "true" && text != "false" && text != "1" && text != "0")
          return Fail(node, "the boolean \"" + text + "\" is none of true, false, 1, 0");
        standard.SetBoolean(key, text == "true" || text == "1");
      } else if (name == "integer") {
        int value = 0;
        if (!ParseInteger(text, value)) return Fail(node, "\"" + text + "\" is no integer");
        standard.SetInteger(key, value);
      } else if (name == "double") {
        double value = 0.0;
        if (!VOQParseDoubleC(text, &value)) return Fail(node, "\"" + text + "\" is no number");
        standard.SetDouble(key, value);
      } else if (name == "string") {
        standard.SetString(key, VOQUnicodeString(text));
      } else if (name == "color") {
        std::istringstream in(text);
        std::string part[4];
        in >> part[0] >> part[1] >> part[2] >> part[3];
        int rgb[3] = {0, 0, 0};
        // The fourth part exists only to catch extra words: "10 20 30 40" fails here, and "10 20
        // 300" fails in the loop on its last component.
        bool ok = part[3].empty();
        for (int k = 0; k < 3 && ok; ++k) ok = ParseInteger(part[k], rgb[k]) && IsComponent(rgb[k]);
        if (!ok) return Fail(node, "the colour \"" + text + "\" is not three integers from 0 to 255");
        standard.SetColor(key, rgb[0], rgb[1], rgb[2]);
      } else {
        return Fail(node, "unknown element <" + name + ">");
      }
    }
    return true;
  }

  bool Fail(const pugi::xml_node& node, const std::string& what) {
    // Records the message as source, line and reason. The result is always false, so callers can
    // return it directly.
    VOQError::VOQSetLastError(source_ + ":" + std::to_string(Line(node.offset_debug())) + ": " + what);
    return false;
  }

  // The line of a character offset of the file.
  int Line(std::ptrdiff_t offset) const {
    if (offset < 0 || text_.empty()) return 0;
    const auto end = text_.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text_.size()));
    return 1 + static_cast<int>(std::count(text_.begin(), end, '\n'));
  }


 private:
  std::string source_;
  std::string text_;
};

}  // namespace

// On success the caller owns the one reference to the standard; on failure the pointer is null and
// the last error holds the reason.
HRESULT VOQDftStandard::Load(const std::string& path, VOQDftStandard*& standard) {
  standard = nullptr;
  // Binary mode keeps the bytes as they are on disk, so that parser offsets and line counts refer
  // to the same text.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) {
    VOQError::VOQSetLastError("cannot read the drafting standard \"" + path + "\"");
    return E_INVALIDARG;
  }
  Reader reader(path, bytes.str());
  pugi::xml_document document;
  // Parses the reader's own copy of the text, the one Line counts in.
  const pugi::xml_parse_result parsed = document.load_buffer(reader.Text().data(), reader.Text().size());
  if (!parsed) {
    VOQError::VOQSetLastError(path + ":" + std::to_string(reader.Line(parsed.offset)) +
                              ": not a drafting standard: " + parsed.description());
    return E_INVALIDARG;
  }
  const pugi::xml_node root = document.document_element();
  if (std::string(root.name()) != "standard") {
    VOQError::VOQSetLastError("\"" + path + "\" holds no <standard> element");
    return E_INVALIDARG;
  }
  VOQDftStandard_var made;
  // A missing name attribute gives an empty name and is no error. The holder releases the standard
  // if Read fails.
  made.Attach(Create(VOQString(root.attribute("name").value())));
  if (!made) return E_OUTOFMEMORY;
  if (!reader.Read(*made, root, "")) return E_INVALIDARG;
  // Passes the reference to the caller; without Detach the holder would release the standard on
  // return.
  standard = made.Detach();
  return S_OK;
}
