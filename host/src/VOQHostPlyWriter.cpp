#include "VOQHostPlyWriter.h"

#include <bit>
#include <cstdint>
#include <type_traits>

#include "VOQHostAtomicFile.h"
#include "VOQHostError.h"

namespace {

void CheckCommentWord(const std::string& path, const char* what, const std::string& value) {
  if (value.empty()) throw VOQHostError("cannot write \"" + path + "\": the mesh needs a " + what);
  for (unsigned char c : value)
    if (c < 0x20 || c == 0x7F)
      throw VOQHostError("cannot write \"" + path + "\": the " + what + " \"" + value +
                         "\" holds a control character");
}

// Appends `value` in little-endian byte order, independent of the machine's order.
template <class T>
char* PutLittleEndian(char* out, T value) {
  using U = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
  const U bits = std::bit_cast<U>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) *out++ = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace

void VOQHostPlyWriter::Write(const std::string& path, const VOQHostMesh& mesh, const std::string& crsIdentifier,
                             const std::string& unit, const Comments& comments) {
  if (const std::string fault = mesh.Validate(); !fault.empty())
    throw VOQHostError("cannot write \"" + path + "\": " + fault);
  CheckCommentWord(path, "CRS identifier", crsIdentifier);
  CheckCommentWord(path, "unit", unit);
  std::string more;
  for (const auto& [key, value] : comments) {
    CheckCommentWord(path, "comment key", key);
    if (key.find(' ') != std::string::npos) throw VOQHostError("cannot write \"" + path + "\": a comment key holds a space");
    CheckCommentWord(path, "comment", value);
    more += "comment " + key + " " + value + "\n";
  }

  VOQHostAtomicFile file(path);
  file.Write("ply\nformat binary_little_endian 1.0\ncomment crs " + crsIdentifier + "\ncomment unit " + unit + "\n" +
             more + "element vertex " + std::to_string(mesh.vertices.size()) +
             "\nproperty double x\nproperty double y\nproperty double z\nelement face " +
             std::to_string(mesh.triangles.size()) + "\nproperty list uchar int vertex_indices\nend_header\n");

  char record[24];
  for (const auto& v : mesh.vertices) {
    char* out = record;
    for (double c : v) out = PutLittleEndian(out, c);
    file.Write(record, 24);
  }
  for (const auto& t : mesh.triangles) {
    char* out = record;
    *out++ = 3;
    for (int corner : t) out = PutLittleEndian(out, static_cast<std::int32_t>(corner));
    file.Write(record, 13);
  }
  file.Commit();
}
