// The geometric modeler's attributes on cloud cells: identifiers, creation, attach and
// look-up, cell names and colours, survey marks, the stored form.
#include <gtest/gtest.h>

#include <sstream>

#include "VOQCldCellAttributes.h"
#include "VOQCldSurveyPntAttr.h"
#include "VOQCloudGeometryFixture.h"
#include "VOQFaultPoints.h"
#include "VOQIZEKObject.h"
#include "VOQZEKStream.h"

namespace {
// A module-like attribute class registered by a test.
class VOQTestMarkAttr : public VOQZEKStreamAttribute {
 public:
  int mark = 0;
  // Pointers, because the test makes its identifiers as locals to play a module being loaded and
  // unloaded. id must be set to the live identifier before an attribute is made, while def is read
  // again after the first identifier is gone.
  static VOQZEKAttrId* id;
  static VOQZEKAttributeDef* def;
  const VOQZEKAttrId* GetZEKAttrId() const override { return id; }
  VOQZEKAttributeDef* GetAttributeDef() const override { return def; }
  // Handed to SecureInit as the class's factory. Whoever receives the attribute gives it up with
  // Release, not delete.
  static VOQZEKAttribute* Make() { return new VOQTestMarkAttr(); }
};
VOQZEKAttrId* VOQTestMarkAttr::id = nullptr;
VOQZEKAttributeDef* VOQTestMarkAttr::def = nullptr;
}  // namespace

using VOQZEKAttributeTest = VOQCloudGeometryFixture;

TEST_F(VOQZEKAttributeTest, AnIdentifierRegistersOnceAndItsFactoryGoesWithIt) {
  // The parent class has to be registered before a class derived from it; the orphan at the end of
  // this test shows the refusal.
  ASSERT_EQ(VOQZEKStreamAttribute::VOQZEKAttrIdSecureInit(), 1);
  {
    // This scope stands for the time a module stays loaded: leaving it destroys the identifier.
    VOQZEKAttrId id;
    VOQTestMarkAttr::id = &id;
    ASSERT_EQ(id.SecureInit("VOQTestMarkAttr", "VOQTestMarkAttrId", &VOQZEKStreamAttribute::_UAID, 1,
                            &VOQTestMarkAttr::Make, 0, VOQTestMarkAttr::def),
              1);
    VOQZEKAttributeDef* again = nullptr;
    // Registering the same identifier again reports success but ignores the new names, and hands
    // back the definition made the first time.
    EXPECT_EQ(id.SecureInit("Other", "Other", nullptr, 0, nullptr, 0, again), 1);
    EXPECT_EQ(again, VOQTestMarkAttr::def) << "a second registration changes nothing";
    EXPECT_STREQ(VOQTestMarkAttr::def->GetClassName(), "VOQTestMarkAttr");
    EXPECT_EQ(VOQZEKAttrId::Find("VOQTestMarkAttrId"), &id);
    // The identifier was registered under VOQZEKStreamAttribute, so the answer has to come through
    // that parent. The relation runs one way only, as the next check shows.
    EXPECT_TRUE(id.IsAKindOf(&VOQZEKAttribute::_UAID));
    EXPECT_FALSE(VOQZEKAttribute::_UAID.IsAKindOf(&id));

    VOQZEKAttrId rival;
    VOQZEKAttributeDef* none = nullptr;
    // The class name is new but the identifier name is taken, and it is the latter that must be
    // unique among live identifiers.
    EXPECT_EQ(rival.SecureInit("Rival", "VOQTestMarkAttrId", nullptr, 0, nullptr, 0, none), 0)
        << "a live identifier holds the name";

    VOQZEKAttribute* made = VOQZEKAttribute::CreateAttribute(&id);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->IsPersistent(), 1);
    made->Release();
  }
  // The identifier is gone, as when its module is unloaded: nothing calls its factory.
  EXPECT_EQ(VOQZEKAttrId::Find("VOQTestMarkAttrId"), nullptr);
  // The definition outlives its identifier but drops the factory, since a function pointer into an
  // unloaded module could no longer be called.
  EXPECT_EQ(VOQTestMarkAttr::def->GetFactory(), nullptr);
  {
    VOQZEKAttrId reloaded;
    VOQZEKAttributeDef* def = nullptr;
    ASSERT_EQ(reloaded.SecureInit("VOQTestMarkAttr", "VOQTestMarkAttrId", &VOQZEKStreamAttribute::_UAID, 1,
                                  &VOQTestMarkAttr::Make, 0, def),
              1);
    EXPECT_EQ(def, VOQTestMarkAttr::def) << "a module loaded again finds its definition";
    // The earlier identifier no longer exists, so the class must point at the new one before an
    // attribute is made.
    VOQTestMarkAttr::id = &reloaded;
    VOQZEKAttribute* made = VOQZEKAttribute::CreateAttribute(&reloaded);
    EXPECT_NE(made, nullptr);
    if (made) made->Release();
  }

  VOQZEKAttrId unregistered;
  // Creation returns null, not an error code, for an identifier never registered, a class without
  // a factory and a null identifier, so callers have to test the result.
  EXPECT_EQ(VOQZEKAttribute::CreateAttribute(&unregistered), nullptr);
  EXPECT_EQ(VOQZEKAttribute::CreateAttribute(&VOQZEKStreamAttribute::_UAID), nullptr) << "abstract";
  EXPECT_EQ(VOQZEKAttribute::CreateAttribute(nullptr), nullptr);
  VOQZEKAttributeDef* def = nullptr;
  VOQZEKAttrId orphan;
  EXPECT_EQ(orphan.SecureInit("Orphan", "OrphanId", &unregistered, 0, nullptr, 0, def), 0) << "parent first";
}

TEST_F(VOQZEKAttributeTest, ACellHoldsOneAttributePerClassAndOwnsWhatIsAttached) {
  VOQCldScan* scan = Scan({{0, 0, 0}, {1, 0, 0}});
  VOQZEKAttribute* marks = VOQZEKAttribute::CreateAttribute(&VOQCldSurveyPntAttr::_UAID);
  ASSERT_NE(marks, nullptr);
  VOQIZEKObject_var object = scan;
  ASSERT_TRUE(object);
  EXPECT_EQ(object->GetAttribute(&VOQCldSurveyPntAttr::_UAID), nullptr);
  EXPECT_EQ(object->PutAttribute(marks), 1);
  EXPECT_EQ(object->GetAttribute(&VOQCldSurveyPntAttr::_UAID), marks);
  EXPECT_EQ(marks->GetObject(), scan);
  EXPECT_EQ(object->GetAttribute(&VOQCldCellAttributes::_UAID), nullptr) << "look-up is by exact class";

  // A refused attribute still belongs to the caller. This one is first refused by scan, which has
  // one of its class, and then finds an owner in other.
  VOQZEKAttribute* second = VOQZEKAttribute::CreateAttribute(&VOQCldSurveyPntAttr::_UAID);
  EXPECT_EQ(scan->PutAttribute(second), 0) << "one per class: the caller keeps the second";
  VOQCldScan* other = Scan({{0, 0, 0}, {1, 0, 0}});
  // Refused because marks sits on scan, not because other is full: other accepts an attribute of
  // the same class on the next line.
  EXPECT_EQ(other->PutAttribute(marks), 0) << "an attribute already on a cell";
  EXPECT_EQ(other->PutAttribute(second), 1);
  EXPECT_EQ(scan->PutAttribute(nullptr), 0);

  EXPECT_EQ(object->RemoveAttribute(&VOQCldSurveyPntAttr::_UAID), 1);
  EXPECT_EQ(object->RemoveAttribute(&VOQCldSurveyPntAttr::_UAID), 0);
  EXPECT_EQ(scan->GetNbAttributes(), 0);
  {
    // Two failures on the way to a new attribute, the creation call and the memory allocation,
    // must both reach the caller as null.
    VOQFaultGuard guard("VOQZEKAttribute::CreateAttribute");
    EXPECT_EQ(VOQZEKAttribute::CreateAttribute(&VOQCldSurveyPntAttr::_UAID), nullptr);
  }
  {
    VOQFaultGuard guard("VOQZEKVirtual::operator new");
    EXPECT_EQ(VOQZEKAttribute::CreateAttribute(&VOQCldSurveyPntAttr::_UAID), nullptr);
  }
}

TEST_F(VOQZEKAttributeTest, CellAttributesAreMadeOnRequestAndKeepNameAndColour) {
  VOQCldPolygon* polygon = Square();
  // With 0 the call only looks up, with 1 it creates what is missing. The look-up has to come
  // first, while the polygon still has no attributes.
  EXPECT_EQ(VOQCldCellAttributes::GetCellAttributes(polygon, 0), nullptr);
  EXPECT_EQ(VOQCldCellAttributes::GetCellAttributes(nullptr, 1), nullptr);
  VOQCldCellAttributes* attributes = VOQCldCellAttributes::GetCellAttributes(polygon, 1);
  ASSERT_NE(attributes, nullptr);
  EXPECT_EQ(VOQCldCellAttributes::GetCellAttributes(polygon, 1), attributes) << "made once";

  // The sevens and the text are sentinels: when no colour or name is set, the getters return 0 and
  // leave the caller's variables alone.
  unsigned char r = 7, g = 7, b = 7;
  VOQUnicodeString name("untouched");
  EXPECT_EQ(attributes->GetCellColor(r, g, b), 0);
  EXPECT_EQ(attributes->GetCellName(name), 0);
  EXPECT_EQ(r, 7);
  EXPECT_EQ(name, "untouched");
  attributes->SetCellColor(200, 100, 50);
  attributes->SetCellName(VOQUnicodeString("Basin.3"));
  EXPECT_EQ(attributes->GetCellColor(r, g, b), 1);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({200, 100, 50}));
  EXPECT_EQ(attributes->GetCellName(name), 1);
  EXPECT_EQ(name, "Basin.3");

  {
    VOQFaultGuard guard("VOQZEKAttribute::CreateAttribute");
    // A new square is needed here, because polygon already has its attributes and would return
    // them without creating anything.
    EXPECT_EQ(VOQCldCellAttributes::GetCellAttributes(Square(), 1), nullptr);
  }

  // Cloning carries name and colour over; the stored form reads back the same.
  VOQCldPolygon* clone = Square();
  EXPECT_EQ(polygon->ReportClonableAttributesTo(clone), 1);
  // Looked up with 0, so a result can only have come from the cloning and not from this call.
  VOQCldCellAttributes* copied = VOQCldCellAttributes::GetCellAttributes(clone, 0);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetCellName(name), 1);
  EXPECT_EQ(name, "Basin.3");
  EXPECT_EQ(polygon->ReportClonableAttributesTo(polygon), 0);

  VOQZEKStream stream;
  attributes->Stream(stream);
  VOQZEKStream stored;
  // Going through bytes and a second stream checks the stored form itself, not just the items held
  // in memory.
  ASSERT_EQ(stored.FromBytes(stream.ToBytes()), S_OK);
  // The class is found by its registered name, as a reader knowing only the stored name would find
  // it. The attribute is never put on a cell, so the test releases it at the end.
  auto* read = dynamic_cast<VOQCldCellAttributes*>(VOQZEKAttribute::CreateAttribute(
      VOQZEKAttrId::Find("VOQCldCellAttributesId")));
  ASSERT_NE(read, nullptr);
  read->UnStream(stored);
  EXPECT_EQ(read->GetCellColor(r, g, b), 1);
  EXPECT_EQ(b, 50);
  EXPECT_EQ(read->GetCellName(name), 1);
  EXPECT_EQ(name, "Basin.3");
  std::ostringstream dump;
  read->Dump(dump);
  EXPECT_EQ(dump.str(), "VOQCldCellAttributes (VOQCldCellAttributesId)");
  read->Release();
}

TEST_F(VOQZEKAttributeTest, SurveyMarksAreKeptPerVertexAndCarriedOverToAMeshRebuiltInFloats) {
  VOQCldSurveyPntAttr marks;
  int value = 9;
  EXPECT_EQ(marks.GetAttribute(1, value), E_FAIL);
  EXPECT_EQ(marks.SetAttribute(0, 1), E_INVALIDARG);
  // Vertices are numbered from 1. Writing number 3 first also makes 1 and 2 readable as 0, whereas
  // 4 lies beyond the last written and fails.
  ASSERT_EQ(marks.SetAttribute(3, 1), S_OK);
  EXPECT_EQ(marks.GetAttribute(2, value), S_OK);
  EXPECT_EQ(value, 0) << "numbers below the last written read 0";
  EXPECT_EQ(marks.GetAttribute(3, value), S_OK);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(marks.GetAttribute(4, value), E_FAIL);

  // A source mesh far from the origin, where floats lose the millimetre's thousandths.
  VOQCldPolygon* source = factory_->CreateCldPolygon(body_);
  // At this size floats step by 0.0625 in x and 0.5 in y, so (612345.678, 5123456.789) becomes
  // (612345.6875, 5123457.0). The rebuilt vertex lies about 0.21 from its source, and comparing
  // coordinates for equality would lose the mark.
  const double x0 = 612345.678, y0 = 5123456.789;
  source->AddVertex({x0, y0, 100.125});
  source->AddVertex({x0 + 10, y0, 101.0});
  source->AddVertex({x0, y0 + 10, 102.0});
  source->AddTriangle(1, 2, 3);
  auto* sourceMarks = dynamic_cast<VOQCldSurveyPntAttr*>(VOQZEKAttribute::CreateAttribute(&VOQCldSurveyPntAttr::_UAID));
  ASSERT_TRUE(source->PutAttribute(sourceMarks));
  sourceMarks->SetAttribute(1, 1);
  sourceMarks->SetAttribute(3, 1);

  VOQCldPolygon* target = factory_->CreateCldPolygon(body_);
  // The order is changed on purpose: target vertices 1, 3 and 4 are source vertices 2, 1 and 3,
  // and target vertex 2 is new. The marks on source 1 and 3 must therefore arrive on target 3 and
  // 4, giving 0, 0, 1, 1.
  const float xyz[12] = {float(x0 + 10), float(y0), 101.0f, float(x0 + 5), float(y0 + 5), 103.0f,
                         float(x0), float(y0), 100.125f, float(x0), float(y0 + 10), 102.0f};
  const int tri[6] = {1, 2, 3, 3, 2, 4};
  ASSERT_EQ(target->SetPointsAndTriangles(4, xyz, 2, tri), S_OK);
  ASSERT_EQ(VOQCldSurveyPntAttr::TransferSurveyPointsAttributes(target, source), S_OK);
  auto* moved = dynamic_cast<VOQCldSurveyPntAttr*>(target->GetAttribute(&VOQCldSurveyPntAttr::_UAID));
  ASSERT_NE(moved, nullptr);
  std::vector<int> got;
  // A failed read counts as unmarked, since numbers beyond the last one written fail instead of
  // reading 0.
  for (int v = 1; v <= 4; ++v) got.push_back(SUCCEEDED(moved->GetAttribute(v, value)) ? value : 0);
  EXPECT_EQ(got, (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(VOQCldSurveyPntAttr::TransferSurveyPointsAttributes(nullptr, source), E_INVALIDARG);
  EXPECT_EQ(VOQCldSurveyPntAttr::TransferSurveyPointsAttributes(source, Square()), S_OK) << "no marks to carry";
}

TEST(VOQZEKStream, RefusesReadsOfAnotherTypeOrPastTheEndWithoutConsuming) {
  VOQZEKStream s;
  s.WriteUShort(2, "");
  s.WriteLong(-5, "type");
  s.WriteDouble(0.25, "");
  s.WriteUChar(255, "");
  s.WriteString("name", "");
  ASSERT_EQ(s.GetNbItems(), 5);
  VOQZEKStream::ItemType t;
  // Items are numbered from 1, so 6 is past the five written, whereas the read position checked
  // below starts at 0.
  EXPECT_EQ(s.GetItemType(2, t), S_OK);
  EXPECT_EQ(t, VOQZEKStream::ItemType::Long);
  EXPECT_EQ(s.GetItemType(6, t), E_INVALIDARG);

  VOQZEKStream r;
  ASSERT_EQ(r.FromBytes(s.ToBytes()), S_OK);
  std::uint16_t u = 0;
  std::int32_t l = 7;
  double d = 0;
  unsigned char c = 0;
  std::string text;
  // A read of the wrong type must leave both the variable and the position as they were; otherwise
  // the unsigned short could not be read next.
  EXPECT_EQ(r.ReadLong(l, ""), E_FAIL) << "the next item is an unsigned short";
  EXPECT_EQ(l, 7);
  EXPECT_EQ(r.GetReadPosition(), 0);
  EXPECT_EQ(r.ReadUShort(u, ""), S_OK);
  // The label has to match as well as the type. The same read with the right label then succeeds,
  // which shows that the refusal consumed nothing.
  EXPECT_EQ(r.ReadLong(l, "other"), E_FAIL) << "labels that differ";
  EXPECT_EQ(r.ReadLong(l, "type"), S_OK);
  EXPECT_EQ(l, -5);
  EXPECT_EQ(r.ReadDouble(d, ""), S_OK);
  EXPECT_EQ(d, 0.25);
  EXPECT_EQ(r.ReadUChar(c, ""), S_OK);
  EXPECT_EQ(c, 255);
  EXPECT_EQ(r.ReadString(text, ""), S_OK);
  EXPECT_EQ(text, "name");
  EXPECT_EQ(r.ReadUChar(c, ""), E_FAIL) << "past the end";

  std::vector<unsigned char> bytes = s.ToBytes();
  // Cuts the last item short. r still holds five items from the earlier load, so the count of 0
  // afterwards shows that a failed load empties the stream instead of keeping old or partial
  // content.
  bytes.pop_back();
  EXPECT_EQ(r.FromBytes(bytes), E_FAIL) << "a truncated form";
  EXPECT_EQ(r.GetNbItems(), 0);
  EXPECT_EQ(r.FromBytes({1}), E_FAIL) << "a type byte alone";
  EXPECT_EQ(r.FromBytes({42, 0, 0, 0, 0}), E_FAIL) << "an unknown type";
}
