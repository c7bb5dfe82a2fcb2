// The image-mapping services of extensions and links: a terrain's mapping made to show
// another one's images and given images of its own again, the propagate flag, the
// comparison of two mappings, the features a change reaches, the notifications, the upgrade
// and the extent of a draped outline in a drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "VOQAssertionCount.h"
#include "VOQCivilFeatureServices.h"
#include "VOQComCmp.h"
#include "VOQDocument.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQIModelEvents.h"
#include "VOQISpecAttrAccess.h"
#include "VOQIVisProperties.h"
#include "VOQImageMappingParts.h"
#include "VOQLandShaperExport.h"
#include "VOQRecordingVisu.h"
#include "VOQTrnImageMappingServices.h"

namespace {

using S = VOQTrnImageMappingServices;

// Reports() counts against this source path, so the totals the tests expect are those recorded for
// the services' own source.
constexpr const char* kSource = "VOQCldFtrTerrainServices.m/src/VOQTrnImageMappingServices";

// The count runs on from the last VOQAssertionRecord::Clear(), which SetUp calls, so the numbers
// expected within one test add up: a 1 followed by a 2 means one new report.
int Reports() { return VOQAssertionCount(kSource); }

// Converts the mapping's handle to one on its feature, for the calls and comparisons that need the
// feature rather than the mapping interface.
VOQISpecObject_var Feature(const VOQITrnImageMapping_var& m) { return VOQISpecObject_var(m); }

VOQISpecObject_var TerrainOf(const VOQITrnImageMapping_var& m) {
  VOQISpecObject_var terrain;
  m->GetTerrain(terrain);
  return terrain;
}

// The flag starts as false, so a getter that fails without writing it reads as "does not
// propagate".
bool Propagates(const VOQITrnImageMapping_var& m) {
  bool flag = false;
  m->GetPropagateFlag(flag);
  return flag;
}

// Gives a null handle when the mapping has no link, which is how the tests tell that a link was
// cut.
VOQBaseUnknown_var LinkOf(const VOQITrnImageMapping_var& m) {
  VOQBaseUnknown_var linked;
  m->GetLinkedImageMapping(linked);
  return linked;
}

// The false argument leaves out images seen through a link: a mapping linked to source_ gives 0
// here and 2 when asked with true. Starting from -1 keeps a call that wrote nothing from passing
// as "no images".
int OwnImages(const VOQITrnImageMapping_var& m) {
  int n = -1;
  m->GetNbImages(n, false);
  return n;
}

// Each test starts with source_, a mapping that holds two images of its own, and terrain_, a
// surface on which no mapping has been made. The tests link the second to the first and then look
// at both ends: the link and images on the linking side, the propagate flag on the source.
class VOQTrnImageMappingLinkServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    part_ = parts_.AddPart("EPSG:32632", {500000000.0, 5000000000.0});
    source_ = parts_.AddMapping(part_);
    ASSERT_TRUE(source_);
    // Images are numbered from 1, hence k + 1. The first image has all its corners at 0 and the
    // second has 10, 20, 30 and 40, so a later 40.0 for the lower right Y of image 2 shows that
    // the right corner of the right image was carried over.
    for (int k = 0; k < 2; ++k) {
      VOQPLMDmtDocument* document = parts_.AddDocument(k ? "b.png" : "a.png", k);
      ASSERT_EQ(source_->AddImage(VOQIPLMDmtDocument_var(document)), S_OK);
      source_->SetFileCRSIdentifier(k + 1, "EPSG:32632");
      source_->SetUpperLeftX(k + 1, 10.0 * k);
      source_->SetUpperLeftY(k + 1, 20.0 * k);
      source_->SetLowerRightX(k + 1, 30.0 * k);
      source_->SetLowerRightY(k + 1, 40.0 * k);
    }
    terrain_ = part_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
    // Whatever the setup itself reported is dropped here, so that each test counts from zero.
    VOQAssertionRecord::Clear();
  }
  // The handles let go of their features here, while parts_, which made them, still exists.
  void TearDown() override {
    source_ = nullptr;
    terrain_ = nullptr;
    VOQAssertionRecord::Clear();
  }

  // The image mapping of another terrain of the part, with images of its own.
  VOQITrnImageMapping_var OwnMapping() {
    // The one image matters: a mapping that already has images is replaced when it is linked,
    // while one that merely has a link is kept and linked anew.
    VOQITrnImageMapping_var m = parts_.AddMapping(part_);
    m->AddImage(VOQIPLMDmtDocument_var(parts_.AddDocument("own.png")));
    return m;
  }

  // Declared first and therefore destroyed last, after the handles below it.
  VOQImageMappingParts parts_;
  VOQDocument* part_ = nullptr;
  VOQITrnImageMapping_var source_;
  VOQISpecObject_var terrain_;
};

TEST_F(VOQTrnImageMappingLinkServicesTest, ATerrainsMappingIsMadeToShowTheImagesOfAnother) {
  VOQITrnImageMapping_var mapping;
  // The mapping handle is an output here: it enters null and comes back holding the extension made
  // on terrain_.
  ASSERT_EQ(S::CreateLinkToImageMapping(mapping, source_, terrain_, true), S_OK);
  ASSERT_TRUE(mapping);
  VOQITrnImageMapping_var extension;
  // The extension is looked up again from the terrain, so the test does not rely on the handle the
  // service returned.
  EXPECT_EQ(S::GetImageMappingExtension(terrain_, extension), S_OK);
  EXPECT_TRUE(VOQComCmp(extension, mapping)) << "the terrain's own extension";
  EXPECT_EQ(S::MappingExtensionOnSpec(terrain_), S_OK);
  EXPECT_TRUE(VOQComCmp(LinkOf(mapping), source_));
  // The same count is taken in both ways: 2 images through the link, 0 of the mapping's own.
  // Linking copies nothing.
  int shown = -1;
  mapping->GetNbImages(shown, true);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(OwnImages(mapping), 0);

  // Asked again for the same source, nothing changes.
  VOQITrnImageMapping_var again = mapping;
  // S_FALSE tells a caller that the link was already there. It is a success code, so SUCCEEDED()
  // does not tell it from S_OK; the exact value has to be compared.
  EXPECT_EQ(S::CreateLinkToImageMapping(again, source_, terrain_, true), S_FALSE);
  EXPECT_TRUE(VOQComCmp(again, mapping));
  EXPECT_EQ(Reports(), 0);

  // A null source and a null terrain are each refused with one report, which makes the 2 expected
  // below.
  EXPECT_EQ(S::CreateLinkToImageMapping(mapping, nullptr, terrain_, true), E_UNEXPECTED);
  EXPECT_EQ(S::CreateLinkToImageMapping(mapping, source_, nullptr, true), E_UNEXPECTED);
  EXPECT_EQ(Reports(), 2);
}

TEST_F(VOQTrnImageMappingLinkServicesTest, AMappingWithImagesOfItsOwnIsReplacedAndALinkElsewhereCut) {
  VOQITrnImageMapping_var own = OwnMapping();
  // The terrain has to be read before the call, because the call puts another mapping into own.
  const VOQISpecObject_var terrain = TerrainOf(own);
  // This handle keeps the old extension alive after its replacement, so that it can still be asked
  // which feature it extends.
  const VOQISpecObject_var before = Feature(own);
  ASSERT_EQ(S::CreateLinkToImageMapping(own, source_, terrain, false), S_OK);
  EXPECT_FALSE(VOQComCmp(own, before)) << "a new extension on the terrain";
  EXPECT_FALSE(before->GetExtendedFeature()) << "the old one is gone from it";
  EXPECT_EQ(OwnImages(own), 0);
  EXPECT_TRUE(VOQComCmp(LinkOf(own), source_));

  // Linked elsewhere: that link goes, and so does the other mapping's last pointer.
  VOQITrnImageMapping_var other = OwnMapping();
  VOQITrnImageMapping_var linked;
  ASSERT_EQ(S::CreateLinkToImageMapping(linked, other, terrain_, false), S_OK);
  // Checks that linking did set the flag on the other mapping; without that, the false expected
  // after the relink would prove nothing.
  ASSERT_TRUE(Propagates(other));
  // The identity of the extension is noted before the relink, since the call may write the handle.
  // Comparing with it afterwards shows that the extension was kept.
  const VOQBaseUnknown* extension = Feature(linked)->GetImpl();
  EXPECT_EQ(S::CreateLinkToImageMapping(linked, source_, terrain_, false), S_OK);
  EXPECT_TRUE(VOQComCmp(linked, extension)) << "the same extension, linked anew";
  EXPECT_TRUE(VOQComCmp(LinkOf(linked), source_));
  EXPECT_FALSE(Propagates(other)) << "nothing points at the other mapping any more";
  EXPECT_EQ(Reports(), 0);
}

TEST_F(VOQTrnImageMappingLinkServicesTest, RemovingALinkGivesTheMappingCopiesOfTheImages) {
  VOQITrnImageMapping_var mapping;
  ASSERT_EQ(S::CreateLinkToImageMapping(mapping, source_, terrain_, true), S_OK);
  // Cutting the link through the service differs from RemoveLinkedImageMapping: the mapping first
  // showed 2 images through the link and holds 2 of its own afterwards.
  ASSERT_EQ(S::RemoveLinkToImageMapping(mapping), S_OK);
  EXPECT_FALSE(LinkOf(mapping));
  EXPECT_EQ(OwnImages(mapping), 2);
  VOQListValVOQBaseUnknown_var mine, theirs;
  mapping->GetImageDocuments(mine);
  source_->GetImageDocuments(theirs);
  ASSERT_EQ(mine.Size(), 2);
  // The images are copied but their documents are shared: both lists name the same documents in
  // the same order.
  for (int k = 1; k <= 2; ++k) EXPECT_TRUE(VOQComCmp(mine[k], theirs[k])) << k;
  double value = 0.0;
  // The corners come along with the images: 40.0 is what SetUp gave image 2 of the source, 40.0
  // times k for k = 1.
  mapping->GetLowerRightY(2, value);
  EXPECT_EQ(value, 40.0);
  EXPECT_FALSE(Propagates(source_)) << "nothing points at the source any more";

  // A mapping without a link gives S_FALSE and no report, while a null handle is an error with one
  // report, so the total below is 1.
  EXPECT_EQ(S::RemoveLinkToImageMapping(mapping), S_FALSE) << "no link any more";
  VOQITrnImageMapping_var none;
  EXPECT_EQ(S::RemoveLinkToImageMapping(none), E_UNEXPECTED);
  EXPECT_EQ(Reports(), 1);
}

TEST_F(VOQTrnImageMappingLinkServicesTest, ThePropagateFlagStaysWhileAnyMappingLinks) {
  VOQITrnImageMapping_var first, second;
  ASSERT_EQ(S::CreateLinkToImageMapping(first, source_, terrain_, false), S_OK);
  VOQISpecObject_var other = part_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
  ASSERT_EQ(S::CreateLinkToImageMapping(second, source_, other, false), S_OK);
  // Two mappings now point at the source. The flag must outlast the first removal and fall with
  // the second, so it depends on the links that remain and not on the last call made.
  ASSERT_TRUE(Propagates(source_));
  EXPECT_EQ(first->RemoveLinkedImageMapping(), S_OK);
  EXPECT_TRUE(Propagates(source_)) << "the second mapping still points at it";
  // Working the flag out again while the second link stands must not change it.
  EXPECT_EQ(S::UpdatePropagateFlag(source_), S_OK);
  EXPECT_TRUE(Propagates(source_));
  EXPECT_EQ(second->RemoveLinkedImageMapping(), S_OK);
  EXPECT_FALSE(Propagates(source_));
  // A null mapping is accepted here with S_OK and no report, unlike the null arguments of the link
  // calls.
  EXPECT_EQ(S::UpdatePropagateFlag(nullptr), S_OK);
  EXPECT_EQ(Reports(), 0);
}

TEST_F(VOQTrnImageMappingLinkServicesTest, TwoMappingsAreTheSameOnlyValueForValue) {
  VOQITrnImageMapping_var copy = parts_.AddMapping(part_);
  ASSERT_EQ(copy->CopyFrom(source_), S_OK);
  // The flag is set on the copy alone, and the first case still expects the two to be the same: it
  // takes no part in the comparison.
  copy->SetPropagateFlag(true);
  // The status and the answer are separate. S_OK with same false means that a value differed
  // during the comparison of the corners; S_FALSE is expected once the number of images or the
  // quality differs.
  struct Case {
    const char* why;
    std::function<void()> change;
    HRESULT status;
    bool same;
  };
  // The changes add up from case to case, so their order matters: the 41.0 of the second case is
  // overwritten by the NaN of the third, and the image removed in the fourth stays removed in the
  // fifth.
  const std::vector<Case> cases = {
      {"a copy", [] {}, S_OK, true},
      {"the last corner of the last image", [&] { copy->SetLowerRightY(2, 41.0); }, S_OK, false},
      {"a NaN corner on both", [&] {
         // A NaN is not equal to itself, so two mappings that both hold one in the same corner do
         // not count as the same.
         copy->SetLowerRightY(2, std::nan(""));
         source_->SetLowerRightY(2, std::nan(""));
       }, S_OK, false},
      {"one image less", [&] { copy->RemoveImage(2); }, S_FALSE, false},
      {"the quality", [&] { copy->SetImageQuality(7); }, S_FALSE, false},
  };
  for (const Case& c : cases) {
    c.change();
    // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails the
    // case.
    bool same = !c.same;
    EXPECT_EQ(S::IsSame(copy, source_, same), c.status) << c.why;
    EXPECT_EQ(same, c.same) << c.why;
  }
  // A mapping linked to another compares as the images it shows.
  source_->SetLowerRightY(2, 40.0);
  VOQITrnImageMapping_var linked;
  ASSERT_EQ(S::CreateLinkToImageMapping(linked, source_, terrain_, false), S_OK);
  bool same = false;
  EXPECT_EQ(S::IsSame(linked, source_, same), S_OK);
  EXPECT_TRUE(same);
  // The variable still holds true from the call before, so the false below shows that a refused
  // comparison writes its answer too.
  EXPECT_EQ(S::IsSame(linked, nullptr, same), E_UNEXPECTED);
  EXPECT_FALSE(same);
  EXPECT_EQ(Reports(), 1);
}

// --- Features a change reaches ----------------------------------------------------------

class VOQTrnImageMappingChildrenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document_ = VOQDocument::Create();
    // Attach takes over the reference that CreateFactory returns, without adding one.
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    document_->SetGeometricFactory(factory_.get());
    VOQAssertionRecord::Clear();
  }
  void TearDown() override {
    VOQAssertionRecord::Clear();
    document_->Release();
  }
  // A feature naming `element` (may be null) whose result is a cloud body with a polygon
  // cell, or none.
  VOQISpecObject_var Element(const VOQISpecObject_var& element, bool withResult = true) {
    VOQISpecObject_var f = document_->GetFeatContainer()->Instanciate("TrnElementBase", "VeltrixPhase2.feat");
    if (element) Name(f, element);
    if (withResult) {
      VOQCldBody* body = factory_->CreateCldBody();
      // One triangle over three vertices, numbered from 1, is enough to give the feature a result.
      // With withResult false no body is made at all, which is the case of a feature that is
      // passed over.
      VOQCldPolygon* p = factory_->CreateCldPolygon(body);
      p->AddVertex({0, 0, 0});
      p->AddVertex({10, 0, 0});
      p->AddVertex({0, 10, 0});
      p->AddTriangle(1, 2, 3);
      p->Complete();
      body->AddCell(p);
      f->SetResult(body);
    }
    return f;
  }
  // A null element clears the attribute, which the cycle test uses to undo its references. A
  // failed ASSERT leaves this helper only, and the calling test goes on.
  static void Name(const VOQISpecObject_var& f, const VOQISpecObject_var& element) {
    VOQISpecAttrAccess_var access = f;
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey("Element"));
    ASSERT_EQ(access->SetSpecObject(key, element), S_OK);
  }
  static void Hide(const VOQISpecObject_var& f) {
    VOQVisPropertiesValues values;
    values.SetShowAttr(0);
    ASSERT_EQ(VOQIVisProperties_var(f)->SetPropertiesAtt(values, VOQVPShow, VOQVPGlobalType), S_OK);
  }
  // Plain pointers are returned so that two lists can be compared with ==, which checks their
  // order and number as well. They hold no reference, so the features must be kept alive by
  // handles in the test.
  static std::vector<VOQISpecObject*> Children(const VOQISpecObject_var& f, bool visibleOnly) {
    VOQListValVOQISpecObject_var children;
    EXPECT_EQ(S::GetModificationChildren(f, visibleOnly, children), S_OK);
    std::vector<VOQISpecObject*> found;
    for (const VOQISpecObject_var& c : children) found.push_back(c.get());
    return found;
  }

  VOQDocument* document_ = nullptr;
  VOQGeoFactoryProtected_var factory_;
};

TEST_F(VOQTrnImageMappingChildrenTest, AChangeReachesTheEndsOfTheChainsOfSurfacesAndHiddenOnesOnlyWhenAsked) {
  // A terrain surface over two surfaces, one of them named through a feature without result.
  VOQISpecObject_var left = Element(nullptr);
  VOQISpecObject_var right = Element(nullptr);
  VOQISpecObject_var noResult = Element(right, false);  // passed over, and not entered
  VOQISpecObject_var root = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
  VOQISpecAttrAccess_var access = root;
  VOQISpecAttrKey_var inputs;
  inputs.Attach(access->GetAttrKey("Terrain"));
  // Expected are left and then right. If noResult were entered, right would also be reached
  // through it; as it is passed over, right stands in the result through its own entry.
  for (const VOQISpecObject_var& input : {left, noResult, right}) access->InsertSpecObject(inputs, input, 0);
  EXPECT_EQ(Children(root, false), (std::vector<VOQISpecObject*>{left.get(), right.get()}));
  Hide(right);
  EXPECT_EQ(Children(root, false), (std::vector<VOQISpecObject*>{left.get(), right.get()}));
  // Hiding right changes nothing while all features are asked for, and takes it out as soon as
  // only visible ones are: from {left, right} to {left}.
  EXPECT_EQ(Children(root, true), std::vector<VOQISpecObject*>{left.get()});

  // Along a chain each level takes its caller out: the end of the chain is what is left.
  VOQISpecObject_var deepest = Element(nullptr);
  VOQISpecObject_var middle = Element(deepest);
  VOQISpecObject_var top = Element(middle);
  // Here top names middle and middle names deepest. Only deepest is returned, since middle is
  // taken out once something is found below it.
  EXPECT_EQ(Children(top, false), std::vector<VOQISpecObject*>{deepest.get()});
  EXPECT_EQ(Reports(), 0);

  VOQListValVOQISpecObject_var children;
  EXPECT_EQ(S::GetModificationChildren(nullptr, false, children), E_UNEXPECTED);
}

TEST_F(VOQTrnImageMappingChildrenTest, FeaturesThatNameEachOtherInACycleEnd) {
  VOQISpecObject_var first = Element(nullptr);
  VOQISpecObject_var third = Element(first);
  VOQISpecObject_var second = Element(third);
  // Closes the cycle. It has to come last because each Element call can name only a feature that
  // already exists.
  Name(first, second);
  // first names second, which names third, which names first again: it is not entered a
  // second time, and what is left is the last one met.
  EXPECT_EQ(Children(first, false), std::vector<VOQISpecObject*>{first.get()});
  // The features hold one another: they let go before the container does.
  for (const VOQISpecObject_var& f : {first, second, third}) Name(f, nullptr);
}

// --- Notifications, upgrade, documents, extents --------------------------------------------

TEST_F(VOQTrnImageMappingLinkServicesTest, AModifyReachesTheFollowersOfAFeatureAndADeleteItsOwnVisualisation) {
  VOQISpecObject_var follower = VOQRecordingVisu::MakeFeature("follower");
  // The follower listens to the terrain, so a change sent about terrain_ arrives at another
  // feature's visualisation.
  ASSERT_EQ(VOQIModelEvents_var(follower)->ConnectTo(terrain_), S_OK);
  S::SendModifyNotif(terrain_);
  const VOQRecordingVisu* heard = VOQRecordingVisu::Of(follower);
  ASSERT_EQ(heard->GetHeard().size(), 1u);
  EXPECT_EQ(heard->GetHeard()[0].kind, "VOQModify");
  // The notification is about the terrain that changed, not about the follower that hears it.
  EXPECT_EQ(heard->GetHeard()[0].about, terrain_.get());

  // A delete goes to the visualisation of the feature itself, so the follower hears this one
  // without being connected to itself.
  S::SendDeleteNotif(follower);
  EXPECT_EQ(heard->Count("VOQDelete"), 1);
  EXPECT_EQ(Reports(), 0);
  // A feature without visualisation is reported like a null one, so these three calls make 3
  // reports. Although the follower is connected to terrain_, it does not hear this delete: its
  // total stays at the modify and its own delete.
  S::SendDeleteNotif(terrain_);  // a terrain without visualisation here
  S::SendModifyNotif(nullptr);
  S::SendDeleteNotif(nullptr);
  EXPECT_EQ(Reports(), 3);
  EXPECT_EQ(heard->GetHeard().size(), 2u);
}

TEST_F(VOQTrnImageMappingLinkServicesTest, TheUpgradeMigratesAMappingsLegacyCorners) {
  // Fetches the feature of the first image from the mapping's list, so that its attributes can be
  // changed directly.
  VOQISpecObject_var image = [&] {
    VOQISpecAttrAccess_var access = Feature(source_);
    VOQISpecAttrKey_var list;
    list.Attach(access->GetAttrKey("ImageInternal"));
    return access->GetSpecObject(list, 1);
  }();
  VOQISpecAttrAccess_var access = image;
  // With the four corner attributes unset, the list set below is the one place that gives corners
  // for image 1, so a value read after the upgrade must have come from it.
  for (const char* corner : {"UpperLeftX", "UpperLeftY", "LowerRightX", "LowerRightY"}) {
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey(corner));
    access->UnsetAttributeValue(key);
  }
  // The order is upper left X and Y, then lower right X and Y, so the fourth value, 8.0, is read
  // back as the lower right Y.
  source_->SetListCorners(1, {5.0, 6.0, 7.0, 8.0});
  EXPECT_EQ(S::UpgradeFeature(Feature(source_)), S_OK);
  EXPECT_TRUE(source_->TestAndClearMigrated());
  double value = 0.0;
  source_->GetLowerRightY(1, value);
  EXPECT_EQ(value, 8.0);
  EXPECT_EQ(Reports(), 0);
  // An existing feature that is no image mapping is refused just as a null one is, with one report
  // each.
  EXPECT_EQ(S::UpgradeFeature(terrain_), E_UNEXPECTED) << "no image mapping";
  EXPECT_EQ(S::UpgradeFeature(nullptr), E_UNEXPECTED);
  EXPECT_EQ(Reports(), 2);
}

TEST_F(VOQTrnImageMappingLinkServicesTest, ADocumentGivesItsFileNameAsALinkableObject) {
  VOQPLMDmtDocument* document = parts_.AddDocument("ortho.png");
  VOQILinkableObject_var linkable = S::GetLinkableObject(VOQIPLMDmtDocument_var(document));
  ASSERT_TRUE(linkable);
  EXPECT_EQ(S::GetFileName(linkable), "ortho.png");
  EXPECT_EQ(S::GetFileName(nullptr), "");
  // Neither a null object nor one that is not a document counts as an error: both give an empty
  // name without a report. The opposite conversion does report a null document.
  EXPECT_EQ(S::GetFileName(VOQILinkableObject_var(static_cast<VOQBaseUnknown*>(part_))), "") << "no document";
  EXPECT_EQ(Reports(), 0);
  EXPECT_FALSE(S::GetLinkableObject(nullptr));
  EXPECT_EQ(Reports(), 1);
}

TEST_F(VOQTrnImageMappingLinkServicesTest, TheExtentOfAnOutlineIsTakenInTheDrawingsFrame) {
  const std::vector<VOQMathPoint> rectangle = {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}};
  // The corners are points in the model's coordinates, while width and height are measured along
  // the drawing's axes. For the direction (1, 0, 0), up is the model's X and right is its minus Y:
  // the upper left is (10, 4), the lower right is (0, 0), the width is 4 and the height 10.
  struct Case {
    VOQMathVector direction;
    VOQMathPoint2D upperLeft, lowerRight;
    double width, height;
  };
  const Case cases[] = {
      {{0, 1, 0}, {0, 4}, {10, 0}, 10, 4},  // the drawing's vertical is the model's Y
      {{1, 0, 0}, {10, 4}, {0, 0}, 4, 10},  // turned a quarter turn
  };
  for (const Case& c : cases) {
    VOQMathPoint2D ul, lr, centre;
    double width = 0, height = 0;
    // The rectangle's middle is (5, 2), so the origin (5, 5) makes it plain which of the two comes
    // back as the centre.
    ASSERT_EQ(S::GetImageMappingExtentsForDwg(c.direction, {5, 5, 0}, rectangle, ul, lr, centre, width, height), S_OK);
    EXPECT_NEAR(ul.GetX(), c.upperLeft.GetX(), 1e-9);
    EXPECT_NEAR(ul.GetY(), c.upperLeft.GetY(), 1e-9);
    EXPECT_NEAR(lr.GetX(), c.lowerRight.GetX(), 1e-9);
    EXPECT_NEAR(lr.GetY(), c.lowerRight.GetY(), 1e-9);
    EXPECT_NEAR(width, c.width, 1e-9);
    EXPECT_NEAR(height, c.height, 1e-9);
    EXPECT_EQ(centre.GetX(), 5.0) << "the origin, not the rectangle's middle";
    EXPECT_EQ(centre.GetY(), 5.0);
  }
  // An outline of two points is refused before any output is written: the -1 values must survive.
  // One variable serves for all three points because none of them is to change.
  VOQMathPoint2D untouched(-1, -1);
  double width = -1, height = -1;
  EXPECT_EQ(S::GetImageMappingExtentsForDwg({0, 1, 0}, {0, 0, 0}, {{0, 0, 0}, {1, 1, 0}}, untouched, untouched,
                                            untouched, width, height),
            E_UNEXPECTED);
  EXPECT_EQ(untouched.GetX(), -1.0);
  EXPECT_EQ(width, -1.0);
  EXPECT_EQ(Reports(), 1);
}

}  // namespace
