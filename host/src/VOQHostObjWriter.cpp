/*
 * Builds the OBJ and the MTL each as one string and hands it to VOQHostAtomicFile in a single call
 * at the end, so a failed check throws before that file is written. Write subtracts the origin it
 * is given and does not call Origin itself. The two files are joined by kMaterial, which usemtl
 * and newmtl must both name.
 */
#include "VOQHostObjWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "VOQHostAtomicFile.h"
#include "VOQHostError.h"
#include "VOQHostReport.h"

namespace {

std::string CommentLines(const std::string& path, const VOQHostObjWriter::Comments& comments) {
  std::string text;
  for (const auto& [key, value] : comments) {
    // A break would end the "#" line, and the rest would be read as a statement: "a\nv 0 0 0"
    // would add a vertex.
    if ((key + value).find_first_of("\r\n") != std::string::npos)
      throw VOQHostError("cannot write " + path + ": a comment holds a line break");
    text += "# " + key + " " + value + "\n";
  }
  return text;
}

}  // namespace

// The minima start at infinity, so a mesh without vertices gives {0, 0}. floor rounds towards the
// south-west for negative values too: 1234567 mm gives 1234, and -500 mm gives -1, not 0.
std::array<double, 2> VOQHostObjWriter::Origin(const VOQHostMesh& mesh) {
  double x = std::numeric_limits<double>::infinity(), y = x;
  for (const auto& p : mesh.vertices) {
    x = std::min(x, p[0]);
    y = std::min(y, p[1]);
  }
  if (!std::isfinite(x) || !std::isfinite(y)) return {0.0, 0.0};
  return {std::floor(x / 1000.0), std::floor(y / 1000.0)};
}

void VOQHostObjWriter::Write(const std::string& path, const VOQHostMesh& mesh,
                             const std::vector<std::array<double, 2>>& uv, const std::array<double, 2>& origin,
                             const std::string& crs, const std::string& mtlName, const Comments& comments) {
  if (const std::string fault = mesh.Validate(); !fault.empty()) throw VOQHostError("cannot write " + path + ": " + fault);
  if (uv.size() != mesh.vertices.size())
    throw VOQHostError("cannot write " + path + ": the texture coordinates are not one pair per vertex");
  std::string text = "# a terrain draped with georeferenced images, written by voq-host drape\n";
  text += CommentLines(path, {{"crs", crs},
                              {"origin", VOQHostReport::FormatNumber(origin[0], 0) + " " +
                                             VOQHostReport::FormatNumber(origin[1], 0) +
                                             " (metres of the crs, subtracted from x and y; z is the altitude in metres)"}});
  text += CommentLines(path, comments);
  text += "mtllib " + mtlName + "\n";
  // Drops the sign of a negative value that rounds to zero, such as -0.0004 at 3 decimals. The two
  // strings match the 3 and 7 decimals used below; another precision needs its own.
  const auto number = [](double v, int decimals) {
    std::string s = VOQHostReport::FormatNumber(v, decimals);
    return s == "-0.000" || s == "-0.0000000" ? s.substr(1) : s;
  };
  // With origin 1234, an x of 1234567 mm is written as 0.567.
  for (const auto& p : mesh.vertices)
    text += "v " + number(p[0] / 1000.0 - origin[0], 3) + " " + number(p[1] / 1000.0 - origin[1], 3) + " " +
            number(p[2] / 1000.0, 3) + "\n";
  for (const auto& t : uv) {
    if (!std::isfinite(t[0]) || !std::isfinite(t[1]))
      throw VOQHostError("cannot write " + path + ": a texture coordinate is not a finite number");
    text += "vt " + number(t[0], 7) + " " + number(t[1], 7) + "\n";
  }
  text += std::string("usemtl ") + kMaterial + "\n";
  for (const auto& t : mesh.triangles) {
    text += "f";
    // The mesh counts vertices from 0 and OBJ from 1. One index serves both position and texture,
    // as uv has one pair per vertex: {0, 1, 2} becomes "f 1/1 2/2 3/3".
    for (int c : t) text += " " + std::to_string(c + 1) + "/" + std::to_string(c + 1);
    text += "\n";
  }
  VOQHostAtomicFile::WriteWhole(path, text);
}

void VOQHostObjWriter::WriteMtl(const std::string& path, const std::string& textureName, const Comments& comments) {
  std::string text = "# the material of a draped terrain, written by voq-host drape\n" + CommentLines(path, comments);
  // White Kd leaves the image's colours unchanged where a viewer multiplies the two.
  text += std::string("newmtl ") + kMaterial + "\nKd 1 1 1\nmap_Kd -clamp on " + textureName + "\n";
  VOQHostAtomicFile::WriteWhole(path, text);
}
