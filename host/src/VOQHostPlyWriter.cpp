/*
 * Writes header, vertices and triangles, in that order, through one VOQHostAtomicFile that is
 * committed last. The mesh and the comment words are checked before that file is opened, so bad
 * input fails without touching the target. Vertices go out straight from memory where their layout
 * already is the file's; triangles are packed into a reused block, because each needs a count byte
 * in front.
 */
#include "VOQHostPlyWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <cstdint>
#include <type_traits>

#include "VOQHostAtomicFile.h"
#include "VOQHostError.h"

namespace {

void CheckCommentWord(const std::string& path, const char* what, const std::string& value) {
  if (value.empty()) throw VOQHostError("cannot write \"" + path + "\": the mesh needs a " + what);
  // Unsigned, so that UTF-8 bytes from 0x80 up pass instead of counting as negative. A line feed
  // let through would end the comment and start a header line of its own.
  for (unsigned char c : value)
    if (c < 0x20 || c == 0x7F)
      throw VOQHostError("cannot write \"" + path + "\": the " + what + " \"" + value +
                         "\" holds a control character");
}

// Stores `value` in little-endian byte order, independent of the machine's order.
template <class T>
char* PutLittleEndian(char* out, T value) {
  using U = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
  const U bits = std::bit_cast<U>(value);
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &bits, sizeof bits);
    return out + sizeof bits;
  }
  // Lowest byte first: 513 goes out as 01 02 00 00.
  for (std::size_t i = 0; i < sizeof(T); ++i) *out++ = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

// Records packed per block: large writes, each started on its way to the disk as it is
// written (VOQHostAtomicFile).
constexpr std::size_t kBlockBytes = std::size_t{4} << 20;
constexpr std::size_t kVertexBytes = 24;
constexpr std::size_t kTriangleBytes = 13;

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
    // A lookup by key ends the key at a space: key "run id" with value "7" would also answer to
    // "run", with the value "id 7".
    if (key.find(' ') != std::string::npos) throw VOQHostError("cannot write \"" + path + "\": a comment key holds a space");
    CheckCommentWord(path, "comment", value);
    more += "comment " + key + " " + value + "\n";
  }

  VOQHostAtomicFile file(path);
  file.Write("ply\nformat binary_little_endian 1.0\ncomment crs " + crsIdentifier + "\ncomment unit " + unit + "\n" +
             more + "element vertex " + std::to_string(mesh.vertices.size()) +
             "\nproperty double x\nproperty double y\nproperty double z\nelement face " +
             std::to_string(mesh.triangles.size()) + "\nproperty list uchar int vertex_indices\nend_header\n");

  const std::size_t vertices = mesh.vertices.size();
  if constexpr (std::endian::native == std::endian::little && sizeof(std::array<double, 3>) == kVertexBytes) {
    // x y z doubles, contiguous: the file's own layout.
    const char* bytes = reinterpret_cast<const char*>(mesh.vertices.data());
    // A block may end inside a vertex, as 4194304 is no multiple of 24; the bytes still join up,
    // since the blocks follow each other without a gap.
    for (std::size_t done = 0; done < vertices * kVertexBytes; done += kBlockBytes)
      file.Write(bytes + done, std::min(kBlockBytes, vertices * kVertexBytes - done));
  } else {
    // Rounded down to whole vertices: 174762 of them, 4194288 bytes.
    std::vector<char> block(kBlockBytes / kVertexBytes * kVertexBytes);
    for (std::size_t first = 0; first < vertices; first += block.size() / kVertexBytes) {
      const std::size_t end = std::min(vertices, first + block.size() / kVertexBytes);
      char* out = block.data();
      for (std::size_t v = first; v < end; ++v)
        for (double c : mesh.vertices[v]) out = PutLittleEndian(out, c);
      file.Write(block.data(), static_cast<std::size_t>(out - block.data()));
    }
  }
  const std::size_t triangles = mesh.triangles.size();
  // Room for at most 322638 triangles, fewer for a small mesh. With no triangle the block is empty
  // and the loop's step would be 0, but the loop is then not entered.
  std::vector<char> block(std::min(triangles, kBlockBytes / kTriangleBytes) * kTriangleBytes);
  for (std::size_t first = 0; first < triangles; first += block.size() / kTriangleBytes) {
    const std::size_t end = std::min(triangles, first + block.size() / kTriangleBytes);
    char* out = block.data();
    for (std::size_t t = first; t < end; ++t) {
      *out++ = 3;
      for (int corner : mesh.triangles[t]) out = PutLittleEndian(out, static_cast<std::int32_t>(corner));
    }
    file.Write(block.data(), static_cast<std::size_t>(out - block.data()));
  }
  file.Commit();
}
