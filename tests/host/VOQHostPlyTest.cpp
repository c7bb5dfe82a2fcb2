// The terrain mesh file: binary little-endian PLY with its CRS and unit in comments, read
// back bit for bit; broken files are refused with a reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "VOQHostError.h"
#include "VOQHostPlyReader.h"
#include "VOQHostPlyWriter.h"
#include "VOQHostTempFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Two triangles over a UTM square; coordinates with every digit significant, a negative
// zero and a subnormal, so that any rounding or byte swap shows.
VOQHostMesh SmallMesh() {
  VOQHostMesh m;
  // The first coordinate is exactly 1.0 because the byte order test looks for its known bit
  // pattern at the start of the data.
  m.vertices = {{1.0, 5000000123.456789, 412345.678901234},
                {500010000.0000001, -0.0, std::numeric_limits<double>::denorm_min()},
                {500010000.0, 5000010000.0, -12.5},
                {-1e300, 3.0, 1.0 / 3.0}};
  // Two faces sharing the edge from 0 to 2. The tests that damage the mesh or the file count on 4
  // vertices and 2 faces.
  m.triangles = {{0, 1, 2}, {0, 2, 3}};
  return m;
}

class HostPlyTest : public VOQHostTempFolder {
 protected:
  // The bytes of a valid file of SmallMesh, for the tests that damage it.
  std::string ValidFile() {
    const std::string path = PathOf("valid.ply");
    VOQHostPlyWriter::Write(path, SmallMesh(), "EPSG:32632");
    return ReadFile(path);
  }
  // Offset of the first data byte, just past the header's last line. Offsets into the records are
  // added to it; the bytes must hold an end_header line.
  static std::size_t DataStart(const std::string& bytes) {
    return bytes.find("end_header\n") + std::strlen("end_header\n");
  }
  // Writes `bytes` to a file, reads it and returns the reader's message, after checking that the
  // message names the file. A file that reads well gives a text that matches none of the expected
  // messages, so the caller's check fails and shows it.
  std::string ReadError(const std::string& bytes) {
    const std::string path = PathOf("damaged.ply");
    WriteFile(path, bytes);
    try {
      VOQHostPlyReader::Read(path);
    } catch (const VOQHostError& e) {
      EXPECT_THAT(e.what(), HasSubstr(path)) << "the error names the file";
      return e.what();
    }
    return "(read without error)";
  }
};

TEST_F(HostPlyTest, RoundTripKeepsCoordinatesBitForBitAndTheCrsComment) {
  const std::string path = PathOf("terrain.ply");
  const VOQHostMesh mesh = SmallMesh();
  VOQHostPlyWriter::Write(path, mesh, "EPSG:32632");

  const VOQHostPlyContent back = VOQHostPlyReader::Read(path);
  ASSERT_EQ(back.mesh.vertices.size(), mesh.vertices.size());
  // The bytes are compared because == takes -0.0 and 0.0 as equal and would let a lost sign
  // through.
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(std::memcmp(&back.mesh.vertices[v][k], &mesh.vertices[v][k], sizeof(double)), 0)
          << "vertex " << v << " coordinate " << k;
  EXPECT_EQ(back.mesh.triangles, mesh.triangles);
  EXPECT_THAT(back.comments, ElementsAre("crs EPSG:32632", "unit millimetre"));
  EXPECT_EQ(back.CommentValue("crs"), "EPSG:32632");
  EXPECT_EQ(back.CommentValue("unit"), "millimetre");
  EXPECT_EQ(back.CommentValue("cr"), "") << "a key matches a whole word only";
  EXPECT_THAT(Names(), ElementsAre("terrain.ply")) << "no temporary file is left";
}

// Other PLY readers depend on this exact header and on little-endian data.
TEST_F(HostPlyTest, HeaderAndByteOrderAreThoseOfStandardBinaryPly) {
  const std::string bytes = ValidFile();
  EXPECT_EQ(bytes.substr(0, DataStart(bytes)),
            "ply\nformat binary_little_endian 1.0\ncomment crs EPSG:32632\ncomment unit millimetre\n"
            "element vertex 4\nproperty double x\nproperty double y\nproperty double z\n"
            "element face 2\nproperty list uchar int vertex_indices\nend_header\n");
  const std::string data = bytes.substr(DataStart(bytes));
  // A vertex is three doubles, 24 bytes; a face is one count byte and three 4-byte indices, 13
  // bytes. Together 96 + 26 = 122 bytes, the size the damaged files below depart from by one.
  ASSERT_EQ(data.size(), 4u * 24 + 2u * 13);
  EXPECT_EQ(data.substr(0, 8), std::string("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8)) << "1.0, least byte first";
  // The offset skips the 96 bytes of vertices and the first face. The length is passed with the
  // literal since the text would otherwise end at its first zero byte.
  EXPECT_EQ(data.substr(96 + 13, 13), std::string("\x03\x00\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00", 13))
      << "second face: count 3, then 0 2 3 as 32-bit little-endian";
}

// A mesh larger than the writer's blocks (several MiB of vertices and of faces, ending in a
// part block): every record in place, byte for byte, across the block boundaries.
TEST_F(HostPlyTest, MeshesOfSeveralBlocksAreWrittenRecordAfterRecord) {
  VOQHostMesh mesh;
  const int side = 520;  // 270,400 vertices (6.5 MB), 538,722 faces (7 MB)
  for (int j = 0; j < side; ++j)
    for (int i = 0; i < side; ++i) mesh.vertices.push_back({i * 1000.25, j * -999.5 - 1e9, (i ^ j) / 7.0});
  for (int j = 0; j + 1 < side; ++j)
    for (int i = 0; i + 1 < side; ++i) {
      // `a` is a corner of a grid cell, and both triangles share the diagonal from a to a + side +
      // 1. With 519 cells each way that gives 2 * 519 * 519 = 538,722 faces.
      const int a = j * side + i;
      mesh.triangles.push_back({a, a + 1, a + side + 1});
      mesh.triangles.push_back({a, a + side + 1, a + side});
    }
  const std::string path = PathOf("large.ply");
  VOQHostPlyWriter::Write(path, mesh, "EPSG:32632");
  const std::string bytes = ReadFile(path);
  std::string expected;
  // Appends the low `size` bytes of `bits`, least byte first. Shifting rather than copying memory
  // keeps the expected bytes the same whatever the byte order of the machine running the test.
  const auto put = [&](std::uint64_t bits, int size) {
    for (int k = 0; k < size; ++k) expected += static_cast<char>((bits >> (8 * k)) & 0xFF);
  };
  for (const auto& v : mesh.vertices)
    for (double c : v) put(std::bit_cast<std::uint64_t>(c), 8);
  for (const auto& t : mesh.triangles) {
    put(3, 1);
    for (int corner : t) put(static_cast<std::uint32_t>(corner), 4);
  }
  ASSERT_EQ(bytes.size() - DataStart(bytes), expected.size());
  // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of some 13 MB.
  EXPECT_TRUE(bytes.compare(DataStart(bytes), std::string::npos, expected) == 0);
  EXPECT_THAT(Names(), ElementsAre("large.ply"));
}

TEST_F(HostPlyTest, EmptyMeshAndOtherUnitRoundTrip) {
  const std::string path = PathOf("empty.ply");
  // The fourth argument replaces the unit, which is millimetre in the files written without it.
  VOQHostPlyWriter::Write(path, VOQHostMesh{}, "EPSG:2056", "metre");
  const VOQHostPlyContent back = VOQHostPlyReader::Read(path);
  EXPECT_THAT(back.mesh.vertices, IsEmpty());
  EXPECT_THAT(back.mesh.triangles, IsEmpty());
  EXPECT_EQ(back.CommentValue("crs"), "EPSG:2056");
  EXPECT_EQ(back.CommentValue("unit"), "metre");
}

TEST_F(HostPlyTest, RefusedMeshesLeaveTheOldFileAndNoTemporaryFile) {
  VOQHostMesh badIndex = SmallMesh();
  // The valid indices are 0 to 3, so 4 is the first one past the end.
  badIndex.triangles[1][2] = 4;
  VOQHostMesh negativeIndex = SmallMesh();
  negativeIndex.triangles[0][0] = -1;
  VOQHostMesh notFinite = SmallMesh();
  notFinite.vertices[2][1] = std::nan("");
  // Each case breaks one thing only, so the message can be tied to it. The CRS with a line break
  // would otherwise put an element line of its own into the header.
  const struct {
    const char* why;
    VOQHostMesh mesh;
    std::string crs;
    std::string unit;
    const char* message;
  } cases[] = {
      {"index past the last vertex", badIndex, "EPSG:32632", "millimetre", "triangle 1 refers to vertex 4"},
      {"negative index", negativeIndex, "EPSG:32632", "millimetre", "triangle 0 refers to vertex -1"},
      {"NaN coordinate", notFinite, "EPSG:32632", "millimetre", "vertex 2"},
      {"no CRS", SmallMesh(), "", "millimetre", "needs a CRS identifier"},
      {"a CRS that would end the comment line", SmallMesh(), "EPSG:32632\nelement x 1", "millimetre",
       "control character"},
      {"no unit", SmallMesh(), "EPSG:32632", "", "needs a unit"},
  };
  const std::string path = PathOf("terrain.ply");
  for (const auto& c : cases) {
    // The earlier content is put back for each case, so every refusal is checked against a file
    // that must survive it unchanged.
    WriteFile(path, "previous result");
    try {
      VOQHostPlyWriter::Write(path, c.mesh, c.crs, c.unit);
      ADD_FAILURE() << c.why << ": written";
    } catch (const VOQHostError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.why;
      EXPECT_THAT(e.what(), HasSubstr(path)) << c.why;
    }
    EXPECT_EQ(ReadFile(path), "previous result") << c.why;
    EXPECT_THAT(Names(), ElementsAre("terrain.ply")) << c.why;
  }
  // The folder does not exist, so here the failure comes from the file system and not from the
  // mesh.
  EXPECT_THROW(VOQHostPlyWriter::Write(PathOf("missing/terrain.ply"), SmallMesh(), "EPSG:32632"), VOQHostError);
}

TEST_F(HostPlyTest, DamagedOrForeignFilesAreRefusedWithTheReason) {
  const std::string valid = ValidFile();
  const std::size_t data = DataStart(valid);
  // A copy of the valid file with the first occurrence of `from` exchanged. `from` must occur in
  // it: otherwise find gives npos and replace throws std::out_of_range.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = valid;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  std::string outOfRange = valid;
  // The second face begins at 96 + 13 = 109. Its count byte is at +0 and its corners at +1, +5 and
  // +9, so this changes the low byte of the last corner from 3 to 4.
  outOfRange[data + 96 + 13 + 9] = 4;  // last corner of the second face: vertex 4 of 4
  std::string quad = valid;
  // The count byte of the first face, raised from 3 to 4.
  quad[data + 96] = 4;
  // The sizes in the messages follow from the 122 data bytes: one cut off leaves 121, one added
  // makes 123. Cutting at data - 11 removes the 11 bytes of the end_header line along with all
  // data.
  const struct {
    const char* why;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"not PLY", "solid cube\nfacet normal 0 0 1\n", "not a PLY file"},
      {"ASCII PLY", replaced("binary_little_endian", "ascii"), "only binary_little_endian"},
      {"big-endian PLY", replaced("binary_little_endian", "binary_big_endian"), "only binary_little_endian"},
      {"truncated data", valid.substr(0, valid.size() - 1), "holds 121 bytes"},
      {"trailing bytes", valid + "x", "holds 123 bytes"},
      {"count larger than the data", replaced("element vertex 4", "element vertex 400000000"), "400000000 vertices"},
      {"no end of header", valid.substr(0, data - 11), "no end_header"},
      {"index out of range", outOfRange, "triangle 1 refers to vertex 4"},
      {"a quadrilateral", quad, "face 0 has 4 corners"},
      {"an extra vertex property", replaced("property double z\n", "property double z\nproperty uchar red\n"),
       "is not read"},
      {"an unknown element", replaced("element face", "element edge"), "element \"edge\""},
      {"faces before vertices", "ply\nformat binary_little_endian 1.0\nelement face 0\n"
                                "property list uchar int vertex_indices\nend_header\n",
       "element \"face\""},
      {"no format line", replaced("format binary_little_endian 1.0\n", ""), "no format line"},
  };
  for (const auto& c : cases) EXPECT_THAT(ReadError(c.bytes), HasSubstr(c.message)) << c.why;

  // The message for a missing file has to carry the system's reason as well as the name.
  try {
    VOQHostPlyReader::Read(PathOf("absent.ply"));
    ADD_FAILURE() << "a missing file was read";
  } catch (const VOQHostError& e) {
    EXPECT_THAT(e.what(), HasSubstr("absent.ply"));
    EXPECT_THAT(e.what(), HasSubstr("No such file"));
  }
}

// The subset also covers what other tools write: float coordinates, unsigned indices,
// "vertex_index", CRLF header lines and obj_info lines.
TEST_F(HostPlyTest, ReadsFloatCoordinatesAndUnsignedIndicesOfOtherTools) {
  std::string bytes =
      "ply\r\nformat binary_little_endian 1.0\r\nobj_info made elsewhere\r\nelement vertex 3\r\n"
      "property float x\r\nproperty float y\r\nproperty float z\r\nelement face 1\r\n"
      "property list uint8 uint vertex_index\r\ncomment crs EPSG:4326\r\nend_header\n";
  const float xyz[9] = {0.5f, 1.0f, 2.0f, 3.0f, 4.0f, -5.0f, 6.25f, 7.0f, 8.0f};
  // Each float is written as its 32 bits, least byte first, to match the format line of the
  // header.
  for (float f : xyz) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
  }
  // One face: count 3, then the corners 2, 0, 1, whose order the reader must keep.
  bytes += std::string("\x03\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00", 13);
  const std::string path = PathOf("other.ply");
  WriteFile(path, bytes);
  const VOQHostPlyContent c = VOQHostPlyReader::Read(path);
  ASSERT_EQ(c.mesh.vertices.size(), 3u);
  // These values have exact float representations, so widening them to double loses nothing and an
  // exact comparison holds.
  EXPECT_EQ(c.mesh.vertices[1], (std::array<double, 3>{3.0, 4.0, -5.0}));
  EXPECT_EQ(c.mesh.vertices[2][0], 6.25);
  EXPECT_EQ(c.mesh.triangles, (std::vector<std::array<int, 3>>{{2, 0, 1}}));
  EXPECT_EQ(c.CommentValue("crs"), "EPSG:4326");
}

}  // namespace
