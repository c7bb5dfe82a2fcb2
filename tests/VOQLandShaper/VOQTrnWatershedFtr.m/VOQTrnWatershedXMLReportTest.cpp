// The watershed XML report: its figures and texts in the user's units, the basins and
// catchment areas it selects, the order of its elements, interruptions, refused catchments,
// geolocated key points; the file read back with pugixml. The exporter runs on a small set of
// basins made here; the feature's XMLExport on its pits in a bowl.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "VOQCldPolyMesh.h"
#include "VOQExtremeScaleServices.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQILinkableObject.h"
#include "VOQIPLMComponent.h"
#include "VOQSysTemporaryDirectory.h"
#include "VOQTrnWatershedFtrXMLExporter.h"
#include "VOQWatershedBuildFixture.h"

namespace {

// Writes watershed reports to a temporary file, reads them back with pugixml and compares element
// names, attribute order and formatted figures. One fixture calls the exporter directly on a
// hand-made set of basins and catchment areas; the other goes through the feature, whose build
// supplies them. In the first, a test shapes the report by editing the shared set, the catchment
// list or the current units before it calls Export, which leaves the result in one document that
// the query helpers read. An export may rightly leave no file, so tests check for the file as well
// as the return code.
std::vector<std::string> ChildNames(const pugi::xml_node& node) {
  std::vector<std::string> names;
  for (pugi::xml_node child : node.children()) names.push_back(child.name());
  return names;
}
// Names come back in document order, so comparing the whole list also fixes the order in which the
// attributes are written.
std::vector<std::string> AttributeNames(const pugi::xml_node& node) {
  std::vector<std::string> names;
  for (pugi::xml_attribute a : node.attributes()) names.push_back(a.name());
  return names;
}
// With pugixml a missing node or attribute reads as an empty string, so an absent figure shows up
// as a failed comparison and not as a crash.
std::string Value(const pugi::xml_node& node, const char* attribute) { return node.attribute(attribute).value(); }

class VOQTrnWatershedXMLReportTest : public VOQWatershedFixture {
 protected:
  // A mesh of four triangles over six vertices, and five basins on it: basin 1 (triangles 1,
  // 2) has the figures of the report's examples; the others are small.
  void SetUp() override {
    VOQWatershedFixture::SetUp();
    VOQCldPolyMesh* mesh = VOQCldPolyMesh::Create();
    // Vertices are numbered from 1 in the order added, and the triangles, sinks and outlets below
    // use those numbers. Vertex 2, for example, is (1000, 0, 50).
    for (const VOQMathPoint& p :
         {VOQMathPoint(0, 0, 0), VOQMathPoint(1000, 0, 50), VOQMathPoint(0, 1000, 70), VOQMathPoint(1000, 1000, 70),
          VOQMathPoint(2000, 0, 30), VOQMathPoint(2000, 1000, 20)})
      mesh->AddVertex(p);
    mesh->AddTriangle(1, 2, 4);
    mesh->AddTriangle(1, 4, 3);
    mesh->AddTriangle(2, 5, 6);
    mesh->AddTriangle(2, 6, 4);
    set_.SetMesh(mesh);
    // Lengths are in millimetres: a depth of 1234.5 reads as 1.23 m, an area of 2500000 as 2.500
    // square metres. The sink is vertex 1 and the outlet vertex 2.
    AddBasin(1, {1, 2}, 1, 2, 1234.5, 2500000.0, 6543.21, {255, 128, 0});
    // Basins 2 to 5 share the same two triangles, sink and outlet; they differ in name and in
    // depth, which is 20, 30, 40 and 50.
    for (int id = 2; id <= 5; ++id) AddBasin(id, {3, 4}, 6, 5, 10.0 * id, 1.0e6, 4000.0, {1, 2, 3});
    terrain_ = Make("TrnSurface", "VeltrixPhase2.feat");
    // The order 3, 1, 0 is what the input type texts are later checked against: Polyline, Point,
    // Undifined.
    for (int type : {3, 1, 0}) AddCatchment(static_cast<ContributionInputType>(type), 2500000.0, 6543.21);
    // Lengths and areas have separate current units, so both are switched to metres. The setting
    // is shared beyond this fixture, which is why TearDown resets it.
    ASSERT_EQ(VOQExtremeScaleServices::SetCurrentUnit("M"), S_OK);
    ASSERT_EQ(VOQExtremeScaleServices::SetCurrentUnit("M2"), S_OK);
    path_ = VOQSysTemporaryDirectory::MakeFile("report.xml", "VOQTrnWatershedXMLReportTest");
    // The path must be free of any file before a test starts, because the existence of the file is
    // taken as proof that the exporter wrote it.
    std::filesystem::remove(path_);
  }
  void TearDown() override {
    VOQExtremeScaleServices::ResetCurrentUnits();
    std::filesystem::remove(path_);
    // The terrain reference is let go before the base fixture takes down what it was made in.
    terrain_ = nullptr;
    VOQWatershedFixture::TearDown();
  }
  void AddBasin(int id, std::vector<int> triangles, int sink, int outlet, double depth, double area, double perimeter,
                std::array<unsigned char, 3> colour) {
    // The record handed to set_.records keeps the address of this entry, so the entry must stay
    // where it is while further basins are added.
    VOQPolyWatershedBasin_t& record = set_.segmentationData.basins[id];
    record.triangles = std::move(triangles);
    record.sinkVertex = sink;
    record.outletVertex = outlet;
    record.depth = depth;
    record.area = area;
    record.perimeter = perimeter;
    VOQCldPolygon* polygon = Polygon(Watershed_Type_Segmentation);
    Name(polygon, ("Basin." + std::to_string(id)).c_str());
    Colour(polygon, colour[0], colour[1], colour[2]);
    set_.records.emplace_back(&record, polygon);
  }
  VOQCldPolygon* AddCatchment(ContributionInputType type, double area, double perimeter) {
    VOQCldPolygon* polygon = Polygon(WatershedType_Undefined);
    VOQTrnWatershedAttributes* attribute = Mark(polygon, Watershed_Type_Contribution);
    attribute->SetContributionInputType(type);
    attribute->SetAreaAttribute(area);
    attribute->SetPerimeterAttribute(perimeter);
    // The size is read before the new area is appended, so names start at 1 while the blue value
    // below starts at 0. That blue value lets a test recognise each area by its position.
    Name(polygon, ("Catchment area." + std::to_string(catchments_.size() + 1)).c_str());
    Colour(polygon, 9, 8, static_cast<unsigned char>(catchments_.size()));
    catchments_.emplace_back(polygon);
    return polygon;
  }
  // The feature's progress callback, made afresh.
  VOQTrnWatershedFtrCallBack* Callback() {
    VOQTrnWatershedFtrCallBack* callback = nullptr;
    watershed_->GetCallBack(callback);
    return callback;
  }
  HRESULT Export(std::vector<VOQTrnWatershedFtrBasin> basins, std::vector<VOQCldPolygon_var> catchments,
                 VOQTrnWatershedFtrCallBack* callback = nullptr) {
    // Each export starts without report, and the report written is read back at once.
    std::filesystem::remove(path_);
    // Without this reset, an export that writes nothing would leave the previous report in place
    // and the queries would answer from it.
    read_.reset();
    // The exporter gets the addresses of the fixture's set and catchment list, so changes a test
    // makes to them beforehand take effect. The null argument stands where the feature would go,
    // which is why the longest path length reads 0.000.
    VOQTrnWatershedFtrXMLExporter exporter(&set_, terrain_, &catchments_, nullptr);
    exporter.SetCallBack(callback);
    const HRESULT hr = exporter.Export(VOQUnicodeString(path_), &basins, &catchments);
    // A missing file is no failure here, since refused and interrupted exports leave none; the
    // caller checks Written() when it matters.
    if (Written()) {
      EXPECT_TRUE(read_.load_file(path_.c_str())) << "the report reads back";
    }
    return hr;
  }
  // When nothing was read this is a null node, and the lookups made on it give null nodes and
  // empty lists in turn.
  pugi::xml_node Report() const { return read_.child("WatershedReport"); }
  bool Written() const { return std::filesystem::exists(path_); }
  // The cell names of the report's basins and catchment areas.
  std::vector<std::string> Names(const char* group, const char* item) {
    std::vector<std::string> names;
    for (pugi::xml_node node : Report().child(group).children(item)) names.push_back(Value(node, "CellName"));
    return names;
  }

  VOQTrnWatershedFtrSetOfBasins set_;
  std::vector<VOQCldPolygon_var> catchments_;
  VOQISpecObject_var terrain_;
  std::string path_;
  pugi::xml_document read_;
};

TEST_F(VOQTrnWatershedXMLReportTest, FiguresAreWrittenInTheUsersUnitsWithTheirDecimals) {
  ASSERT_EQ(Export({}, {}), S_OK);
  const pugi::xml_node report = Report();
  // The list is compared in order, so it also fixes that basins come before catchment areas and
  // the units come last.
  EXPECT_EQ(ChildNames(report),
            (std::vector<std::string>{"WatershedSegmentation", "WatershedContribution", "ParamsNode"}));
  const pugi::xml_node basin = report.child("WatershedSegmentation").child("Basin");
  EXPECT_EQ(Value(basin, "CellName"), "Basin.1");
  const pugi::xml_node figures = basin.child("BasinAttributes");
  EXPECT_EQ(AttributeNames(figures), (std::vector<std::string>{"Area", "Depth", "Perimeter", "LongestPathLength"}));
  // Basin areas and perimeters have three decimals and depths two: 6543.21 mm gives 6.543 and
  // 1234.5 mm gives 1.23. The catchment areas further down show the same area and perimeter with
  // two, as 2.50 and 6.54.
  EXPECT_EQ(Value(figures, "Area"), "2.500");
  EXPECT_EQ(Value(figures, "Depth"), "1.23");
  EXPECT_EQ(Value(figures, "Perimeter"), "6.543");
  EXPECT_EQ(Value(figures, "LongestPathLength"), "0.000") << "no feature to ask";
  EXPECT_EQ(ChildNames(figures),
            (std::vector<std::string>{"LowestPointCoord", "HighestPointCoord", "BasinColor", "OutletPointCoord"}));
  const pugi::xml_node colour = figures.child("BasinColor");
  EXPECT_EQ(AttributeNames(colour), (std::vector<std::string>{"red", "green", "blue"}));
  EXPECT_EQ(std::vector<std::string>({Value(colour, "red"), Value(colour, "green"), Value(colour, "blue")}),
            (std::vector<std::string>{"255", "128", "0"}));
  const pugi::xml_node outlet = figures.child("OutletPointCoord");
  EXPECT_EQ(AttributeNames(outlet), (std::vector<std::string>{"xOutlet", "yOutlet", "zOutlet"}));
  // The outlet is vertex 2 at (1000, 0, 50) mm, which is 1.00, 0.00 and 0.05 in metres.
  EXPECT_EQ(std::vector<std::string>({Value(outlet, "xOutlet"), Value(outlet, "yOutlet"), Value(outlet, "zOutlet")}),
            (std::vector<std::string>{"1.00", "0.00", "0.05"}));
  EXPECT_EQ(Value(figures.child("LowestPointCoord"), "zLowest"), "0.00");
  // Vertices 4 (1000, 1000, 70) and 3 (0, 1000, 70) share the greatest z: triangle 1 reaches 4
  // first.
  const pugi::xml_node highest = figures.child("HighestPointCoord");
  EXPECT_EQ(Value(highest, "xHighest"), "1.00");
  EXPECT_EQ(Value(highest, "zHighest"), "0.07");

  const std::vector<std::string> inputTypes = {"Polyline", "Point", "Undifined"};
  std::size_t k = 0;
  for (pugi::xml_node catchment : report.child("WatershedContribution").children("CatchmentArea")) {
    const pugi::xml_node attributes = catchment.child("CatchmentAreaAttributes");
    EXPECT_EQ(AttributeNames(attributes), (std::vector<std::string>{"Area", "Perimeter", "InputType"}));
    EXPECT_EQ(Value(attributes, "Area"), "2.50");
    EXPECT_EQ(Value(attributes, "Perimeter"), "6.54");
    // This stops the test before an unexpected fourth area would index past the end of the
    // expected texts.
    ASSERT_LT(k, inputTypes.size());
    EXPECT_EQ(Value(attributes, "InputType"), inputTypes[k]);
    EXPECT_EQ(Value(attributes.child("CatchmentAreaColor"), "blue"), std::to_string(k));
    ++k;
  }
  // A loop over no elements would pass silently, so the count proves that all three areas were
  // compared.
  EXPECT_EQ(k, 3u);
  EXPECT_EQ(Value(report.child("ParamsNode"), "DepthUnit"), "m");
  // The two escaped bytes are the UTF-8 form of the superscript two, so the unit reads as square
  // metres.
  EXPECT_EQ(Value(report.child("ParamsNode"), "AreaUnit"), "m\xC2\xB2");

  // The default units are millimetres: the model's own figures.
  VOQExtremeScaleServices::ResetCurrentUnits();
  ASSERT_EQ(Export({}, {}), S_OK);
  // Only the unit changes and not the number of decimals: the same depth now reads 1234.50.
  EXPECT_EQ(Value(Report().child("WatershedSegmentation").child("Basin").child("BasinAttributes"), "Depth"), "1234.50");
  EXPECT_EQ(Value(Report().child("ParamsNode"), "DepthUnit"), "mm");
}

TEST_F(VOQTrnWatershedXMLReportTest, TheSelectionDecidesWhatIsExported) {
  // These are copies, so they do not depend on the set's own list, which is emptied at the end of
  // the test.
  const std::vector<VOQTrnWatershedFtrBasin> all = set_.records;
  const std::vector<VOQTrnWatershedFtrBasin> two = {all[1], all[3]};
  const std::vector<std::string> allBasins = {"Basin.1", "Basin.2", "Basin.3", "Basin.4", "Basin.5"};
  const std::vector<std::string> allCatchments = {"Catchment area.1", "Catchment area.2", "Catchment area.3"};
  // Two empty lists mean everything. Once something is chosen, a kind with an empty list is left
  // out, so choosing every basin drops the catchment areas. The fifth case is the least obvious:
  // all three catchment areas chosen beside two basins give no catchment areas in the report.
  struct Case {
    const char* why;
    std::vector<VOQTrnWatershedFtrBasin> basins;
    std::vector<VOQCldPolygon_var> catchments;
    std::vector<std::string> basinNames, catchmentNames;
  } cases[] = {
      {"nothing chosen: everything", {}, {}, allBasins, allCatchments},
      {"two of five basins", two, {}, {"Basin.2", "Basin.4"}, {}},
      {"every basin", all, {}, allBasins, {}},
      {"one catchment area", {}, {catchments_[1]}, {}, {"Catchment area.2"}},
      {"two basins and every catchment area", two, catchments_, {"Basin.2", "Basin.4"}, {}},
      {"one of each", {all[0]}, {catchments_[2]}, {"Basin.1"}, {"Catchment area.3"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Export(c.basins, c.catchments), S_OK) << c.why;
    EXPECT_EQ(Names("WatershedSegmentation", "Basin"), c.basinNames) << c.why;
    EXPECT_EQ(Names("WatershedContribution", "CatchmentArea"), c.catchmentNames) << c.why;
    // In pugixml an empty node is a null one, so this checks that a group with nothing to show is
    // absent altogether. The name lists alone could not tell a missing group from one without
    // items.
    EXPECT_EQ(Report().child("WatershedSegmentation").empty(), c.basinNames.empty()) << c.why;
    EXPECT_EQ(Report().child("WatershedContribution").empty(), c.catchmentNames.empty()) << c.why;
  }
  set_.records.clear();
  catchments_.clear();
  // Earlier reports are cleared so that the count of 1 below belongs to this refused export alone.
  VOQAssertionRecord::Clear();
  EXPECT_EQ(Export({}, {}), E_UNEXPECTED) << "nothing to export";
  EXPECT_FALSE(Written());
  EXPECT_EQ(Reports("VOQTrnWatershedFtrXMLExporter"), 1);
}

TEST_F(VOQTrnWatershedXMLReportTest, BasinsWithoutTrianglesOrKeyPointsGiveLessAndCountLess) {
  VOQPolyWatershedBasin_t empty, pointless = set_.segmentationData.basins[2];
  // Vertices count from 1, so 0 stands for no outlet. The record is a copy, and basin 2 in the set
  // keeps its outlet.
  pointless.outletVertex = 0;
  ASSERT_EQ(watershed_->SetDisplayMode(1), S_OK);
  VOQWatershedObserver* observer = VOQWatershedObserver::Make();
  VOQITrnWatershedObservable_var(feature_)->AddObserver(observer);
  // Three chosen basins: one without triangles, one without outlet, one whole.
  ASSERT_EQ(Export({{&empty, nullptr}, {&pointless, nullptr}, set_.records[0]}, {}, Callback()), S_OK);
  const pugi::xml_node segmentation = Report().child("WatershedSegmentation");
  // The basin without triangles gets no element at all. The one without outlet does, but its null
  // polygon leaves the name empty.
  EXPECT_EQ(Names("WatershedSegmentation", "Basin"), (std::vector<std::string>{"", "Basin.1"}));
  const pugi::xml_node first = segmentation.child("Basin").child("BasinAttributes");
  // A missing outlet also costs the basin its lowest and highest points, although its sink is
  // still set.
  EXPECT_EQ(ChildNames(first), std::vector<std::string>{}) << "the figures, no point, no colour";
  // The copy has the depth of basin 2, 20 mm, which is 0.02 m.
  EXPECT_EQ(Value(first, "Depth"), "0.02");
  // Only the whole basin reports: 0 of 3 at its end, which is no growth; the other two count
  // neither.
  std::vector<double> reported;
  for (const auto& h : observer->heard)
    if (h.what == "progress") reported.push_back(h.percentage);
  EXPECT_EQ(reported, std::vector<double>{});
  // The observer is taken off the feature before its reference is given up, so the feature is not
  // left with an observer that may be gone.
  VOQITrnWatershedObservable_var(feature_)->RemoveObserver(observer);
  observer->Release();
}

TEST_F(VOQTrnWatershedXMLReportTest, AnInterruptionBeforeABasinWritesNothing) {
  VOQTrnWatershedFtrCallBack* callback = Callback();
  // The interruption is requested before the export starts, so it is already pending when the
  // first basin comes up. The export then returns S_OK, and only the missing file shows that it
  // stopped.
  ASSERT_EQ(watershed_->Interrupt(), S_OK);
  EXPECT_EQ(Export({}, {}, callback), S_OK);
  EXPECT_FALSE(Written());

  // Without basins the first catchment area goes in before the interruption is seen.
  set_.records.clear();
  EXPECT_EQ(Export({}, {}, callback), S_OK);
  ASSERT_TRUE(Written());
  // The same callback still carries the interruption. For catchment areas it is noticed only after
  // one has been written, so one of the three appears.
  EXPECT_EQ(Names("WatershedContribution", "CatchmentArea"), (std::vector<std::string>{"Catchment area.1"}));
  EXPECT_FALSE(Report().child("ParamsNode").empty()) << "the report is whole, only shorter";
}

TEST_F(VOQTrnWatershedXMLReportTest, ACatchmentWithoutWatershedAttributeIsRefused) {
  // The polygon is deliberately left unmarked, so it carries no watershed attribute from which
  // area, perimeter or input type could be read.
  VOQCldPolygon* bare = Polygon(WatershedType_Undefined);
  EXPECT_EQ(Export({}, {VOQCldPolygon_var(bare)}), E_UNEXPECTED);
  EXPECT_FALSE(Written());
  // A catchment cell that is no polygon stands as a null entry: refused alike, where the
  // platform would raise its null-handle error.
  catchments_.emplace_back(nullptr);
  // Nothing is chosen, so the export covers the whole catchment list and comes upon the null entry
  // just added. The five valid basins do not save the report: no file is written.
  EXPECT_EQ(Export({}, {}), E_UNEXPECTED);
  EXPECT_FALSE(Written());
}

TEST_F(VOQTrnWatershedXMLReportTest, KeyPointsArePlacedInTheGeolocationOfTheTerrainsPart) {
  VOQILinkableObject_var linkable = static_cast<VOQBaseUnknown*>(document_);
  VOQIPLMComponent* component = nullptr;
  ASSERT_EQ(linkable->GetPLMComponent(component), S_OK);
  VOQIPLMComponent_var reference;
  reference.Attach(component);
  const VOQIGLGeolocalisable_var geolocalisable(reference);
  ASSERT_TRUE(geolocalisable);
  // The origin is in millimetres and is added to each key point. The outlet at (1000, 0, 50)
  // becomes (500001000, 5000000000, 150), written in metres as 500001.00, 5000000.00 and 0.15.
  ASSERT_EQ(geolocalisable->AddGeolocation("EPSG:32631", {500000000.0, 5000000000.0, 100.0}), S_OK);
  ASSERT_EQ(Export({set_.records[0]}, {}), S_OK);
  const pugi::xml_node outlet =
      Report().child("WatershedSegmentation").child("Basin").child("BasinAttributes").child("OutletPointCoord");
  EXPECT_EQ(std::vector<std::string>({Value(outlet, "xOutlet"), Value(outlet, "yOutlet"), Value(outlet, "zOutlet")}),
            (std::vector<std::string>{"500001.00", "5000000.00", "0.15"}));
  // The geolocation was put on the component of the fixture's document, so it is taken off again
  // once the figures are checked.
  ASSERT_EQ(geolocalisable->RemoveGeolocation(), S_OK);
}

// The feature's own report, on its pits in a bowl with two catchment areas.
class VOQTrnWatershedXMLExportTest : public VOQWatershedBuildFixture {
 protected:
  void SetUp() override {
    VOQWatershedBuildFixture::SetUp();
    path_ = VOQSysTemporaryDirectory::MakeFile("watershed.xml", "VOQTrnWatershedXMLExportTest");
    std::filesystem::remove(path_);
    SetInputs({PointInput(20.3, 4.6, 0), PointInput(-5.2, 3.1, 0)});
    ASSERT_EQ(Build(0x50), S_OK) << Message();
    // The build has already reported to the observer; forgetting that leaves only what the export
    // itself announces.
    observer_->heard.clear();
  }
  void TearDown() override {
    std::filesystem::remove(path_);
    VOQWatershedBuildFixture::TearDown();
  }
  std::string path_;
};

TEST_F(VOQTrnWatershedXMLExportTest, TheFeatureReportsItsBasinsAndCatchmentsAndSaysSo) {
  // Two empty selections ask for everything, here three basins and two catchment areas.
  ASSERT_EQ(watershed_->XMLExport(VOQUnicodeString(path_), {}, {}), S_OK);
  EXPECT_EQ(Told(), (std::vector<std::string>{"done 9"}));
  pugi::xml_document read;
  ASSERT_TRUE(read.load_file(path_.c_str()));
  const pugi::xml_node report = read.child("WatershedReport");
  std::vector<std::string> basins, catchments;
  double longest = 0.0;
  for (pugi::xml_node basin : report.child("WatershedSegmentation").children("Basin")) {
    basins.push_back(Value(basin, "CellName"));
    // The conversion throws on an empty text, so a basin without this attribute fails the test and
    // is not counted as zero.
    longest = std::max(longest, std::stod(Value(basin.child("BasinAttributes"), "LongestPathLength")));
  }
  for (pugi::xml_node area : report.child("WatershedContribution").children("CatchmentArea"))
    catchments.push_back(Value(area, "CellName"));
  EXPECT_EQ(basins, (std::vector<std::string>{Text("Type.WatershedSegmentation") + ".1",
                                              Text("Type.WatershedSegmentation") + ".2",
                                              Text("Type.WatershedSegmentation") + ".3"}));
  EXPECT_EQ(catchments, (std::vector<std::string>{Text("Type.WatershedContribution") + ".1",
                                                  Text("Type.WatershedContribution") + ".2"}));
  EXPECT_GT(longest, 1.0) << "the longest flow paths are measured (millimetres)";

  // A basin polygon that the working set does not know is left out.
  std::filesystem::remove(path_);
  VOQCldPolygon* stranger = factory_->CreateCldPolygon(Built());
  // Dropping the unknown polygon leaves the selection empty, which again means everything: the
  // report has all three basins, not none.
  ASSERT_EQ(watershed_->XMLExport(VOQUnicodeString(path_), {VOQCldPolygon_var(stranger)}, {}), S_OK);
  ASSERT_TRUE(read.load_file(path_.c_str()));
  EXPECT_EQ(std::distance(read.child("WatershedReport").child("WatershedSegmentation").children("Basin").begin(),
                          read.child("WatershedReport").child("WatershedSegmentation").children("Basin").end()),
            3);
}

TEST_F(VOQTrnWatershedXMLExportTest, ACatchmentCellThatIsNoPolygonMakesNoReport) {
  // The scan carries the contribution mark, so it counts among the catchment cells although it is
  // no polygon. With nothing chosen the export has to deal with it and refuses, as the exporter
  // does for a null entry.
  Mark(Scan(WatershedType_Undefined, Built()), Watershed_Type_Contribution);
  EXPECT_EQ(watershed_->XMLExport(VOQUnicodeString(path_), {}, {}), E_UNEXPECTED);
  EXPECT_FALSE(std::filesystem::exists(path_));
  // The end is announced on failure too, with the same text as after a successful export, so
  // observers cannot tell the two apart from it; the return code can.
  EXPECT_EQ(Told(), (std::vector<std::string>{"done 9"})) << "the observers hear it ended";
}

}  // namespace
