/*
 * Parses a shader XML file with pugixml into a program name, a mode and a parameter list in file
 * order. Read checks each rule as it meets it and leaves through Refuse at the first breach, with
 * the reason stored as the last error. What it parses gathers in local variables and moves to the
 * members after the last check.
 */
#include "VOQShaderDescription.h"

#include <pugixml.hpp>
#include <set>

#include "VOQError.h"
#include "VOQSystemServices.h"

namespace {

// Returns E_FAIL itself, so that a check can record its reason and leave Read in a single return
// statement.
HRESULT Refuse(const std::string& path, const std::string& reason) {
  VOQError::VOQSetLastError("shader file " + path + ": " + reason);
  return E_FAIL;
}

}  // namespace

HRESULT VOQShaderDescription::Read(const std::string& path) {
  pugi::xml_document document;
  // Counted before the load, so a file that cannot be opened counts as well.
  VOQSystemAudit::CountFileRead();
  const pugi::xml_parse_result parsed = document.load_file(path.c_str());
  if (!parsed) return Refuse(path, std::string("not readable XML (") + parsed.description() + ")");
  const pugi::xml_node shader = document.child("shader");
  if (!shader) return Refuse(path, "no <shader> element");
  // A missing attribute reads as an empty string, so a file without a program ends as unknown
  // program "".
  const std::string program = shader.attribute("program").as_string();
  if (program != "drape") return Refuse(path, "unknown program \"" + program + "\"");
  const std::string mode = shader.attribute("mode").as_string();
  if (mode != "samplers" && mode != "array") return Refuse(path, "mode \"" + mode + "\" is neither samplers nor array");
  std::vector<Parameter> parameters;
  std::set<std::string> names;
  std::set<int> samplers;
  int textures = 0;
  for (const pugi::xml_node node : shader.children("parameter")) {
    Parameter p;
    p.name = node.attribute("name").as_string();
    const std::string kind = node.attribute("kind").as_string();
    if (p.name.empty()) return Refuse(path, "a parameter without name");
    if (!names.insert(p.name).second) return Refuse(path, "parameter \"" + p.name + "\" declared twice");
    if (kind == "float") {
      p.kind = Kind::Float;
    } else if (kind == "color") {
      p.kind = Kind::Color;
    } else if (kind == "texture") {
      p.kind = Kind::Texture;
      ++textures;
      if (mode == "samplers") {
        // A missing or non-numeric sampler reads as 0, which the range check below refuses. In
        // array mode the attribute is not looked at and p.sampler stays 0.
        p.sampler = node.attribute("sampler").as_int(0);
        if (p.sampler < 1 || p.sampler > kMaxSamplers)
          return Refuse(path, "texture \"" + p.name + "\" needs a sampler from 1 to 32");
        if (!samplers.insert(p.sampler).second)
          return Refuse(path, "sampler " + std::to_string(p.sampler) + " given twice");
      }
    } else {
      return Refuse(path, "parameter \"" + p.name + "\" of unknown kind \"" + kind + "\"");
    }
    parameters.push_back(std::move(p));
  }
  // Has to wait for the end of the loop, when the count is final; no texture at all is refused
  // here too.
  if (mode == "array" && textures != 1) return Refuse(path, "the array mode takes exactly one texture parameter");
  // From here nothing can refuse the file any more, so the members change together.
  program_ = program;
  mode_ = mode == "array" ? Mode::Array : Mode::Samplers;
  parameters_ = std::move(parameters);
  return S_OK;
}
