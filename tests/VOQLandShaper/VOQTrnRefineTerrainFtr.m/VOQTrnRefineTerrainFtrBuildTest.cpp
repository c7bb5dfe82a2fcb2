// The refine-terrain build: a terrain mesh densified with survey clouds, the marks, colours
// and symbols of the vertices that come from them, and the failures with their messages.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "VOQCldCellAttributes.h"
#include "VOQCldFtrMsgManager.h"
#include "VOQCldSurveyPntAttr.h"
#include "VOQMsgCatalog.h"
#include "VOQRefineTerrainFixture.h"
#include "VOQZEKAttribute.h"

namespace {

// Equality covers all four components, so a single comparison in a test also catches a wrong
// alpha. The fields are int, which lets the unsigned char values from GetPointColor widen into
// them.
struct Colour {
  int r, g, b, a;
  bool operator==(const Colour&) const = default;
};

// What a vertex of the result carries.
struct Vertex {
  VOQMathPoint p;
  // Kept apart from the colour because an uncoloured vertex and a fully zero colour would
  // otherwise look the same.
  bool coloured = false;
  Colour colour{0, 0, 0, 0};
  int symbol = 0;
  // Stays 0 when the polygon has no survey attribute, so "no attribute" and "not marked" read
  // alike in the tests.
  int mark = 0;
};

// Build leaves the feature in feature_ and its message in message_, so a test can examine the body
// and the text after the returned cell; a further Build replaces both.
class RefineTerrainBuild : public VOQRefineTerrainFixture {
 protected:
  void TearDown() override {
    // The base class compares the count of live objects, and a member is otherwise released only
    // when the fixture is destroyed, after that check. The reference must therefore go first.
    feature_ = nullptr;
    VOQRefineTerrainFixture::TearDown();
  }
  // Builds the feature: its result cell (null when it got none) and its message.
  VOQCldPolygon* Build(const VOQITrnRefineTerrain_var& refine) {
    feature_ = VOQISpecObject_var(refine);
    feature_->Update();
    // Read after success as well as failure, since a good build is expected to leave an empty
    // message.
    message_ = feature_->GetBuildMessage().ConvertToChar();
    // Null also covers a body with no polygon cell or with several, so tests that must tell "no
    // body" from "empty body" ask GetCldBody themselves.
    return ResultCell(feature_);
  }
  static std::vector<Vertex> Vertices(VOQCldPolygon* polygon) {
    std::vector<Vertex> out;
    // A polygon without the attribute gives a null pointer here, which the loop below tests before
    // it reads a mark.
    auto* marks = dynamic_cast<VOQCldSurveyPntAttr*>(polygon->GetAttribute(&VOQCldSurveyPntAttr::_UAID));
    // Points are numbered from 1, so point i ends up at out[i - 1].
    for (int i = 1; i <= polygon->GetNbPoints(0); ++i) {
      Vertex v;
      polygon->GetPoint(i, v.p);
      unsigned char r, g, b, a;
      // The four components are uninitialised until the call succeeds, hence they are copied only
      // when it answers S_OK.
      v.coloured = polygon->GetPointColor(i, r, g, b, a) == S_OK;
      if (v.coloured) v.colour = {r, g, b, a};
      polygon->GetPointSymbol(i, v.symbol);
      if (marks) marks->GetAttribute(i, v.mark);
      out.push_back(v);
    }
    return out;
  }
  // The vertex of the result at p (exactly, as single-precision coordinates hold it).
  static const Vertex* At(const std::vector<Vertex>& vertices, const VOQMathPoint& p) {
    // The result points into the caller's vector, which must outlive it. That is why the tests
    // keep Vertices() in a local before they read through the pointer.
    for (const Vertex& v : vertices)
      if (v.p.GetX() == static_cast<float>(p.GetX()) && v.p.GetY() == static_cast<float>(p.GetY()) &&
          v.p.GetZ() == static_cast<float>(p.GetZ()))
        return &v;
    return nullptr;
  }
  // The refine feature over the 100 mm square, with the clouds added in order.
  VOQITrnRefineTerrain_var Over(const VOQISpecObject_var& mesh, std::initializer_list<VOQISpecObject_var> clouds) {
    VOQITrnRefineTerrain_var refine = Refine();
    refine->SetMesh(mesh);
    // The order of the list sets the one-based index that SetCloudColor and SetCloudSymbol take
    // later. EXPECT is used because ASSERT cannot return from a function that yields a value.
    for (const auto& c : clouds) EXPECT_EQ(refine->AddCloud(c), S_OK);
    return refine;
  }
  static std::string Common(VOQCldResErrorEnums::ErrorCode code) {
    return VOQCldFtrMsgManager("VOQTrnRefineTerrainUICmd").BuildCommonMessage(code).ConvertToChar();
  }
  static std::string Text(const char* key) {
    // The key is checked before the text is built, so a message comparison cannot rest on a key
    // that the catalog lacks.
    EXPECT_TRUE(VOQMsgCatalog::HasKey("VOQTrnRefineTerrainFtr", key)) << key << " is shipped";
    return VOQMsgCatalog::BuildMessage("VOQTrnRefineTerrainFtr", key).ConvertToChar();
  }

  VOQISpecObject_var feature_;
  std::string message_;
};

// The points cover different places in the two-triangle square: (25, 25) and (60, 60) lie on the
// shared diagonal, (100, 50) on the right-hand border, and the other three inside a triangle. Each
// must become a vertex without spoiling the tiling.
TEST_F(RefineTerrainBuild, TwoSurveyCloudsBecomeMarkedColouredVerticesOfASoundMesh) {
  const std::vector<VOQMathPoint> first = {{25, 25, 1.5}, {75, 40, -2}, {50, 80, 0.25}};
  const std::vector<VOQMathPoint> second = {{60, 60, 3}, {10, 90, -1}, {100, 50, 0.5}};
  VOQISpecObject_var a = Cloud(first), b = Cloud(second);
  VOQITrnRefineTerrain_var refine = Over(Mesh(), {a, b});
  refine->SetSurvey(1);
  refine->SetCloudColor(250, 20, 10, 255, 1);
  refine->SetCloudSymbol(5, 1);
  refine->SetCloudColor(10, 20, 250, 200, 2);
  refine->SetCloudSymbol(8, 2);

  VOQCldPolygon* result = Build(refine);
  ASSERT_NE(result, nullptr) << message_;
  EXPECT_EQ(message_, "");
  const std::vector<Vertex> vertices = Vertices(result);
  ASSERT_EQ(vertices.size(), 4u + first.size() + second.size()) << "the corners and every cloud point";
  for (const auto& [points, colour, symbol] :
       {std::tuple{first, Colour{250, 20, 10, 255}, 5}, std::tuple{second, Colour{10, 20, 250, 200}, 8}})
    for (const VOQMathPoint& p : points) {
      const Vertex* v = At(vertices, p);
      ASSERT_NE(v, nullptr) << "a vertex at the cloud point's own coordinates " << p.GetX() << " " << p.GetY();
      EXPECT_TRUE(v->coloured);
      EXPECT_EQ(v->colour, colour);
      EXPECT_EQ(v->symbol, symbol);
      EXPECT_EQ(v->mark, 1) << "a survey point";
    }
  // Corners must stay uncoloured and unmarked although the triangles around them now end in cloud
  // points.
  for (const VOQMathPoint& corner : {VOQMathPoint(0, 0, 0), VOQMathPoint(100, 100, 0)}) {
    const Vertex* v = At(vertices, corner);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->coloured);
    EXPECT_EQ(v->mark, 0) << "not a survey point";
  }
  // The plan area stays that of the square, 10000, whatever the heights; the helper's relative
  // tolerance allows 0.01 here.
  ExpectSoundTiling(result, 100.0 * 100.0);
  EXPECT_NE(VOQCldGenServices::GetCldBody(feature_), VOQCldGenServices::GetCldBody(a)) << "a new body";
  EXPECT_EQ(factory_->GetNbGeometries(), 4) << "mesh, two clouds and the result: the merged work body is gone";
}

TEST_F(RefineTerrainBuild, TheThresholdKeepsFarPointsOut) {
  // The mesh lies at z = 0 and the projection is along the normals, so the heights are the
  // distances: 4 is within the threshold of 10, 40 is beyond it.
  const VOQMathPoint near(30, 30, 4), far(70, 70, 40);
  const struct {
    const char* why;
    unsigned char activity;
    double threshold;
    bool farInserted;
  } cases[] = {
      {"threshold off", 0, 10.0, true},
      {"a 10 mm threshold", 1, 10.0, false},
      {"a negative threshold means none", 1, -5.0, true},
  };
  for (const auto& c : cases) {
    VOQITrnRefineTerrain_var refine = Over(Mesh(), {Cloud({near, far})});
    refine->SetThreshold(c.threshold);
    refine->SetThresholdActivity(c.activity);
    VOQCldPolygon* result = Build(refine);
    ASSERT_NE(result, nullptr) << c.why << ": " << message_;
    const auto vertices = Vertices(result);
    EXPECT_NE(At(vertices, near), nullptr) << c.why;
    EXPECT_EQ(At(vertices, far) != nullptr, c.farInserted) << c.why;
    // Four corners plus the near point make 5, and the far point makes 6; the exact count also
    // rules out extra vertices.
    EXPECT_EQ(vertices.size(), c.farInserted ? 6u : 5u) << c.why;
  }
}

TEST_F(RefineTerrainBuild, SurveyMarksOfTheInputMeshSurvive) {
  VOQCldBody* body = factory_->CreateCldBody();
  VOQCldPolygon* input = SquareCell(body);
  // The attribute is put on the cell before a mark is written, and vertex 3 is the third one
  // SquareCell adds.
  auto* marks = static_cast<VOQCldSurveyPntAttr*>(VOQZEKAttribute::CreateAttribute(&VOQCldSurveyPntAttr::_UAID));
  ASSERT_TRUE(marks && input->PutAttribute(marks));
  marks->SetAttribute(3, 1);  // the corner (100, 100)
  // Both rounds use the same input body, so the second one also depends on the first build having
  // left the input's marks as they were.
  for (unsigned char survey : {1, 0}) {
    VOQITrnRefineTerrain_var refine = Over(Holding(body), {Cloud({{40, 60, 2}})});
    refine->SetSurvey(survey);
    VOQCldPolygon* result = Build(refine);
    ASSERT_NE(result, nullptr) << message_;
    const auto vertices = Vertices(result);
    ASSERT_NE(At(vertices, {100, 100, 0}), nullptr);
    EXPECT_EQ(At(vertices, {100, 100, 0})->mark, 1) << "survey " << int(survey);
    EXPECT_EQ(At(vertices, {0, 0, 0})->mark, 0);
    const Vertex* inserted = At(vertices, {40, 60, 2});
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->mark, survey) << "the clouds' own points are marked only when asked";
    EXPECT_TRUE(inserted->coloured) << "colours and symbols are given either way";
    // Nobody set a symbol here: 1 is what AddCloud gives a cloud that shows none of its own.
    EXPECT_EQ(inserted->symbol, 1);
  }
}

// The two points near the corner are each about 0.00091 from it but about 0.00113 from each other.
// They therefore merge with the corner without being refused as duplicates.
TEST_F(RefineTerrainBuild, ALaterCloudOverwritesAnEarlierOneOnTheSameVertex) {
  // Both clouds hold a point within the resolution of the corner (100, 0), more than the
  // resolution apart from each other: the corner stays a vertex and takes their colours.
  VOQITrnRefineTerrain_var refine =
      Over(Mesh(), {Cloud({{99.9991, 0.0001, 0}, {20, 20, 1}}), Cloud({{99.9999, 0.0009, 0}})});
  refine->SetCloudColor(1, 1, 1, 255, 1);
  refine->SetCloudSymbol(3, 1);
  refine->SetCloudColor(2, 2, 2, 255, 2);
  refine->SetCloudSymbol(4, 2);
  VOQCldPolygon* result = Build(refine);
  ASSERT_NE(result, nullptr) << message_;
  const auto vertices = Vertices(result);
  // Four corners and (20, 20, 1); the two points near the corner add no vertex.
  EXPECT_EQ(vertices.size(), 5u);
  const Vertex* corner = At(vertices, {100, 0, 0});
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->colour, (Colour{2, 2, 2, 255}));
  EXPECT_EQ(corner->symbol, 4);
  // The other point of the first cloud keeps symbol 3, so the overwriting goes vertex by vertex
  // and not cloud by cloud.
  EXPECT_EQ(At(vertices, {20, 20, 1})->symbol, 3);
}

// The colours follow the index space of the clouds: after an earlier cloud was deleted, the
// next cloud's points take that cloud's own colour.
TEST_F(RefineTerrainBuild, ColoursFollowTheirCloudWhenAnEarlierCloudIsGone) {
  VOQISpecObject_var gone = Cloud({{80, 10, 0}}), kept = Cloud({{20, 70, 0}});
  VOQITrnRefineTerrain_var refine = Over(Mesh(), {gone, kept});
  refine->SetCloudColor(11, 11, 11, 255, 1);
  refine->SetCloudColor(22, 22, 22, 255, 2);
  // Entry 1 of "Cloud" stays in the list and only its "Element" is emptied. The kept cloud is thus
  // still entry 2; numbering just the surviving clouds would give it the colour 11 instead of 22.
  VOQISpecAttrAccess_var access(refine);
  VOQISpecAttrKey_var cloudKey, elementKey;
  cloudKey.Attach(access->GetAttrKey("Cloud"));
  VOQISpecAttrAccess_var entry(access->GetSpecObject(cloudKey.get(), 1));
  elementKey.Attach(entry->GetAttrKey("Element"));
  entry->SetSpecObject(elementKey.get(), nullptr);

  VOQCldPolygon* result = Build(refine);
  ASSERT_NE(result, nullptr) << message_;
  const auto vertices = Vertices(result);
  EXPECT_EQ(At(vertices, {80, 10, 0}), nullptr) << "the deleted cloud is no input";
  ASSERT_NE(At(vertices, {20, 70, 0}), nullptr);
  EXPECT_EQ(At(vertices, {20, 70, 0})->colour, (Colour{22, 22, 22, 255}));
}

// Points a survey takes in a projected frame, a hundred kilometres from the origin: the
// vertices come back in single precision and still find their points.
TEST_F(RefineTerrainBuild, CloudPointsFarFromTheOriginStillFindTheirVertices) {
  // Between 2^26 and 2^27 neighbouring floats are 8 apart. The point's x, 123488023.567, comes
  // back as 123488024 and its y, 98811110.901, as 98811112, so the vertex is over 1 mm from its
  // point.
  const double x0 = 123456789.0, y0 = 98765432.0;
  VOQITrnRefineTerrain_var refine =
      Over(Mesh(100000.0, 500.0, x0, y0), {Cloud({{x0 + 31234.567, y0 + 45678.901, 512.25}})});
  refine->SetCloudColor(7, 8, 9, 255, 1);
  VOQCldPolygon* result = Build(refine);
  ASSERT_NE(result, nullptr) << message_;
  const auto vertices = Vertices(result);
  ASSERT_EQ(vertices.size(), 5u);
  int coloured = 0;
  // Exactly one match means that the point found its vertex and that no corner took the colour
  // through too wide a search.
  for (const Vertex& v : vertices) coloured += v.coloured && v.colour == Colour{7, 8, 9, 255} ? 1 : 0;
  EXPECT_EQ(coloured, 1);
}

TEST_F(RefineTerrainBuild, AProjectionAlongTheDirectionPlacesPointsAlongIt) {
  // Beside the square in plan, above it along the direction (1, 0, 1) scaled by 5.
  VOQITrnRefineTerrain_var refine = Over(Mesh(), {Cloud({{110, 50, 20}})});
  refine->SetNormal(0);
  // Going back from (110, 50, 20) along (1, 0, 1) meets the mesh plane at (90, 50, 0), inside the
  // square. The length of the direction must not matter.
  refine->SetDirection(Direction(5, 0, 5));
  VOQCldPolygon* result = Build(refine);
  ASSERT_NE(result, nullptr) << message_;
  EXPECT_NE(At(Vertices(result), {110, 50, 20}), nullptr);
  // The same feature is updated again, so the changed switch has to reach a new result. The foot
  // along z is (110, 50, 0), past the border at x = 100: the point is dropped and the build still
  // succeeds.
  refine->SetNormal(1);
  EXPECT_EQ(Vertices(Build(refine)).size(), 4u) << "along the normals the point lies outside the mesh";
}

// In both duplicate cases the heights differ, as in (10, 10, 0) against (10.0004, 10, 5), so
// points count as duplicated by their plan position.
TEST_F(RefineTerrainBuild, FailuresAndTheirMessages) {
  const std::string undefined = Common(VOQCldResErrorEnums::UndefinedError);
  const std::string unreadable = Common(VOQCldResErrorEnums::UnreadableInput);
  VOQCldBody* twoCells = factory_->CreateCldBody();
  SquareCell(twoCells);
  // The second square spans x from 200 to 250, clear of the first, so the number of cells is what
  // gets refused and not an overlap.
  SquareCell(twoCells, 50.0, 0.0, 200.0);
  const struct {
    const char* why;
    // A function rather than a ready feature, so each input is made when its turn comes; the
    // captured locals live until the loop ends.
    std::function<VOQITrnRefineTerrain_var()> make;
    std::string message;
  } cases[] = {
      {"no cloud", [&] { return Over(Mesh(), {}); }, unreadable},
      {"no mesh", [&] { return Over(nullptr, {Cloud({{1, 1, 0}})}); }, unreadable},
      {"a mesh without body", [&] { return Over(Holding(nullptr), {Cloud({{1, 1, 0}})}); }, unreadable},
      {"duplicated points in one cloud",
       [&] { return Over(Mesh(), {Cloud({{10, 10, 0}, {10.0004, 10, 5}})}); }, Text("DuplicatedPoints")},
      {"duplicated points across clouds",
       [&] { return Over(Mesh(), {Cloud({{10, 10, 0}}), Cloud({{20, 20, 0}, {10, 10, 1}})}); },
       Text("DuplicatedPoints")},
      {"a mesh with two cells", [&] { return Over(Holding(twoCells), {Cloud({{1, 1, 0}})}); }, Text("MultiCellMesh")},
      {"a null direction with the normal switch off",
       [&] {
         // The switch must be off here, because with the normals in use the direction would not
         // decide the projection.
         auto r = Over(Mesh(), {Cloud({{1, 1, 0}})});
         r->SetNormal(0);
         r->SetDirection(Direction(0, 0, 0));
         return r;
       },
       undefined},
      {"no direction with the normal switch off",
       [&] {
         auto r = Over(Mesh(), {Cloud({{1, 1, 0}})});
         r->SetNormal(0);
         r->SetDirection(nullptr);
         return r;
       },
       undefined},
      {"no threshold parameter, even with the threshold off",
       [&] {
         auto r = Over(Mesh(), {Cloud({{1, 1, 0}})});
         r->SetThresholdParm(nullptr);
         return r;
       },
       undefined},
  };
  for (const auto& c : cases) {
    VOQITrnRefineTerrain_var refine = c.make();
    EXPECT_EQ(Build(refine), nullptr) << c.why;
    // Stricter than the null cell above, which an empty body or one with several cells would give
    // too.
    EXPECT_EQ(VOQCldGenServices::GetCldBody(feature_), nullptr) << c.why;
    EXPECT_EQ(message_, c.message) << c.why;
  }
  // If both keys had the same text, the table could not tell one cause from the other.
  EXPECT_NE(Text("DuplicatedPoints"), Text("MultiCellMesh"));
}

TEST_F(RefineTerrainBuild, TheHostsFailuresEndTheBuildCleanly) {
  const struct {
    const char* fault;
    bool result;
  } cases[] = {
      {"VOQCldPolygonServices::CreateBasicMesh", false},
      {"VOQCldPolygonServices::CreateBasicCloud", false},
      {"VOQCldMeshEnrichment::GetResult", false},
      {"VOQGeoFactoryProtected::CreateCldPolygon", true},  // the empty body is the result
  };
  for (const auto& c : cases) {
    VOQITrnRefineTerrain_var refine = Over(Mesh(), {Cloud({{30, 30, 0}})});
    // Armed after the inputs exist: Mesh() itself calls CreateCldPolygon, so an earlier guard
    // would break the last case's input instead of its build.
    VOQFaultGuard fail(c.fault);
    Build(refine);
    // The cell returned by Build is no help here, being null for an empty body as well as for
    // none.
    VOQCldBody* body = VOQCldGenServices::GetCldBody(feature_);
    EXPECT_EQ(body != nullptr, c.result) << c.fault;
    if (body) {
      EXPECT_EQ(body->GetNbCells(), 0) << c.fault;
    }
  }
}

}  // namespace
