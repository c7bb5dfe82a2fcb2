// From a feature to the representation that stores it (the linkable component), and the
// removal of features through a container's clipboard behaviour.
#include <gtest/gtest.h>

#include <memory>

#include "ImplementationCCP_SPEC.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQIPLMLinkable.h"
#include "VOQIPLMNavRepReference.h"
#include "VOQMetaClass.h"
#include "VOQRegistrationKit.h"

// The platform's clipboard behaviour on a container type of this test.
class VOQToyContainerCCP : public ImplementationCCP_SPEC {
  VOQDeclareModuleClass(VOQToyContainerCCP)
};
// Ties the class to the type name ToyClipboardCont. Together with the registration below it lets a
// container of that type answer when asked for VOQICutAndPastable.
VOQModuleClass(VOQToyContainerCCP, ImplementationCCP_SPEC, "ToyClipboardCont", TypeOfClass_CodeExtension)
VOQRegisterTIE(VOQICutAndPastable, VOQToyContainerCCP)

namespace {

// Initialised before the tests start, so the type is known when a container of it is requested.
// The variable itself is not read, hence the attribute.
[[maybe_unused]] const VOQMetaClass* const kType = VOQDeclareLateType("ToyClipboardCont", "VOQFeatCont");
constexpr const char* kExtensionKey = "`TrnImageMapping`@`Dunmere.feat`";

class RepresentationServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counted before the document is created, which is why TearDown must release the document
    // before it compares.
    live_ = VOQBaseUnknown::LiveCount();
    document_ = VOQDocument::Create();
  }
  void TearDown() override {
    document_->Release();
    VOQFaultPoints::DisarmAll();
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_);
  }
  // Makes a new feature in the document's container on each call, so two calls give two separate
  // terrains.
  VOQISpecObject_var Terrain() { return document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat"); }
  long live_ = 0;
  VOQDocument* document_ = nullptr;
};

// The component arrives as an untyped pointer. The cast is valid because the same interface was
// named in the request, and Attach adopts the reference that came with it. If the component cannot
// be made, the result is an empty handle.
VOQIPLMLinkable_var Linkable() {
  void* out = nullptr;
  if (FAILED(VOQInstantiateComponent("VOQPLMLinkable", VOQIPLMLinkable::ClassId(), &out))) return nullptr;
  VOQIPLMLinkable_var held;
  held.Attach(static_cast<VOQIPLMLinkable*>(out));
  return held;
}

TEST_F(RepresentationServices, TheLinkableComponentLeadsFromAnyObjectToItsRepresentation) {
  VOQISpecObject_var terrain = Terrain();
  VOQISpecObject_var extension;
  ASSERT_EQ(terrain->AddFeatureExtension(kExtensionKey, extension), S_OK);
  VOQIPLMLinkable_var plm = Linkable();
  ASSERT_TRUE(plm);
  // A feature, its extension, the container and the document must all lead to the same
  // representation. The casts give the list's entries one common type.
  for (VOQBaseUnknown* object : {static_cast<VOQBaseUnknown*>(terrain.get()), static_cast<VOQBaseUnknown*>(extension.get()),
                                 static_cast<VOQBaseUnknown*>(document_->GetFeatContainer()),
                                 static_cast<VOQBaseUnknown*>(document_)}) {
    SCOPED_TRACE(object->IsA());
    VOQILinkableObject_var linkable = object;
    ASSERT_TRUE(linkable);
    VOQBaseUnknown* component = nullptr;
    ASSERT_EQ(plm->GetPLMComponent(linkable, component), S_OK);
    VOQBaseUnknown_var held;
    // GetPLMComponent hands over a reference; the handle takes it and gives it up at the end of
    // each round.
    held.Attach(component);
    VOQIPLMNavRepReference_var representation = held;
    EXPECT_EQ(representation.get(), static_cast<VOQIPLMNavRepReference*>(document_->GetRepReference()));
  }
  // A feature outside any document, a null object, a failing host: no component.
  VOQBaseUnknown* component = nullptr;
  VOQISpecObject_var alone = terrain;
  // The handles keep the feature alive after it leaves the container, so the next call gets an
  // object that belongs to no document.
  document_->GetFeatContainer()->Detach(terrain);
  EXPECT_EQ(plm->GetPLMComponent(VOQILinkableObject_var(alone), component), E_FAIL);
  EXPECT_EQ(plm->GetPLMComponent(nullptr, component), E_FAIL);
  {
    VOQFaultGuard fail("VOQIPLMLinkable::GetPLMComponent");
    EXPECT_EQ(plm->GetPLMComponent(VOQILinkableObject_var(extension), component), E_FAIL);
  }
  EXPECT_EQ(component, nullptr);
  alone->ClearAttributes();

  // Starts as a non-null value, so the null below proves that a failed request clears the output.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(VOQInstantiateComponent("VOQPLMOther", VOQIPLMLinkable::ClassId(), &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
  // An unknown component gives E_FAIL, whereas a known one that lacks the interface gives
  // E_NOINTERFACE.
  EXPECT_EQ(VOQInstantiateComponent("VOQPLMLinkable", VOQISpecObject::ClassId(), &out), E_NOINTERFACE);
  VOQFaultGuard fail("VOQInstantiateComponent");
  EXPECT_FALSE(Linkable());
}

TEST_F(RepresentationServices, TheClipboardRemovesWhatTheContainerKeepsInItsNativeFormat) {
  VOQIContainer_var data;
  // The third argument sets the container's type; the toy type is what makes the conversion to
  // VOQICutAndPastable below succeed.
  ASSERT_EQ(document_->GetRepReference()->GetApplicativeContainer("DataCont", data, "ToyClipboardCont"), S_OK);
  VOQICutAndPastable_var ccp = data;
  ASSERT_TRUE(ccp);
  // The lists returned by these functions belong to the caller, hence the smart pointer here and
  // the delete in the loop below.
  std::unique_ptr<VOQListOfVOQFormat> formats(ccp->ListRemoveFormats(nullptr));
  ASSERT_EQ(formats->Size(), 1);
  const VOQFormat* native = (*formats)[1];
  EXPECT_STREQ(native->GetName(), ImplementationCCP_SPEC::NativeCopyFormat);
  // Registering a name again returns the same object, so formats can be compared by address.
  EXPECT_EQ(VOQFormat::RegisterFormat(ImplementationCCP_SPEC::NativeCopyFormat), native) << "registered once";
  for (auto* list : {ccp->ListExtractFormats(nullptr), ccp->ListPasteFormats(nullptr), ccp->ListLinkFormats(nullptr)}) {
    EXPECT_EQ(list->Size(), 0) << "the stand-in offers no copy";
    delete list;
  }

  VOQISpecObject_var terrain = Terrain(), stored, unstored;
  ASSERT_EQ(terrain->AddFeatureExtension(kExtensionKey, stored), S_OK);
  // After this the extension belongs to a terrain and is also a member of the data container. The
  // extension of the other terrain is not adopted.
  ASSERT_EQ(data->Adopt(stored), S_OK);
  VOQISpecObject_var other = Terrain();
  ASSERT_EQ(other->AddFeatureExtension(kExtensionKey, unstored), S_OK);
  // Four entries, but one thing to remove: the stored extension appears twice, and the other two
  // entries are not members of the data container.
  VOQListValVOQBaseUnknown_var objects{VOQBaseUnknown_var(stored), VOQBaseUnknown_var(unstored),
                                       VOQBaseUnknown_var(stored), VOQBaseUnknown_var(terrain)};
  const VOQFormat* foreign = VOQFormat::RegisterFormat("ToyForeignFormat");
  VOQListOfVOQPathElement boundary;
  // A format the container does not offer gives a count of 0 and adds nothing to the boundary,
  // although the list holds a member.
  EXPECT_EQ(ccp->BoundaryRemove(objects, &boundary, foreign), 0);
  EXPECT_EQ(ccp->Remove(objects, foreign), 0);
  EXPECT_EQ(boundary.Size(), 0);
  ASSERT_EQ(ccp->BoundaryRemove(objects, &boundary, native), 1) << "only what it keeps, once";
  // The list of paths counts from 1 and the levels of a path from 0, so the first path holds the
  // container at [0] and the extension at [1].
  ASSERT_EQ(boundary[1].GetSize(), 2);
  EXPECT_EQ(boundary[1][0], static_cast<VOQBaseUnknown*>(data.get()));
  EXPECT_EQ(boundary[1][1], static_cast<VOQBaseUnknown*>(stored.get()));
  EXPECT_EQ(data->GetNbMembers(), 1) << "the boundary removes nothing";

  // This function takes the container itself and finds the clipboard behaviour on it, which is why
  // it fails for the document's feature container at the end.
  int removed = 0;
  ASSERT_EQ(VOQCutAndPastableRemove(data, objects, removed), S_OK);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(data->GetNbMembers(), 0);
  VOQISpecObject_var gone;
  // Removal reaches beyond the container's member list: the extension is also taken off the
  // terrain it was added to.
  EXPECT_EQ(terrain->GetFeatureExtension(kExtensionKey, gone), E_FAIL) << "the extension left its terrain";
  EXPECT_EQ(other->GetFeatureExtension(kExtensionKey, gone), S_OK) << "another container's is untouched";
  EXPECT_EQ(VOQCutAndPastableRemove(document_->GetFeatContainer(), objects, removed), E_FAIL)
      << "a container without clipboard behaviour";
}

}  // namespace
