// The host extensions of image mappings: clipboard, naming, icon and tree node, navigation,
// the knowledge publisher and instance, the upgrade, the deletion, the show state followed
// from the terrain, and the proxy.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LifeCycleObject.h"
#include "VOQAssertionCount.h"
#include "VOQComCmp.h"
#include "VOQDictionary.h"
#include "VOQICCPable.h"
#include "VOQIGraphNode.h"
#include "VOQIGraphicMaterial.h"
#include "VOQIIcon.h"
#include "VOQIInstance.h"
#include "VOQIKweCustomNaming.h"
#include "VOQIModelEvents.h"
#include "VOQINavigElement.h"
#include "VOQINavigModify.h"
#include "VOQINavigateFilter.h"
#include "VOQINavigateObject.h"
#include "VOQIOsmUpdate.h"
#include "VOQIParmPublisher.h"
#include "VOQISpecAttrAccess.h"
#include "VOQITrnImageMappingProxy.h"
#include "VOQIUpgrade.h"
#include "VOQIVisProperties.h"
#include "VOQImageMappingParts.h"
#include "VOQLandShaperExport.h"
#include "VOQMmiGlobalDispatcherExt.h"
#include "VOQMsgCatalog.h"
#include "VOQNavigInstance.h"
#include "VOQRecordingVisu.h"
#include "VOQSpecObjectImpl.h"
#include "VOQTrnImageMappingServices.h"
#include "VOQUpgradeContextImpl.h"
#include "VOQValue.h"

namespace {

// Takes the source as an argument because each extension reports under its own name, and a test
// checks the one it exercises.
int Reports(const char* file) { return VOQAssertionCount(file); }

VOQISpecObject_var Feature(const VOQITrnImageMapping_var& m) { return VOQISpecObject_var(m); }

// `i` counts from 1. Attach takes over the key's reference, so nothing has to be released here.
VOQISpecObject_var ImageOf(const VOQITrnImageMapping_var& mapping, int i) {
  VOQISpecAttrAccess_var access = Feature(mapping);
  VOQISpecAttrKey_var list;
  list.Attach(access->GetAttrKey("ImageInternal"));
  return access->GetSpecObject(list, i);
}

// Returns -1 when no show value was delivered, which differs from both states the tests set, 0 and
// 1.
int ShowOf(VOQBaseUnknown* object) {
  VOQVisPropertiesValues values;
  int show = -1;
  VOQIVisProperties_var(object)->GetPropertiesAtt(values, VOQVPShow, VOQVPGlobalType);
  values.GetShowAttr(show);
  return show;
}

void SetShow(VOQBaseUnknown* object, int show) {
  VOQVisPropertiesValues values;
  values.SetShowAttr(show);
  ASSERT_EQ(VOQIVisProperties_var(object)->SetPropertiesAtt(values, VOQVPShow, VOQVPGlobalType), S_OK);
}

// The implementation object behind a tie.
template <class I>
const VOQBaseUnknown* ImplOf(const VOQVar<I>& tie) {
  // Each interface has a tie of its own, so comparing handles would not tell whether two of them
  // share an object. The result is null when the handle is not a tie of this interface.
  auto* data = dynamic_cast<VOQTieData<I>*>(tie.get());
  return data ? data->tieImplWord() : nullptr;
}

// Records the names of the parameters it is shown, with the flag.
class NameVisitor : public VOQIVisitor {
 public:
  // Answers S_OK every time, so the visitor itself never gives a reason to stop. A parameter
  // visited with flag 5 is stored as its name followed by /5.
  HRESULT Visit(VOQBaseUnknown* element, int flag) override {
    VOQISpecObject_var parameter = element;
    names.push_back(parameter->GetName().str() + "/" + std::to_string(flag));
    return S_OK;
  }
  std::vector<std::string> names;
};

// Each test starts with one mapping of two images, a.png and b.png, whose corners have not been
// set, and with the mapping's terrain at hand. Tests that need a valued corner set it themselves.
class VOQTrnImageMappingExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    part_ = parts_.AddPart("EPSG:32632", {500000000.0, 5000000000.0});
    mapping_ = parts_.AddMapping(part_);
    ASSERT_TRUE(mapping_);
    for (const char* name : {"a.png", "b.png"})
      ASSERT_EQ(mapping_->AddImage(VOQIPLMDmtDocument_var(parts_.AddDocument(name))), S_OK);
    mapping_->GetTerrain(terrain_);
    // Cleared last, so that reports filed while the parts were built do not enter a test's counts.
    VOQAssertionRecord::Clear();
  }
  void TearDown() override {
    // The handles go before the record is cleared, so a report filed on their release is not left
    // for the next test.
    mapping_ = nullptr;
    terrain_ = nullptr;
    VOQAssertionRecord::Clear();
  }

  // Declared first and therefore destroyed last, after the handles to the objects it made.
  VOQImageMappingParts parts_;
  VOQDocument* part_ = nullptr;
  VOQITrnImageMapping_var mapping_;
  VOQISpecObject_var terrain_;
};

TEST_F(VOQTrnImageMappingExtensionsTest, AMappingIsNeverCopiedToTheClipboardOnItsOwn) {
  VOQICCPable_var clipboard = Feature(mapping_);
  ASSERT_TRUE(clipboard);
  // The start values -1 and "old" show that the call writes both results, the empty message
  // included.
  int status = -1;
  VOQUnicodeString message = "old";
  EXPECT_EQ(clipboard->AllowOperation(Feature(mapping_), status, message), S_OK);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(message.IsNull());
  // Both calls answer S_OK. The verdict is in `status`: 1 allows, 0 refuses and comes with a
  // message.
  EXPECT_EQ(clipboard->RefuseCopy(Feature(mapping_), status, message), S_OK);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(message, VOQMsgCatalog::BuildMessage("VOQTrnImageMappingFtr", "NoCopy"));
  // Without this check, an empty catalog text would match an empty message above.
  EXPECT_FALSE(message.IsNull());
  EXPECT_FALSE(VOQICCPable_var(terrain_)) << "a terrain has no such refusal";
}

TEST_F(VOQTrnImageMappingExtensionsTest, AnImageNamesItselfWithFixedAnswers) {
  VOQIKweCustomNaming_var naming = ImageOf(mapping_, 1);
  ASSERT_TRUE(naming);
  EXPECT_TRUE(naming->UsesCustomName());
  EXPECT_FALSE(naming->IsNameEditable());
  EXPECT_FALSE(naming->IsNameTranslated());
  // The image says it uses a custom name, yet gives none and no provider either. A caller has to
  // cope with that combination.
  EXPECT_TRUE(naming->GetCustomName().IsNull());
  EXPECT_FALSE(naming->GetNamingProvider());
  EXPECT_FALSE(VOQIKweCustomNaming_var(Feature(mapping_))) << "only the images";
}

TEST_F(VOQTrnImageMappingExtensionsTest, TheTreeNodeOfAMappingShowsItsIcon) {
  VOQIIcon_var icon = Feature(mapping_);
  VOQUnicodeString name;
  ASSERT_EQ(icon->GetIconName(name), S_OK);
  EXPECT_EQ(name, "I_TrnImageMappingTexture");

  // Create hands over a reference that the test gives back with Release at the end.
  VOQNavigInstance* instance = VOQNavigInstance::Create(Feature(mapping_));
  ASSERT_TRUE(instance);
  VOQNavigNode* node = instance->GetNode();
  EXPECT_STREQ(node->GetLateType(), "TrnImageMapping_node");
  // The node is passed as a plain base pointer, so each handle asks it for its own interface.
  VOQINavigModify_var modify = static_cast<VOQBaseUnknown*>(node);
  VOQINavigElement_var element = static_cast<VOQBaseUnknown*>(node);
  VOQIGraphNode_var graph = static_cast<VOQBaseUnknown*>(node);
  ASSERT_TRUE(modify && element && graph);
  EXPECT_EQ(ImplOf(modify), ImplOf(element)) << "both interfaces reach one object";

  // Set to 1 beforehand, so that the 0 read below is the work of UpdateNode.
  graph->SetState(1);
  modify->UpdateNode(instance);
  EXPECT_EQ(graph->GetState(), 0);
  EXPECT_EQ(graph->GetIconName(), "I_TrnImageMappingTexture");
  // Another icon name shows at the next update, which the element asks for too.
  icon->SetIconName("I_Other");
  modify->UpdateNode(nullptr);
  EXPECT_EQ(graph->GetIconName(), "I_TrnImageMappingTexture") << "nothing without an instance";
  // Takes no instance, so it has to use the one the node already knows. The update with null just
  // before did not make it forget that one.
  EXPECT_EQ(element->Update(), S_OK);
  EXPECT_EQ(graph->GetIconName(), "I_Other");
  EXPECT_EQ(element->GetAssociatedInstance(), instance);
  EXPECT_EQ(element->ProcessAfterSelect(), S_OK);
  // The selection was made through the element and is read through the modify interface, which
  // works because both reach the same object.
  EXPECT_TRUE(modify->IsSelected());

  // The handles point to the node, so they are let go before the instance it came from is
  // released.
  modify = nullptr;
  element = nullptr;
  graph = nullptr;
  instance->Release();
}

TEST_F(VOQTrnImageMappingExtensionsTest, TheNavigationShowsAMappingByItsAliasWithoutChildren) {
  VOQINavigateFilter_var filter = Feature(mapping_);
  ASSERT_TRUE(filter);
  EXPECT_TRUE(filter->IsNavigable());
  VOQINavigateObject_var navigation = Feature(mapping_);
  // The caller owns the returned lists, hence the unique_ptr here and for the children.
  std::unique_ptr<VOQListValVOQUnicodeString> names(navigation->GetIdentificators());
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, VOQListValVOQUnicodeString{Feature(mapping_)->GetName()});
  std::unique_ptr<VOQListValVOQBaseUnknown_var> children(navigation->GetChildren());
  ASSERT_TRUE(children);
  // The list exists but is empty, although the mapping holds two images: they are not offered as
  // children.
  EXPECT_EQ(children->Size(), 0);
}

TEST_F(VOQTrnImageMappingExtensionsTest, ThePublisherShowsTheImagesCornersBeforeTheMappingsOwnParameters) {
  VOQIParmPublisher_var publisher = Feature(mapping_);
  ASSERT_TRUE(publisher);
  NameVisitor visitor;
  publisher->VisitChildren(&visitor, 5);
  std::vector<std::string> expected;
  // Two images with four corners each, then two own parameters, make ten names. The order counts,
  // since the vectors are compared element by element. The corners carry plain attribute names
  // because no corner parameter getter, which would title them, has run on these images.
  for (int i = 1; i <= 2; ++i)
    for (const char* corner : {"UpperLeftX", "UpperLeftY", "LowerRightX", "LowerRightY"})
      expected.push_back(ImageOf(mapping_, i)->GetName().str() + "\\" + corner + "/5");
  const std::string own = Feature(mapping_)->GetName().str();
  expected.push_back(own + "\\PropagateFlag/5");
  expected.push_back(own + "\\TransparencyFlag/5");
  EXPECT_EQ(visitor.names, expected);
  // A null visitor has to be accepted quietly; the report count below covers this call too.
  publisher->VisitChildren(nullptr, 5);
  EXPECT_FALSE(publisher->AllowUserAppend());
  EXPECT_EQ(Reports("VOQTrnImageMappingFtr.m/src/VOQETrnImageMappingParmPublisher"), 0);
}

TEST_F(VOQTrnImageMappingExtensionsTest, OnlyACornerChangeMakesTheMappingOutOfDate) {
  using Change = std::function<void(const VOQISpecObject_var& image)>;
  // Builds a change that goes through the image's instance interface. The handle takes over the
  // new value and is captured by copy, so the value lives as long as the change does.
  const auto through = [](const char* attribute, VOQIValue* value) -> Change {
    VOQIValue_var held;
    held.Attach(value);
    return [attribute, held](const VOQISpecObject_var& image) {
      EXPECT_EQ(VOQIInstance_var(image)->SetValue(attribute, held), S_OK) << attribute;
    };
  };
  struct Case {
    const char* why;
    Change change;
    bool outOfDate;
  };
  // The same corner can be reached by its parameter, by the mapping and by the instance interface,
  // and all three must mark the mapping. The last two cases use the instance interface as well, so
  // it is the attribute that decides and not the way in.
  const std::vector<Case> cases = {
      {"a corner's parameter",
       [&](const VOQISpecObject_var&) {
         VOQIZvrParm_var parameter;
         ASSERT_EQ(mapping_->GetUpperLeftXParm(2, parameter), S_OK);
         parameter->ValuateInSI(12.0);
       },
       true},
      {"a corner through the mapping", [&](const VOQISpecObject_var&) { mapping_->SetLowerRightY(2, 1.0); }, true},
      {"a corner's value", through("LowerRightX", VOQValue::CreateReal(3.0)), true},
      {"the auto-generated flag", through("AutoGeneratedImageFlag", VOQValue::CreateInteger(1)), false},
      {"the CRS", through("FileCRSIdentifier", VOQValue::CreateText("EPSG:4326")), false},
  };
  for (const Case& c : cases) {
    // Reset for each case, or the first corner change would leave the mapping out of date for all
    // the others.
    Feature(mapping_)->SetUpToDate(true);
    c.change(ImageOf(mapping_, 2));
    // IsUpToDate answers 0 for out of date, which is turned into a bool to compare.
    EXPECT_EQ(Feature(mapping_)->IsUpToDate() == 0, c.outOfDate) << c.why;
  }
  double value = 0.0;
  mapping_->GetLowerRightX(2, value);
  // The third case was the last to set this corner. It gave 3.0 in SI units, which the mapping
  // returns in millimetres.
  EXPECT_EQ(value, 3000.0) << "3 m";
  VOQUnicodeString crs;
  mapping_->GetFileCRSIdentifier(2, crs);
  // The CRS was stored even though it did not mark the mapping, so that case did not pass by doing
  // nothing.
  EXPECT_EQ(crs, "EPSG:4326");
  EXPECT_EQ(Reports("VOQTrnImageMappingFtr.m/src/VOQETrnImgMappingInternalInstance"), 0);
}

TEST_F(VOQTrnImageMappingExtensionsTest, OnlyTheUpgradeControlTwoMigratesTheLegacyCorners) {
  VOQISpecAttrAccess_var image = ImageOf(mapping_, 1);
  // The corners are emptied so that the legacy list set below is their only source of values.
  for (const char* corner : {"UpperLeftX", "UpperLeftY", "LowerRightX", "LowerRightY"}) {
    VOQISpecAttrKey_var key;
    key.Attach(image->GetAttrKey(corner));
    image->UnsetAttributeValue(key);
  }
  mapping_->SetListCorners(1, {1.0, 2.0, 3.0, 4.0});
  VOQIUpgrade_var upgrade = Feature(mapping_);
  ASSERT_TRUE(upgrade);
  // Without a context there is no control to read, and the call must simply return. The report
  // count further down includes it.
  upgrade->Upgrade(nullptr);
  for (unsigned int control : {1u, 3u, 0u}) {
    // The raw pointer is kept only to set the control. The handle holds the reference from new and
    // releases it at the end of each round.
    VOQUpgradeContextImpl* made = new VOQUpgradeContextImpl;
    VOQIUpgradeContext_var context;
    context.Attach(made);
    made->SetUpgradeControl(control);
    upgrade->Upgrade(context);
    EXPECT_FALSE(mapping_->TestAndClearMigrated()) << control;
  }
  // No control was set on this context. That files the one report, while controls 1, 3 and 0 are
  // passed over in silence.
  VOQIUpgradeContext_var unset;
  unset.Attach(new VOQUpgradeContextImpl);
  upgrade->Upgrade(unset);
  EXPECT_EQ(Reports("VOQTrnImageMappingFtr.m/src/VOQETrnImageMappingUpgrade"), 1) << "a control that cannot be read";

  VOQUpgradeContextImpl* made = new VOQUpgradeContextImpl;
  VOQIUpgradeContext_var context;
  context.Attach(made);
  made->SetUpgradeControl(2);
  upgrade->Upgrade(context);
  EXPECT_TRUE(mapping_->TestAndClearMigrated());
  double value = 0.0;
  mapping_->GetLowerRightY(1, value);
  // The fourth legacy value goes to the lower right y. The list was still there, so none of the
  // earlier calls had used it up.
  EXPECT_EQ(value, 4.0);
}

TEST_F(VOQTrnImageMappingExtensionsTest, DeletingAMappingCutsTheLinksToItAndTakesTheirTexturesAway) {
  // base <- mapping <- linked, the last on another terrain that shows a texture.
  VOQITrnImageMapping_var base = parts_.AddMapping(part_);
  ASSERT_EQ(mapping_->SetLinkedImageMapping(Feature(base)), S_OK);
  VOQISpecObject_var other = part_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
  VOQITrnImageMapping_var linked;
  ASSERT_EQ(VOQTrnImageMappingServices::CreateLinkToImageMapping(linked, mapping_, other, false), S_OK);
  VOQIGraphicMaterial_var materials = other;
  VOQISpecObject_var texture = VOQRecordingVisu::MakeFeature("texture");
  // Two materials from two owners lie on the other terrain. Only the one applied under
  // VOQTrnImageMappingVisu belongs to the image mapping and may go.
  VOQISpecObject_var paint = VOQRecordingVisu::MakeFeature("paint");
  ASSERT_EQ(materials->ApplyMaterial(paint, "SomeoneElse"), S_OK);
  ASSERT_EQ(materials->ApplyMaterial(texture, "VOQTrnImageMappingVisu"), S_OK);
  // Connected before the deletion, because it counts the events sent from then on.
  VOQISpecObject_var follower = VOQRecordingVisu::MakeFeature("follower");
  VOQIModelEvents_var(follower)->ConnectTo(other);
  // Confirms that the link is in place first; otherwise its absence after the deletion would prove
  // nothing.
  ASSERT_TRUE(VOQComCmp(mapping_, [&] {
    VOQBaseUnknown_var l;
    linked->GetLinkedImageMapping(l);
    return l;
  }()));

  LifeCycleObject_var lifeCycle = Feature(mapping_);
  ASSERT_TRUE(lifeCycle);
  lifeCycle->remove(0);
  lifeCycle = nullptr;

  VOQBaseUnknown_var none;
  // S_FALSE means there is no link, which the getter does not treat as an error.
  EXPECT_EQ(linked->GetLinkedImageMapping(none), S_FALSE) << "the link to the deleted mapping is cut";
  EXPECT_EQ(materials->GetNbMaterials(), 1);
  VOQBaseUnknown* current = nullptr;
  materials->GetCurrentMaterial(current);
  EXPECT_TRUE(VOQComCmp(current, paint)) << "another owner's material stays";
  // GetCurrentMaterial hands out a counted raw pointer, so the test has to give it back.
  if (current) current->Release();
  // Cutting the link and removing the texture both concern this terrain, yet they must lead to a
  // single VOQModify.
  EXPECT_EQ(VOQRecordingVisu::Of(follower)->Count("VOQModify"), 1) << "the other terrain is told once";
  EXPECT_EQ(VOQTrnImageMappingServices::MappingExtensionOnSpec(terrain_), E_FAIL) << "gone from its terrain";
  // Starts as true, so the false below must come from the getter.
  bool flag = true;
  base->GetPropagateFlag(flag);
  EXPECT_FALSE(flag) << "nothing points at the mapping the deleted one linked to";
  EXPECT_EQ(Reports("VOQTrnImageMappingFtr.m/src/VOQETrnImageMappingLifeCycleObject"), 0);
}

TEST_F(VOQTrnImageMappingExtensionsTest, TheMappingTakesItsTerrainsShowStateOnShowWarningsOnly) {
  // The cast to the implementation class gives access to SendWarning, with which the test plays
  // the terrain's dispatcher.
  auto* dispatcher = dynamic_cast<VOQMmiGlobalDispatcherExt*>(VOQIMmiGlobalDispatcher_var(terrain_).get());
  ASSERT_TRUE(dispatcher);
  VOQISpecObject_var follower = VOQRecordingVisu::MakeFeature("follower");
  VOQIModelEvents_var(follower)->ConnectTo(Feature(mapping_));
  struct Step {
    int terrainShow;
    int warning;
    int mappingShow;
  };
  // Only warning 4 passes the state on. The terrain is hidden at step 1, but the mapping stays at
  // 1 until the 4 of step 2. At step 3 the terrain shows again and the 5 leaves the mapping at 0;
  // step 4 brings it to 1 and step 5 back to 0.
  const Step steps[] = {{0, 3, 1}, {0, 4, 0}, {1, 5, 0}, {1, 4, 1}, {0, 4, 0}};
  int dispatched = 0;
  for (const Step& s : steps) {
    SetShow(terrain_, s.terrainShow);
    VOQMmrWarning warning(s.warning);
    EXPECT_EQ(dispatcher->SendWarning(warning), E_FAIL) << "the listener answers E_FAIL whatever it did";
    EXPECT_EQ(ShowOf(Feature(mapping_)), s.mappingShow) << s.warning;
    // Adds one for each warning 4, so the follower must have had 0, 1, 1, 2 and 3 events after the
    // five steps.
    dispatched += s.warning == 4;
    EXPECT_EQ(VOQRecordingVisu::Of(follower)->Count("VOQModifyVisProperties"), dispatched);
  }
  // A null warning gets the same E_FAIL and files no report.
  EXPECT_EQ(VOQIMmiGlobalListener_var(Feature(mapping_))->OnWarning(nullptr), E_FAIL);
  EXPECT_EQ(Reports("VOQTrnImageMappingFtr.m/src/VOQTrnImageMappingMmr3DListener"), 0);
}

TEST_F(VOQTrnImageMappingExtensionsTest, TheProxyIsNotBuiltYetButUpdatesAsTheHostDoes) {
  VOQISpecObject_var proxy;
  proxy.Attach(new VOQSpecObjectImpl("TrnImageMappingProxy", nullptr, nullptr));
  VOQITrnImageMappingProxy_var p = proxy;
  ASSERT_TRUE(p);
  VOQITrnImageMapping_var m;
  VOQISpecObject_var t;
  EXPECT_EQ(p->GetImageMapping(m), E_NOTIMPL);
  EXPECT_EQ(p->SetImageMapping(mapping_), E_NOTIMPL);
  EXPECT_EQ(p->GetTerrain(t), E_NOTIMPL);
  EXPECT_EQ(p->SetTerrain(terrain_), E_NOTIMPL);
  // The getters leave their output handles empty, so a caller that ignores E_NOTIMPL finds null.
  EXPECT_FALSE(m || t);
  VOQIOsmUpdate_var update = proxy;
  ASSERT_TRUE(update);
  EXPECT_EQ(update->Update(), S_OK);
  EXPECT_EQ(update->IsUpToDate(), 1);
}

TEST_F(VOQTrnImageMappingExtensionsTest, ACornerFormatIsATieOverAnObjectOfTheModule) {
  VOQIZvrParm_var parameter;
  ASSERT_EQ(mapping_->SetUpperLeftX(1, 1000.0), S_OK);
  // This call gives the parameter its format, so it has to come before GetDisplayFormat.
  ASSERT_EQ(mapping_->GetUpperLeftXParm(1, parameter), S_OK);
  VOQIParmFormat_var format = parameter->GetDisplayFormat();
  ASSERT_TRUE(format);
  // The handle itself is a tie, so the class name is asked of the object behind it.
  EXPECT_STREQ(ImplOf(format)->IsA(), "VOQETrnImageMappingFormat");
  // The corner was set to 1000 mm, which is 1 m in this metric CRS. Without a parameter the format
  // answers a null string.
  EXPECT_EQ(format->FormatLength(parameter), "1.000m");
  EXPECT_TRUE(format->FormatLength(nullptr).IsNull());
  EXPECT_TRUE(VOQDictionary::Find("VOQNull", VOQIParmFormat::ClassId()).empty()) << "never made by the dictionary";
}

}  // namespace
