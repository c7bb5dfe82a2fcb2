// Generic services of cloud features: the cloud body a feature holds as its result.
#include <gtest/gtest.h>

#include "VOQBody.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCldGenServices.h"
#include "VOQDocument.h"
#include "VOQCldLattice.h"
#include "VOQGeoFactoryProtected.h"

// One feature is taken through four states: no result, a cloud body, a topological body and a
// cleared result. Only the second gives a body; the others give null, as does a null feature. The
// inner block ends the handles before the document is released.
TEST(CldGenServices, TheCloudBodyOfAFeatureIsItsCloudResult) {
  VOQDocument* document = VOQDocument::Create();
  {
    VOQISpecObject_var feature =
        VOQCivilFeatureServices::InstanciateFeature(document->GetFeatContainer(), "TrnSurface", "VeltrixPhase2.feat");
    ASSERT_TRUE(feature);
    EXPECT_EQ(VOQCldGenServices::GetCldBody(feature), nullptr) << "no result yet";
    EXPECT_EQ(VOQCldGenServices::GetCldBody(nullptr), nullptr);

    VOQGeoFactoryProtected_var factory;
    factory.Attach(VOQGeoFactoryProtected::CreateFactory());
    VOQCldBody* body = factory->CreateCldBody();
    feature->SetResult(body);
    EXPECT_EQ(VOQCldGenServices::GetCldBody(feature), body);

    feature->SetResult(VOQBody::Create(factory.get()));
    EXPECT_EQ(VOQCldGenServices::GetCldBody(feature), nullptr) << "a topological result is no cloud body";

    feature->SetResult(nullptr);
    EXPECT_EQ(VOQCldGenServices::GetCldBody(feature), nullptr);
  }
  document->Release();
}

// ---------------------------------------------------------------------------------------
// Documents, factories, redraws and the mesh check of features.

#include <algorithm>
#include <array>
#include <memory>
#include <limits>
#include <vector>

#include "VOQFaultPoints.h"
#include "VOQICldFactory.h"
#include "VOQIContainerOfDocument.h"
#include "VOQIGSMFactory.h"
#include "VOQMMNotifierExt.h"

namespace {

// Each test gets its own document and its own factory for bodies. Features live in the document's
// container, so tests that count members must take their starting count after making their own
// features.
class VOQCldGenServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document_ = VOQDocument::Create();
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
  }
  void TearDown() override {
    // Disarms whatever fault points are still armed, so that a test cannot make the next one fail.
    VOQFaultPoints::DisarmAll();
    document_->Release();
  }
  // Makes a feature without a result in the document's container. Each call adds a member there,
  // which the member counts below have to allow for.
  VOQISpecObject_var Make(const char* type = "TrnElementBase", const char* catalog = "VeltrixPhase2.feat") {
    return VOQCivilFeatureServices::InstanciateFeature(document_->GetFeatContainer(), type, catalog);
  }
  // A feature whose result is a cloud body holding one triangle-mesh cell with `points` and
  // `triangles` (vertex numbers from 1); `inactive` lists triangle numbers made inactive.
  VOQISpecObject_var MeshFeature(const std::vector<std::array<double, 3>>& points,
                                 const std::vector<std::array<int, 3>>& triangles, const std::vector<int>& inactive = {}) {
    // Vertices go in first because triangles refer to them by number, and triangles are switched
    // off only once they exist. A positive return from AddTriangle means it was accepted, so a
    // badly written case shows up here and not as a puzzling check result.
    VOQCldBody* body = factory_->CreateCldBody();
    VOQCldPolygon* polygon = factory_->CreateCldPolygon(body);
    for (const auto& p : points) polygon->AddVertex(VOQMathPoint(p[0], p[1], p[2]));
    for (const auto& t : triangles) EXPECT_GT(polygon->AddTriangle(t[0], t[1], t[2]), 0);
    for (int t : inactive) polygon->SetTriangleActive(t, false);
    polygon->Complete();
    body->AddCell(polygon);
    VOQISpecObject_var feature = Make();
    feature->SetResult(body);
    return feature;
  }
  VOQDocument* document_ = nullptr;
  VOQGeoFactoryProtected_var factory_;
};

TEST_F(VOQCldGenServicesTest, ThePartDocumentIsTheDocumentOfTheContainer) {
  VOQISpecObject_var feature = Make();
  EXPECT_EQ(VOQCldGenServices::GetPartDocument(feature), document_);
  EXPECT_EQ(VOQCldGenServices::GetPartDocument(nullptr), nullptr);
  {
    // The guard sits in a block of its own, so the fault ends there. Null after the Remove below
    // then comes from the missing container, not from the fault.
    VOQFaultGuard fault("VOQIMechanicalFeature::GetPart");
    EXPECT_EQ(VOQCldGenServices::GetPartDocument(feature), nullptr);
  }
  document_->GetFeatContainer()->Remove(feature.get());
  EXPECT_EQ(VOQCldGenServices::GetPartDocument(feature), nullptr) << "a feature outside any container";
}

TEST_F(VOQCldGenServicesTest, TheContainersOfADocumentGiveItsFeatureContainer) {
  EXPECT_EQ(VOQCldGenServices::GetContainerOfDocument(nullptr), nullptr);
  VOQIContainerOfDocument_var containers;
  containers.Attach(VOQCldGenServices::GetContainerOfDocument(document_));
  ASSERT_TRUE(containers);
  VOQIContainer* container = nullptr;
  ASSERT_EQ(containers->GetSpecContainer(container), S_OK);
  EXPECT_EQ(container, document_->GetFeatContainer());
  // GetSpecContainer hands its caller a reference, which is given back here. GetFeatContainer is
  // used without any such release.
  container->Release();
  VOQFaultGuard fault("VOQIContainerOfDocument::GetSpecContainer");
  // The pointer is filled before the failing call to show that the failure sets it to null.
  container = document_->GetFeatContainer();
  EXPECT_EQ(containers->GetSpecContainer(container), E_FAIL);
  EXPECT_EQ(container, nullptr);
}

TEST_F(VOQCldGenServicesTest, TheCloudFactoryMakesColourMapsAndDatumFeaturesBesideTheFeature) {
  VOQISpecObject_var feature = Make();
  EXPECT_EQ(VOQCldGenServices::GetCldFactory(nullptr), nullptr);
  VOQICldFactory_var factory;
  factory.Attach(VOQCldGenServices::GetCldFactory(feature));
  ASSERT_TRUE(factory);
  // Counted after the source feature was made, so the later "+ 2" stands for the colour map and
  // the datum feature alone.
  const int members = document_->GetFeatContainer()->GetNbMembers();

  VOQICldColorMap_var map = factory->CreateColorMap();
  ASSERT_TRUE(map);
  int colours = 0;
  EXPECT_EQ(map->GetNbColors(colours), S_OK);
  EXPECT_EQ(colours, 3) << "the values of a new map";
  EXPECT_EQ(VOQISpecObject_var(map)->GetFeatContainer().get(), document_->GetFeatContainer());

  VOQCldBody* body = factory_->CreateCldBody();
  VOQISpecObject_var datum = factory->CreateDatumFeature(body);
  ASSERT_TRUE(datum);
  EXPECT_EQ(VOQCldGenServices::GetCldBody(datum), body);
  EXPECT_TRUE(factory_->Contains(body)) << "the body stays in its factory";
  EXPECT_EQ(document_->GetFeatContainer()->GetNbMembers(), members + 2);

  // The null body is refused before any fault is armed, so this refusal is the factory's own.
  EXPECT_FALSE(factory->CreateDatumFeature(nullptr));
  // Both guards stay armed to the end of the test. The body passed below was accepted earlier, so
  // null now can only come from the faults.
  VOQFaultGuard mapFault("VOQICldFactory::CreateColorMap");
  VOQFaultGuard datumFault("VOQICldFactory::CreateDatumFeature");
  EXPECT_FALSE(factory->CreateColorMap());
  EXPECT_FALSE(factory->CreateDatumFeature(body));
  EXPECT_EQ(document_->GetFeatContainer()->GetNbMembers(), members + 2) << "nothing made under the faults";
}

TEST_F(VOQCldGenServicesTest, TheShapeDesignFactoryMakesDirections) {
  EXPECT_EQ(VOQCldGenServices::GetGSMFactory(nullptr), nullptr);
  VOQIGSMFactory_var factory;
  factory.Attach(VOQCldGenServices::GetGSMFactory(Make()));
  ASSERT_TRUE(factory);

  VOQIGSMDirection_var blank = factory->CreateDirection(nullptr);
  ASSERT_TRUE(blank);
  // A direction made without a reference exists but is not valid. It cannot serve as a reference
  // until its components are set, as the end of this test shows.
  EXPECT_EQ(blank->IsValid(), 0) << "no components until the caller sets them";
  ASSERT_EQ(blank->SetComponents(0.0, 0.0, 1.0), S_OK);

  VOQIGSMDirection_var copy = factory->CreateDirection(VOQISpecObject_var(blank));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), blank.get());
  // The starting values differ from the expected 0, 0, 1, so components left unwritten would be
  // noticed.
  double x = -1, y = -1, z = -1;
  ASSERT_EQ(copy->GetComponents(x, y, z), S_OK);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(z, 1.0);

  const int members = document_->GetFeatContainer()->GetNbMembers();
  // The reference made inside the call is itself a new member. So is the blank direction in the
  // next check, which makes the "+ 2" below: two references and no direction from either refused
  // call.
  EXPECT_FALSE(factory->CreateDirection(Make())) << "a reference that is no direction";
  EXPECT_FALSE(factory->CreateDirection(VOQISpecObject_var(factory->CreateDirection(nullptr))))
      << "a direction without components";
  EXPECT_EQ(document_->GetFeatContainer()->GetNbMembers(), members + 2) << "the two references only";
  VOQFaultGuard fault("VOQIGSMFactory::CreateDirection");
  EXPECT_FALSE(factory->CreateDirection(nullptr));
}

TEST_F(VOQCldGenServicesTest, RedrawGoesThroughTheNotifierOfTheFeature) {
  VOQISpecObject_var feature = Make();
  EXPECT_EQ(VOQCldGenServices::RedrawObject(nullptr), E_FAIL);
  ASSERT_EQ(VOQCldGenServices::RedrawObject(feature), S_OK);
  VOQIMMNotifier_var notifier = feature;
  ASSERT_TRUE(notifier);
  // The recorder is the implementation behind the feature's notifier, and it keeps the objects it
  // was asked to redraw. Its list holds the feature once, so the earlier call with null left no
  // entry.
  auto* recorder = dynamic_cast<VOQMMNotifierExt*>(notifier.get());
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(recorder->GetRedrawnObjects(), (std::vector<const VOQBaseUnknown*>{feature.get()}));
  {
    VOQFaultGuard fault("VOQIMMNotifier::Redraw");
    EXPECT_EQ(VOQCldGenServices::RedrawObject(feature), E_FAIL);
  }
  // Once the interface is hidden, RedrawObject finds no notifier on the feature. The handle taken
  // earlier still reaches the recorder, whose count of 1 shows that neither failing call was
  // recorded.
  feature->HideInterface(VOQIMMNotifier::ClassId());
  EXPECT_EQ(VOQCldGenServices::RedrawObject(feature), E_FAIL);
  EXPECT_EQ(recorder->GetRedrawnObjects().size(), 1u);
}

// A 2 x 1 strip of four vertices and two triangles, counter-clockwise from above.
const std::vector<std::array<double, 3>> kStrip = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

// The nodes of a 3 x 3 grid, row by row (vertex 5 in the middle).
std::vector<std::array<double, 3>> Grid3() {
  std::vector<std::array<double, 3>> nodes;
  // Column i of row j becomes vertex 3 * j + i + 1. For example i = 1, j = 1 gives vertex 5 at (1,
  // 1).
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) nodes.push_back({double(i), double(j), 0.0});
  return nodes;
}

// The eight triangles of Grid3's squares, counter-clockwise from above, each square split on
// its diagonal from its lower left corner; `kept` lists the triangles kept (1 to 8, in order;
// empty: all), and triangle `flipped` (when given) runs the other way.
std::vector<std::array<int, 3>> GridTriangles(std::vector<int> kept, int flipped = 0) {
  std::vector<std::array<int, 3>> all;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      // The corners run from the lower left round to the upper left. For i = 1, j = 0 they are 2,
      // 3, 6 and 5, giving triangles 3 {2, 3, 6} and 4 {2, 6, 5}, which share the diagonal from 2
      // to 6.
      const int a = 3 * j + i + 1, b = a + 1, c = a + 4, d = a + 3;
      all.push_back({a, b, c});
      all.push_back({a, c, d});
    }
  // Swapping the last two vertices reverses a triangle: number 8 turns from {5, 9, 8} into {5, 8,
  // 9}. This happens before the selection below, so `flipped` counts in the full list of eight, as
  // `kept` does.
  if (flipped > 0) std::swap(all[static_cast<std::size_t>(flipped - 1)][1], all[static_cast<std::size_t>(flipped - 1)][2]);
  if (kept.empty()) return all;
  std::vector<std::array<int, 3>> some;
  for (int k : kept) some.push_back(all[static_cast<std::size_t>(k - 1)]);
  return some;
}

// Code 0 means a sound mesh and 2 that no triangle was left to check. The faults are 3 for an edge
// with more than two triangles, 4 for a vertex where separate fans meet, 5 for pieces apart, 6 for
// neighbours of opposite orientation and 7 for a coordinate that is not finite. Sound neighbours
// run along their shared edge in opposite directions: {1, 2, 3} goes from 3 to 1 and {1, 3, 4}
// from 1 to 3, whereas {1, 4, 3} also goes from 3 to 1 and gives 6.
TEST_F(VOQCldGenServicesTest, CheckMeshTellsTheFirstFaultOfTheMeshes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* why;
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<int, 3>> triangles;
    std::vector<int> inactive;
    // With 0 the inactive triangles are left out of the check; with 1 they count like the others.
    int option;
    int code;
  } cases[] = {
      {"two triangles sharing an edge", kStrip, {{1, 2, 3}, {1, 3, 4}}, {}, 0, 0},
      {"a third triangle on the shared edge", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 1, 1}},
       {{1, 2, 3}, {1, 3, 4}, {3, 1, 5}}, {}, 0, 3},
      {"the third triangle inactive is not checked", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 1, 1}},
       {{1, 2, 3}, {1, 3, 4}, {3, 1, 5}}, {3}, 0, 0},
      {"option 1 checks inactive triangles too", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 1, 1}},
       {{1, 2, 3}, {1, 3, 4}, {3, 1, 5}}, {3}, 1, 3},
      {"a bow-tie: two triangles sharing one vertex", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}},
       {{1, 2, 3}, {3, 4, 5}}, {}, 0, 4},
      {"two pieces apart", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}, {6, 5, 0}, {5, 6, 0}},
       {{1, 2, 3}, {4, 5, 6}}, {}, 0, 5},
      {"neighbours of opposite orientations", kStrip, {{1, 2, 3}, {1, 4, 3}}, {}, 0, 6},
      {"a vertex that is not finite", {{0, 0, 0}, {1, 0, 0}, {1, nan, 0}}, {{1, 2, 3}}, {}, 0, 7},
      {"every triangle inactive: nothing to check", kStrip, {{1, 2, 3}, {1, 3, 4}}, {1, 2}, 0, 2},
      {"a 3 x 3 grid: its middle vertex closes its fan", Grid3(), GridTriangles({}), {}, 0, 0},
      {"a 3 x 3 grid without two opposite squares: two fans meet at the middle", Grid3(),
       GridTriangles({1, 2, 7, 8}), {}, 0, 4},
      {"a 3 x 3 grid with one triangle turned over", Grid3(), GridTriangles({}, 8), {}, 0, 6},
      {"a 3 x 3 grid with the triangle turned over inactive", Grid3(), GridTriangles({}, 8), {8}, 0, 0},
  };
  // Each case gets a new body and feature, so no mesh carries over from one case to the next.
  for (const Case& c : cases)
    EXPECT_EQ(VOQCldGenServices::CheckMesh(MeshFeature(c.points, c.triangles, c.inactive), c.option), c.code) << c.why;
}

TEST_F(VOQCldGenServicesTest, CheckMeshWithoutMeshes) {
  // A null feature has a code of its own, 1. A feature without a cloud body and one whose body has
  // no mesh both give 2, the same as a mesh with every triangle inactive.
  EXPECT_EQ(VOQCldGenServices::CheckMesh(nullptr, 0), 1);
  EXPECT_EQ(VOQCldGenServices::CheckMesh(Make(), 0), 2) << "no cloud body";
  VOQCldBody* body = factory_->CreateCldBody();
  VOQCldCloud* cloud = factory_->CreateCldCloud(body);
  cloud->AddPoint(1, 2, 3);
  body->AddCell(cloud);
  VOQISpecObject_var points = Make();
  points->SetResult(body);
  EXPECT_EQ(VOQCldGenServices::CheckMesh(points, 0), 2) << "a point set only";
}

TEST_F(VOQCldGenServicesTest, CheckMeshLooksAtEachMeshCellAlone) {
  // Two sound cells side by side in one body: apart from each other, but each in one piece.
  VOQCldBody* body = factory_->CreateCldBody();
  // The strips lie 10 apart in x and share no vertex. Checked together they would be two pieces,
  // code 5; checked cell by cell each is sound, so the answer is 0.
  for (double shift : {0.0, 10.0}) {
    VOQCldPolygon* polygon = factory_->CreateCldPolygon(body);
    for (const auto& p : kStrip) polygon->AddVertex(VOQMathPoint(p[0] + shift, p[1], p[2]));
    polygon->AddTriangle(1, 2, 3);
    polygon->AddTriangle(1, 3, 4);
    body->AddCell(polygon);
  }
  VOQISpecObject_var feature = Make();
  feature->SetResult(body);
  EXPECT_EQ(VOQCldGenServices::CheckMesh(feature, 0), 0);
}

}  // namespace

namespace {

// The mesh check of a raster's lattice mesh answers as that of the same mesh stored: a whole
// grid, one with a coordinate that is not finite (in the first chunk of points looked at, and
// in the last of a grid of several), and grids with voids (which take the full check): one
// that cuts the mesh in two, one next to the border that pinches a vertex between two fans.
TEST_F(VOQCldGenServicesTest, CheckMeshOfALatticeMeshAnswersAsTheStoredMesh) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* why;
    // In the default grid of 4 rows and 5 columns node n lies in row n / 5, column n % 5, counted
    // from 0. Nodes 2, 7, 12 and 17 are therefore the whole of column 2, and node 6 is row 1,
    // column 1.
    std::vector<int> voids;  // nodes of the grid, row-major
    // Counts from 1, unlike the voids, which is why 0 is free to mean none. The value 260 * 260
    // names the last point of the large grid.
    int moved;               // a point given a coordinate that is not finite, 0 for none
    int code;
    int rows = 4, columns = 5;
  } cases[] = {
      {"a whole grid", {}, 0, 0},
      {"a whole grid with a point not finite", {}, 6, 7},
      {"a whole grid of several chunks with its last point not finite", {}, 260 * 260, 7, 260, 260},
      {"a column of voids cuts it in two", {2, 7, 12, 17}, 0, 5},
      {"a void one column in from the border pinches a vertex", {6}, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const double geo[6] = {100.0, 2.0, 0.0, 50.0, 0.0, -2.0};
    auto lattice = std::make_shared<VOQCldLattice>(geo, 1, c.rows, c.columns);
    std::vector<double> z;
    std::vector<std::uint32_t> nodes;
    for (std::uint32_t n = 0; n < static_cast<std::uint32_t>(c.rows * c.columns); ++n)
      if (std::find(c.voids.begin(), c.voids.end(), static_cast<int>(n)) == c.voids.end()) {
        z.push_back(0.5 * n);
        nodes.push_back(n);
      }
    // A whole grid is handed over with an empty node list; only a grid with voids names the nodes
    // of its samples.
    if (c.voids.empty()) nodes.clear();
    lattice->SetSamples(z, nodes);
    // Samples are set before triangles, and both before Finish. The polygon receives the lattice
    // only after that.
    ASSERT_TRUE(lattice->SetTriangles(true));
    lattice->Finish();
    VOQCldBody* body = factory_->CreateCldBody();
    VOQCldPolygon* onLattice = factory_->CreateCldPolygon(body);
    ASSERT_EQ(onLattice->SetLattice(lattice), S_OK);
    body->AddCell(onLattice);
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<int, 3>> triangles;
    // Reads the mesh back through the polygon's own points and triangles, so the stored copy has
    // the same numbering. This comes before the point is moved, and the same change is then made
    // to both sides.
    for (int v = 1; v <= onLattice->GetNbPoints(0); ++v) {
      double p[3];
      onLattice->GetPoint(v, p);
      points.push_back({p[0], p[1], p[2]});
    }
    for (int t = 1; t <= onLattice->GetNbTriangles(1); ++t) {
      std::array<int, 3> v{};
      onLattice->GetTriangle(t, v.data());
      triangles.push_back(v);
    }
    if (c.moved) {
      // SetPoint counts from 1 and the vector from 0: point 6 is points[5], and point 67600 of the
      // large grid is points[67599].
      onLattice->SetPoint(c.moved, VOQMathPoint(1.0, nan, 2.0));
      points[static_cast<std::size_t>(c.moved - 1)] = {1.0, nan, 2.0};
    }
    // Had the move turned the polygon into an ordinary stored mesh, the comparison below would set
    // two stored meshes against each other and prove nothing about the lattice.
    ASSERT_NE(onLattice->Lattice(), nullptr) << "the triangles are still the lattice's";
    VOQISpecObject_var feature = Make();
    feature->SetResult(body);
    EXPECT_EQ(VOQCldGenServices::CheckMesh(feature, 0), c.code);
    // The same points and triangles stored cell by cell must give the same code, so a shortcut
    // taken for lattices cannot drift away from the full check.
    EXPECT_EQ(VOQCldGenServices::CheckMesh(MeshFeature(points, triangles, {}), 0), c.code);
  }
}

}  // namespace
