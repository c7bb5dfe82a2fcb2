// The break-lines feature: its accessors, its input filter and its build, reached through the
// interfaces of a "CldBreakLines" feature of a document.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "../../platform/CloudOperators/VOQCldOperFixture.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCldFeatToCmdGateway.h"
#include "VOQCldFtrMsgManager.h"
#include "VOQCldGenServices.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQIAttrBehavior.h"
#include "VOQIBuild.h"
#include "VOQModuleLoader.h"
#include "VOQICLDGeom.h"
#include "VOQICldBreakLines.h"
#include "VOQSpecObjectImpl.h"

namespace {

using voqcldtest::ExpectChainAlong;
using voqcldtest::PlanArea;

// A document whose geometric factory is the fixture's, a break-lines feature in it, and
// input features holding cloud bodies.
class VOQCldFtrBreakLinesTest : public VOQCldOperFixture {
 protected:
  void SetUp() override {
    // The host loads the module, whose classes then extend the feature.
    static VOQModuleLoader module(VOQ_MODULE_PATH);
    // The static module is loaded by the first test of the process; later tests find it loaded.
    ASSERT_TRUE(module.IsLoaded() || module.Load()) << module.Error();
    VOQCldOperFixture::SetUp();
    // Taken after the base SetUp, so the count includes the fixture's factory. TearDown releases
    // that factory and therefore expects one object less.
    live_ = VOQBaseUnknown::LiveCount();
    document_ = VOQDocument::Create();
    document_->SetGeometricFactory(factory_.get());
    feature_ = VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), "CldBreakLines",
                                                           "CloudEditor.feat");
    // The assignment asks the feature for its break-lines interface and leaves null if the
    // extension is not there, which the next line catches.
    breakLines_ = feature_;
    ASSERT_TRUE(breakLines_);
  }
  void TearDown() override {
    // Fault points outlive a test, so one left armed by an early exit would make the next test
    // fail.
    VOQFaultPoints::DisarmAll();
    // Every handle has to go before the count is compared, or the test's own references would look
    // like leaks.
    breakLines_ = nullptr;
    feature_ = nullptr;
    document_->Release();
    factory_ = nullptr;
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_ - 1) << "the fixture's factory is gone, nothing else";
  }

  // A feature of the document whose result is `body` (none for null).
  VOQISpecObject_var Input(VOQCldBody* body) {
    // The handle takes over the reference of the new object, and the document's container then
    // adopts the feature.
    VOQISpecObject_var input;
    input.Attach(new VOQSpecObjectImpl("VOQSpecObject", nullptr, nullptr));
    document_->GetFeatContainer()->Adopt(input);
    if (body) input->SetResult(body);
    return input;
  }

  // The terrain: a 4 x 4 grid of 25 mm squares at z 0 over (0,0)-(100,100), each square cut
  // by its lower-left to upper-right diagonal; 25 vertices, 32 triangles.
  VOQISpecObject_var Terrain() {
    // Each call replaces terrain_ and grid_, so they refer to the terrain made last.
    terrain_ = Body();
    grid_ = factory_->CreateCldPolygon(terrain_);
    for (int j = 0; j <= 4; ++j)
      for (int i = 0; i <= 4; ++i) grid_->AddVertex({25.0 * i, 25.0 * j, 0.0});
    // Vertex numbers start at 1 and run row by row: id(0, 0) is 1, id(4, 0) is 5, id(0, 1) is 6
    // and id(4, 4) is 25.
    const auto id = [](int i, int j) { return 5 * j + i + 1; };
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) {
        // The first square gives the triangles 1, 2, 7 and 1, 7, 6. Both run counter-clockwise and
        // share the diagonal from 1 to 7.
        grid_->AddTriangle(id(i, j), id(i + 1, j), id(i + 1, j + 1));
        grid_->AddTriangle(id(i, j), id(i + 1, j + 1), id(i, j + 1));
      }
    grid_->Complete();
    terrain_->AddCell(grid_);
    terrain_->Complete();
    return Input(terrain_);
  }

  // A scan feature whose body holds one polyline.
  VOQISpecObject_var Line(std::initializer_list<VOQMathPoint> points) {
    VOQCldBody* body = Body();
    Scan(body, points);
    return Input(body);
  }

  HRESULT Build() {
    VOQIBuild_var build = feature_;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(build);
    return build ? build->Build() : E_FAIL;
  }
  // Null when the feature has no result body or the body holds no mesh. The list counts from 1, so
  // cells[1] is its first entry.
  VOQCldPolygon* ResultMesh() {
    VOQCldBody* result = VOQCldGenServices::GetCldBody(feature_);
    if (!result) return nullptr;
    VOQListPtrVOQCldCell cells;
    result->GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
    return cells.Size() ? static_cast<VOQCldPolygon*>(cells[1]) : nullptr;
  }
  // What the command received, message after message.
  std::vector<std::vector<int>> Received() {
    VOQICldFeatToCmdGateway_var gateway = feature_;
    std::vector<std::vector<int>> out;
    // With the gateway interface hidden the cast gives null and the loop does not start, so the
    // result is empty just as for a command that heard nothing.
    auto* kept = dynamic_cast<VOQCldFeatToCmdGateway*>(gateway.get());
    for (int i = 1; kept && i <= kept->GetNbMessages(); ++i) out.push_back(kept->GetMessage(i)->data());
    return out;
  }
  // The expected text is built from the same message catalogue as the feature's, so the tests
  // compare codes without spelling out messages.
  static VOQUnicodeString Common(VOQCldResErrorEnums::ErrorCode code) {
    return VOQCldFtrMsgManager("VOQCldFtrBreakLines").BuildCommonMessage(code);
  }

  long live_ = 0;
  VOQDocument* document_ = nullptr;
  VOQISpecObject_var feature_;
  VOQICldBreakLines_var breakLines_;
  VOQCldBody* terrain_ = nullptr;
  VOQCldPolygon* grid_ = nullptr;
};

// The three points lie over corners of the grid, whose z is 0, so finding them in the copy with z
// 10, 30 and 20 shows that the line's heights were taken over. Between them the line meets the
// diagonals inside the squares, for example at (12.5, 87.5), where the mesh has no vertex yet.
TEST_F(VOQCldFtrBreakLinesTest, ALineAcrossTheDiagonalRunsAlongEdgesOfACopyOfTheMesh) {
  // From corner (0,100) to corner (100,0) through the centre, across every square's diagonal.
  const VOQMathPoint a(0, 100, 10), b(50, 50, 30), c(100, 0, 20);
  ASSERT_EQ(breakLines_->SetMesh(Terrain()), S_OK);
  ASSERT_EQ(breakLines_->SetScans({Line({a, b, c})}), S_OK);

  ASSERT_EQ(Build(), S_OK) << feature_->GetBuildMessage().str();
  EXPECT_TRUE(feature_->GetBuildMessage().IsNull());
  VOQCldPolygon* copy = ResultMesh();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, grid_);
  EXPECT_NE(VOQCldGenServices::GetCldBody(feature_), terrain_);

  // The line's own vertices are in the copy with the line's z, and each segment is a chain.
  for (const VOQMathPoint& p : {a, b, c}) {
    bool found = false;
    for (int v = 1; v <= copy->GetNbPoints(0) && !found; ++v) {
      VOQMathPoint q;
      copy->GetPoint(v, q);
      // Compared exactly: the line's points must arrive unchanged, not interpolated.
      found = q == p;
    }
    EXPECT_TRUE(found) << p.GetX() << ", " << p.GetY() << ", " << p.GetZ();
  }
  ExpectChainAlong(copy, a, b, "first segment");
  ExpectChainAlong(copy, b, c, "second segment");
  EXPECT_GT(copy->GetNbPoints(0), 25) << "the crossed diagonals were split";
  // The terrain covers 100 x 100; a hole or an overlap left by splitting triangles would change
  // the sum.
  EXPECT_NEAR(PlanArea(copy), 10000.0, 1e-6);

  // The input is untouched.
  EXPECT_EQ(grid_->GetNbPoints(0), 25);
  // 4 x 4 squares with two triangles each.
  EXPECT_EQ(grid_->GetNbTriangles(1), 32);
  for (int v = 1; v <= 25; ++v) {
    VOQMathPoint q;
    grid_->GetPoint(v, q);
    EXPECT_EQ(q.GetZ(), 0.0) << "vertex " << v;
  }
  // The command heard the point count of the copy before the break lines went in.
  EXPECT_EQ(Received(), (std::vector<std::vector<int>>{{25}}));
}

// Runs a table of failures against one feature, which is reset before each case. Every case checks
// the build message, the returned status, the result mesh and the count the command heard. Most
// failures send 0, a feature without its interface sends nothing, and an empty scan list still
// yields a copy and its 25 points.
TEST_F(VOQCldFtrBreakLinesTest, FailuresGiveTheirCodeAndTheCommandItsCount) {
  struct Case {
    const char* why;
    // Sets the feature up; may arm a fault point.
    std::function<void()> setUp;
    VOQCldResErrorEnums::ErrorCode code;
    bool copy;                 // the result is the copy of the mesh
    std::vector<int> received;  // what the command heard; empty: nothing
  } cases[] = {
      {"no break-lines interface",
       [&] {
         breakLines_->SetMesh(Terrain());
         breakLines_->SetScans({Line({{0, 0, 0}, {100, 100, 0}})});
         // Hidden after the inputs are set, so that the missing interface is the only thing wrong
         // with the feature.
         feature_->HideInterface(VOQICldBreakLines::ClassId());
       },
       VOQCldResErrorEnums::InvalidFeature, false, {}},
      {"the mesh cannot be read",
       [&] {
         breakLines_->SetMesh(Terrain());
         breakLines_->SetScans({Line({{0, 0, 0}, {100, 100, 0}})});
         // Armed last, so that the fault meets the build and not the setters before it.
         VOQFaultPoints::Arm("VOQCivilFtrAttrManager::GetSpecObject");
       },
       VOQCldResErrorEnums::ComputationFailed, false, {0}},
      {"the scans cannot be read",
       [&] {
         breakLines_->SetMesh(Terrain());
         breakLines_->SetScans({Line({{0, 0, 0}, {100, 100, 0}})});
         VOQFaultPoints::Arm("VOQCivilFtrAttrManager::GetSpecObjectList");
       },
       VOQCldResErrorEnums::ComputationFailed, false, {0}},
      {"a scan body without scan cells",
       [&] {
         VOQCldBody* points = Body();
         Cloud(points, {{1, 1, 1}});
         breakLines_->SetMesh(Terrain());
         // The first scan is usable: one scan body without scan cells fails the whole build and is
         // not just passed over.
         breakLines_->SetScans({Line({{0, 0, 0}, {100, 100, 0}}), Input(points)});
       },
       VOQCldResErrorEnums::ComputationFailed, false, {0}},
      {"no scan cell at all: no scan has a body",
       [&] {
         breakLines_->SetMesh(Terrain());
         // Inputs without a body are skipped, which leaves an empty set of cells here although the
         // list has two entries.
         breakLines_->SetScans({Input(nullptr), Input(nullptr)});
       },
       VOQCldResErrorEnums::ComputationFailed, false, {0}},
      {"the mesh cannot be copied: its body holds no mesh",
       [&] {
         VOQCldBody* points = Body();
         Cloud(points, {{1, 1, 1}});
         // The mesh input does have a body, but with a point cloud in it, so the failure comes
         // from the copying and not from a missing input.
         breakLines_->SetMesh(Input(points));
         breakLines_->SetScans({Line({{0, 0, 0}, {100, 100, 0}})});
       },
       VOQCldResErrorEnums::ComputationFailed, false, {0}},
      {"the mesh cannot be copied: the copy is refused",
       [&] {
         breakLines_->SetMesh(Terrain());
         breakLines_->SetScans({Line({{0, 0, 0}, {100, 100, 0}})});
         VOQFaultPoints::Arm("VOQCldTopServices::CopyMesh");
       },
       VOQCldResErrorEnums::ComputationFailed, false, {0}},
      {"no mesh", [&] { breakLines_->SetScans({Line({{0, 0, 0}, {100, 100, 0}})}); },
       VOQCldResErrorEnums::ComputationFailed, false, {0}},
      {"an empty scan list: the plain copy", [&] { breakLines_->SetMesh(Terrain()); },
       VOQCldResErrorEnums::ComputationFailed, true, {25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Undoes the hiding done by the first case; the cases share one feature.
    feature_->ShowInterface(VOQICldBreakLines::ClassId());
    breakLines_->SetMesh(nullptr);
    breakLines_->SetScans({});
    VOQICldFeatToCmdGateway_var gateway = feature_;
    ASSERT_NE(dynamic_cast<VOQCldFeatToCmdGateway*>(gateway.get()), nullptr);
    // The gateway keeps its messages from build to build, so those of the previous case would be
    // counted again.
    dynamic_cast<VOQCldFeatToCmdGateway*>(gateway.get())->ClearMessages();
    c.setUp();
    const HRESULT hr = Build();
    // Disarmed before the result is inspected, so that the checks and the next setup run without
    // the fault.
    VOQFaultPoints::DisarmAll();
    EXPECT_EQ(feature_->GetBuildMessage(), Common(c.code));
    VOQCldPolygon* copy = ResultMesh();
    if (c.copy) {
      // S_FALSE tells a result that comes with a message from a clean S_OK and from E_FAIL, which
      // leaves no result.
      EXPECT_EQ(hr, S_FALSE) << "a body with a message";
      ASSERT_NE(copy, nullptr);
      EXPECT_NE(copy, grid_);
      EXPECT_EQ(copy->GetNbPoints(0), 25) << "without break lines";
    } else {
      EXPECT_EQ(hr, E_FAIL);
      EXPECT_EQ(copy, nullptr);
    }
    const std::vector<std::vector<int>> heard = Received();
    if (c.received.empty()) {
      EXPECT_TRUE(heard.empty());
    } else {
      EXPECT_EQ(heard, std::vector<std::vector<int>>{c.received});
    }
  }
}

// The container belongs to no document and so offers no geometric factory. The build stops with
// InvalidFeature before it sends a count, unlike the failures that report 0.
TEST_F(VOQCldFtrBreakLinesTest, AFeatureOutsideADocumentHasNoFactory) {
  VOQIContainer_var loose;
  loose.Attach(VOQFeatContainer::Create("loose"));
  VOQISpecObject_var feature = VOQCivilFeatureServices::InstanciateFeature(loose, "CldBreakLines", "CloudEditor.feat");
  VOQIBuild_var build = feature;
  ASSERT_TRUE(build);
  EXPECT_EQ(build->Build(), E_FAIL);
  EXPECT_EQ(feature->GetBuildMessage(), Common(VOQCldResErrorEnums::InvalidFeature));
  VOQICldFeatToCmdGateway_var gateway = feature;
  EXPECT_EQ(dynamic_cast<VOQCldFeatToCmdGateway*>(gateway.get())->GetNbMessages(), 0);
  build = nullptr;
  gateway = nullptr;
  feature = nullptr;
}

TEST_F(VOQCldFtrBreakLinesTest, ScansWithoutBodyAreSkippedAndACommandIsOptional) {
  // Takes away the command's interface, so the build has nobody to report to and must succeed all
  // the same.
  feature_->HideInterface(VOQICldFeatToCmdGateway::ClassId());
  ASSERT_EQ(breakLines_->SetMesh(Terrain()), S_OK);
  // The line at x 10 begins and ends between grid corners and crosses both the horizontal edges
  // and the diagonals, for example at (10, 10), so its vertices have to be inserted. The inputs
  // around it have no body.
  ASSERT_EQ(breakLines_->SetScans({Input(nullptr), Line({{10, 0, 5}, {10, 100, 5}}), Input(nullptr)}), S_OK);
  ASSERT_EQ(Build(), S_OK) << feature_->GetBuildMessage().str();
  ExpectChainAlong(ResultMesh(), {10, 0, 5}, {10, 100, 5}, "the one line with a body");
  // Shown again before reading: while the interface is hidden Received returns an empty list in
  // any case, and the check would prove nothing.
  feature_->ShowInterface(VOQICldFeatToCmdGateway::ClassId());
  EXPECT_TRUE(Received().empty()) << "a feature without command hears nothing";
}

TEST_F(VOQCldFtrBreakLinesTest, TheAccessorsReadWhatWasWritten) {
  VOQISpecObject_var mesh = Terrain();
  VOQISpecObject_var first = Line({{0, 0, 0}, {1, 1, 0}}), second = Line({{0, 1, 0}, {1, 0, 0}});
  VOQISpecObject_var read;
  // An unset mesh is not an error: the status is S_OK and the handle is null.
  EXPECT_EQ(breakLines_->GetMesh(read), S_OK);
  EXPECT_FALSE(read) << "no mesh yet";
  ASSERT_EQ(breakLines_->SetMesh(mesh), S_OK);
  ASSERT_EQ(breakLines_->GetMesh(read), S_OK);
  EXPECT_TRUE(read == mesh);

  // Given in the reverse order of creation, so that a list sorted by age would be noticed.
  ASSERT_EQ(breakLines_->SetScans({second, first}), S_OK);
  VOQListValVOQISpecObject_var scans;
  ASSERT_EQ(breakLines_->GetScans(scans), S_OK);
  ASSERT_EQ(scans.Size(), 2);
  EXPECT_TRUE(scans[1] == second) << "in order";
  EXPECT_TRUE(scans[2] == first);

  // Makes the attribute manager fail, to show that SetMesh passes the manager's status on instead
  // of reporting success.
  VOQFaultPoints::Arm("VOQCivilFtrAttrManager::SetSpecObject");
  EXPECT_EQ(breakLines_->SetMesh(nullptr), E_FAIL) << "the manager's status";
}

TEST_F(VOQCldFtrBreakLinesTest, MeshAndScansAcceptCloudGeometryOnly) {
  VOQIAttrBehavior_var behavior = feature_;
  ASSERT_TRUE(behavior);
  // The last two names are not filtered attributes; they must get an empty list and still S_OK,
  // not a null filter.
  for (const char* name : {"Mesh", "Scan", "Curve", ""}) {
    SCOPED_TRACE(name);
    const VOQUnicodeString attribute(name);
    VOQListPtrVOQListPV* filter = nullptr;
    ASSERT_EQ(behavior->GetAttributeFilter(&attribute, &filter), S_OK);
    ASSERT_NE(filter, nullptr);
    if (attribute == "Mesh" || attribute == "Scan") {
      ASSERT_EQ(filter->Size(), 1);
      ASSERT_EQ((*filter)[1]->Size(), 1);
      // The filter is a list of lists of untyped pointers, both counted from 1; the single inner
      // entry points to the interface an input must offer.
      EXPECT_EQ(*static_cast<const IID*>((*(*filter)[1])[1]), IID_VOQICLDGeom);
    } else {
      EXPECT_EQ(filter->Size(), 0);
    }
    // The caller owns the filter, the empty one included, and hands it back through this function.
    VOQDeleteAttributeFilter(filter);
  }
  const VOQUnicodeString mesh("Mesh");
  VOQListPtrVOQListPV* filter = nullptr;
  // A missing name or a missing output pointer is refused, and the caller's filter pointer stays
  // null.
  EXPECT_EQ(behavior->GetAttributeFilter(nullptr, &filter), E_FAIL);
  EXPECT_EQ(behavior->GetAttributeFilter(&mesh, nullptr), E_FAIL);
  EXPECT_EQ(filter, nullptr);
}

// IsA names the class that implements an interface on the feature, so this pins down which
// extension answers for each of the three interfaces. The late type shows the feature type that
// the build class is registered for.
TEST_F(VOQCldFtrBreakLinesTest, TheExtensionsAreTheRegisteredClasses) {
  VOQIBuild_var build = feature_;
  VOQIAttrBehavior_var behavior = feature_;
  ASSERT_TRUE(build && behavior);
  EXPECT_STREQ(breakLines_->IsA(), "VOQCldFtrBreakLinesImpl");
  EXPECT_STREQ(behavior->IsA(), "VOQCldFtrBreakLinesAttrBehavior");
  EXPECT_STREQ(build->IsA(), "VOQCldFtrBreakLinesBuild");
  EXPECT_TRUE(build->IsAKindOf("VOQIBuild"));
  EXPECT_STREQ(build->GetMetaObject()->GetLateType(), "CldBreakLines");
}

}  // namespace
