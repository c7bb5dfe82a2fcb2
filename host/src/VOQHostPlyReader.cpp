/*
 * Turns a small subset of binary PLY into a mesh, in two phases. The header is read line by line
 * into a few counts and flags, and a line outside the subset is refused at once. The data size
 * that follows from the counts is then compared with what the file holds, and only an exact match
 * lets the data be read into one buffer. A single pointer walks that buffer, vertices first, then
 * faces, without bounds checks of its own, so the size comparison has to stay ahead of it.
 */
#include "VOQHostPlyReader.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "VOQHostError.h"

namespace {

// A header longer than this is not one of ours; refusing it keeps a binary file that is not
// PLY from being read whole as header lines.
constexpr std::size_t kMaxHeaderBytes = 1 << 16;

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw VOQHostError("cannot read the mesh \"" + path + "\": " + what);
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Parses a non-negative element count; -1 when the text is not one.
long long ParseCount(const std::string& text) {
  // At most twelve digits keep n, and the byte counts computed from it later, far from overflow:
  // 999999999999 x 24 is about 2.4e13.
  if (text.empty() || text.size() > 12) return -1;
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    n = 10 * n + (c - '0');
  }
  return n;
}

template <class U>
U GetLittleEndian(const unsigned char* in) {
  U bits = 0;
  // Byte i lands at bit 8 * i, whatever the machine's order: 01 02 00 00 gives 1 + 2 x 256 = 513.
  for (std::size_t i = 0; i < sizeof(U); ++i) bits |= static_cast<U>(in[i]) << (8 * i);
  return bits;
}

double GetCoordinate(const unsigned char* in, bool isDouble) {
  if (isDouble) return std::bit_cast<double>(GetLittleEndian<std::uint64_t>(in));
  return std::bit_cast<float>(GetLittleEndian<std::uint32_t>(in));
}

}  // namespace

VOQHostPlyContent VOQHostPlyReader::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, std::strerror(errno));

  VOQHostPlyContent content;
  std::string line;
  std::size_t headerBytes = 0;
  // Puts the next header line into the shared `line`; false at the end of the file. The 1 added
  // stands for the line feed that getline removes. A trailing carriage return goes too, so that
  // headers with CR LF line ends compare equal to the same words.
  auto nextLine = [&]() -> bool {
    if (!std::getline(in, line)) return false;
    headerBytes += line.size() + 1;
    if (headerBytes > kMaxHeaderBytes) Fail(path, "the header does not end within 64 KiB");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  if (!nextLine() || line != "ply") Fail(path, "not a PLY file (it does not start with \"ply\")");

  enum class Element { None, Vertex, Face };
  Element current = Element::None;
  long long vertexCount = -1, faceCount = -1;
  std::vector<std::string> vertexProperties;
  bool coordinatesAreDouble = true;
  bool sawFormat = false, sawFaceList = false, indicesAreSigned = true;
  for (;;) {
    if (!nextLine()) Fail(path, "the header has no end_header line");
    if (line == "end_header") break;
    const std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    if (w[0] == "comment") {
      // Seven letters and one space make 8. A bare "comment" has size 7, below start, where substr
      // would throw, so it is kept as an empty string.
      const std::size_t start = line.find("comment") + 8;
      content.comments.push_back(start <= line.size() ? line.substr(start) : std::string());
    } else if (w[0] == "obj_info") {
      continue;
    } else if (w[0] == "format") {
      if (w.size() != 3 || w[1] != "binary_little_endian" || w[2] != "1.0")
        Fail(path, "format \"" + line.substr(7) + "\" is not read; only binary_little_endian 1.0 is");
      sawFormat = true;
    } else if (w[0] == "element" && w.size() == 3) {
      const long long n = ParseCount(w[2]);
      if (n < 0) Fail(path, "element " + w[1] + " has a bad count \"" + w[2] + "\"");
      // A count of -1 means not seen yet, so the vertex element is accepted once and only ahead of
      // the faces, the order in which the data are read.
      if (w[1] == "vertex" && vertexCount < 0 && faceCount < 0) {
        current = Element::Vertex;
        vertexCount = n;
      } else if (w[1] == "face" && vertexCount >= 0 && faceCount < 0) {
        current = Element::Face;
        faceCount = n;
      } else {
        Fail(path, "element \"" + w[1] + "\" is not read here (only vertex, then face)");
      }
    } else if (w[0] == "property" && current == Element::Vertex && w.size() == 3) {
      const bool isDouble = w[1] == "double" || w[1] == "float64";
      if (!isDouble && w[1] != "float" && w[1] != "float32")
        Fail(path, "vertex property " + w[2] + " of type " + w[1] + " is not read (only float or double)");
      // The first property settles the type for the others, since one stride serves the whole
      // vertex block.
      if (!vertexProperties.empty() && isDouble != coordinatesAreDouble)
        Fail(path, "vertex coordinates mix float and double");
      coordinatesAreDouble = isDouble;
      vertexProperties.push_back(w[2]);
    } else if (w[0] == "property" && current == Element::Face && w.size() == 5 && w[1] == "list" && !sawFaceList) {
      if (w[2] != "uchar" && w[2] != "uint8")
        Fail(path, "face lists counted by " + w[2] + " are not read (only uchar)");
      if (w[3] == "int" || w[3] == "int32")
        indicesAreSigned = true;
      else if (w[3] == "uint" || w[3] == "uint32")
        indicesAreSigned = false;
      else
        Fail(path, "face indices of type " + w[3] + " are not read (only int or uint)");
      if (w[4] != "vertex_indices" && w[4] != "vertex_index")
        Fail(path, "face property \"" + w[4] + "\" is not read");
      sawFaceList = true;
    } else {
      Fail(path, "header line \"" + line + "\" is not read here");
    }
  }
  if (!sawFormat) Fail(path, "the header has no format line");
  if (vertexCount < 0 || faceCount < 0) Fail(path, "the file needs a vertex and a face element");
  // The data loop takes coordinates by position, so another order such as y, x, z would swap axes
  // unnoticed.
  if (vertexProperties != std::vector<std::string>{"x", "y", "z"})
    Fail(path, "vertex properties must be exactly x, y, z");
  if (!sawFaceList) Fail(path, "the face element has no vertex_indices list");
  if (vertexCount > std::numeric_limits<int>::max()) Fail(path, "more vertices than 0-based int indices hold");

  // Three coordinates of 8 or 4 bytes; a face takes 1 count byte and 3 x 4 index bytes, 13 in all.
  // Four double vertices and two triangles make 96 + 26 = 122 bytes.
  const std::size_t vertexBytes = coordinatesAreDouble ? 24 : 12;
  const std::uintmax_t expected = static_cast<std::uintmax_t>(vertexCount) * vertexBytes +
                                  static_cast<std::uintmax_t>(faceCount) * 13;
  const std::streampos dataStart = in.tellg();
  in.seekg(0, std::ios::end);
  const std::uintmax_t available = static_cast<std::uintmax_t>(in.tellg() - dataStart);
  if (available != expected)
    Fail(path, "the header announces " + std::to_string(vertexCount) + " vertices and " +
                   std::to_string(faceCount) + " triangles (" + std::to_string(expected) +
                   " bytes of data when every face is a triangle), but the file holds " + std::to_string(available) + " bytes after it");
  in.seekg(dataStart);
  std::vector<unsigned char> data(static_cast<std::size_t>(expected));
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
    Fail(path, "reading the data failed");

  const unsigned char* p = data.data();
  const std::size_t step = coordinatesAreDouble ? 8 : 4;
  content.mesh.vertices.resize(static_cast<std::size_t>(vertexCount));
  for (auto& v : content.mesh.vertices)
    for (double& c : v) {
      c = GetCoordinate(p, coordinatesAreDouble);
      p += step;
    }
  content.mesh.triangles.resize(static_cast<std::size_t>(faceCount));
  for (std::size_t t = 0; t < content.mesh.triangles.size(); ++t) {
    // The total size cannot vouch for this: a face of 4 corners and one of 2 take 17 + 9 = 26
    // bytes, as two triangles do.
    if (*p != 3)
      Fail(path, "face " + std::to_string(t) + " has " + std::to_string(*p) + " corners; only triangles are read");
    ++p;
    for (int& corner : content.mesh.triangles[t]) {
      const std::uint32_t bits = GetLittleEndian<std::uint32_t>(p);
      p += 4;
      // The bytes FF FF FF FF become -1 when signed and 4294967295 when unsigned. Both fail the
      // next test, because vertexCount is at most 2147483647, which also makes the cast to int
      // below exact.
      const long long index = indicesAreSigned ? static_cast<long long>(static_cast<std::int32_t>(bits)) : bits;
      if (index < 0 || index >= vertexCount)
        Fail(path, "triangle " + std::to_string(t) + " refers to vertex " + std::to_string(index) +
                       ", but the mesh has " + std::to_string(vertexCount) + " vertices");
      corner = static_cast<int>(index);
    }
  }
  return content;
}
