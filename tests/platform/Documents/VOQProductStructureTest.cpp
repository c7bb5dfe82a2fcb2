// PLM references and occurrences, paths and the current editor, and the linkable side of
// documents and their containers.
#include <gtest/gtest.h>

#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQFeatContainer.h"
#include "VOQFrmEditor.h"
#include "VOQILinkableObject.h"
#include "VOQPLMNavOccurrence.h"
#include "VOQPLMNavReference.h"

namespace {

// Checks every test for leaked references: the count of live objects is taken before the test body
// and must be the same afterwards. Handles local to a test are gone by then, so a difference
// points to a missing or surplus Release.
class ProductStructure : public ::testing::Test {
 protected:
  void SetUp() override { live_ = VOQBaseUnknown::LiveCount(); }
  void TearDown() override {
    // The current editor and the fault points are shared by the whole process, so both are reset
    // here to keep one test from affecting the next.
    VOQFrmEditor::SetCurrentEditor(nullptr);
    VOQFaultPoints::DisarmAll();
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_);
  }
  // Adopts the reference that a Create function returns without adding one, so the handle's end
  // gives up the sole reference the test owns.
  template <class T>
  static VOQVar<T> Held(T* p) {
    VOQVar<T> v;
    v.Attach(p);
    return v;
  }
  long live_ = 0;
};

TEST_F(ProductStructure, AnOccurrenceGivesItsReference) {
  auto reference = Held<VOQIPLMNavReference>(VOQPLMNavReference::Create("Bridge"));
  auto occurrence = Held<VOQIPLMNavOccurrence>(VOQPLMNavOccurrence::Create(reference, "Bridge.1"));
  EXPECT_EQ(reference->GetPLMName(), "Bridge");
  EXPECT_EQ(occurrence->GetPLMName(), "Bridge.1");
  VOQIPLMNavReference* found = nullptr;
  ASSERT_EQ(occurrence->GetReference(found), S_OK);
  EXPECT_EQ(found, reference.get());
  // GetReference hands out a counted reference, which is released by hand here. The pointer is
  // then set to null so that the failing calls below can be seen to leave it null.
  found->Release();
  found = nullptr;
  {
    VOQFaultGuard fail("VOQIPLMNavOccurrence::GetReference");
    EXPECT_EQ(occurrence->GetReference(found), E_FAIL);
  }
  // An occurrence may exist without a reference; it is asking for the reference that fails, not
  // the creation.
  auto unloaded = Held<VOQIPLMNavOccurrence>(VOQPLMNavOccurrence::Create(nullptr, "Ghost.1"));
  EXPECT_EQ(unloaded->GetReference(found), E_FAIL);
  EXPECT_EQ(found, nullptr);
  // Both are PLM components; only the occurrence is one.
  EXPECT_TRUE(VOQIPLMComponent_var(occurrence.get()));
  // Building a handle from a pointer to another interface asks the object for the wanted one, and
  // the handle stays empty if the object lacks it.
  EXPECT_FALSE(VOQIPLMNavOccurrence_var(reference.get()));
}

TEST_F(ProductStructure, APathIsSearchedFromTheLeafOrFromTheRoot) {
  auto reference = Held<VOQIPLMNavReference>(VOQPLMNavReference::Create("Site"));
  auto outer = Held<VOQIPLMNavOccurrence>(VOQPLMNavOccurrence::Create(reference, "Site.1"));
  auto inner = Held<VOQIPLMNavOccurrence>(VOQPLMNavOccurrence::Create(reference, "Site.2"));
  VOQPathElement path;
  // The path ends up as outer, inner, reference, at indexes 0 to 2 from root to leaf; an index
  // past the end gives null instead of failing.
  path.AddChildElement(outer);
  path.AddChildElement(nullptr);
  path.AddChildElement(inner);
  path.AddChildElement(reference);
  ASSERT_EQ(path.GetSize(), 3) << "null is not a level";
  EXPECT_EQ(path[2], static_cast<VOQBaseUnknown*>(reference.get()));
  EXPECT_EQ(path[3], nullptr);

  struct Case {
    // 0 starts at the leaf, passes over the reference because it is no occurrence, and meets inner
    // first. 1 starts at the root and meets outer.
    int forward;
    VOQIPLMNavOccurrence* expected;
  } cases[] = {{0, inner.get()}, {1, outer.get()}};
  for (const Case& c : cases) {
    VOQBaseUnknown* found = path.SearchObject(VOQIPLMNavOccurrence::ClassId(), c.forward);
    EXPECT_EQ(found, static_cast<VOQBaseUnknown*>(c.expected)) << "forward " << c.forward;
    // A found object comes with its own reference; without this Release the live count in TearDown
    // would be too high.
    if (found) found->Release();
  }
  EXPECT_EQ(path.SearchObject(VOQILinkableObject::ClassId()), nullptr);
  EXPECT_EQ(VOQPathElement().SearchObject(VOQIPLMNavOccurrence::ClassId()), nullptr);
}

TEST_F(ProductStructure, TheCurrentEditorAndItsActivePath) {
  EXPECT_EQ(VOQFrmEditor::GetCurrentEditor(), nullptr);
  auto editor = Held<VOQFrmEditor>(VOQFrmEditor::Create());
  VOQFrmEditor::SetCurrentEditor(editor);
  EXPECT_EQ(VOQFrmEditor::GetCurrentEditor(), editor.get());
  EXPECT_EQ(editor->GetUIActiveObject(), nullptr) << "a new editor has no active path";

  auto reference = Held<VOQIPLMNavReference>(VOQPLMNavReference::Create("Part"));
  VOQPathElement path;
  path.AddChildElement(reference);
  editor->SetUIActiveObject(&path);
  // The caller's path now has two levels while the editor's still has one.
  path.AddChildElement(reference);
  ASSERT_NE(editor->GetUIActiveObject(), nullptr);
  EXPECT_EQ(editor->GetUIActiveObject()->GetSize(), 1) << "the editor keeps a copy";
  editor->SetUIActiveObject(nullptr);
  EXPECT_EQ(editor->GetUIActiveObject(), nullptr);
}

TEST_F(ProductStructure, DocumentsAndTheirContainersLeadToOneReference) {
  VOQDocument* document = VOQDocument::Create();
  VOQILinkableObject_var byDocument = static_cast<VOQBaseUnknown*>(document);
  VOQILinkableObject_var byContainer = static_cast<VOQBaseUnknown*>(document->GetFeatContainer());
  ASSERT_TRUE(byDocument);
  ASSERT_TRUE(byContainer);
  EXPECT_EQ(byContainer->GetLinkableDocument(), static_cast<VOQBaseUnknown*>(document));
  // Both ways give the same component but count separately, so it is released twice below.
  VOQIPLMComponent *first = nullptr, *second = nullptr;
  ASSERT_EQ(byDocument->GetPLMComponent(first), S_OK);
  ASSERT_EQ(byContainer->GetPLMComponent(second), S_OK);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(VOQIPLMNavReference_var(first));
  first->Release();
  second->Release();

  // A container created without a document is still linkable, but it has no document to name and
  // no component to give.
  VOQFeatContainer* orphan = VOQFeatContainer::Create("VOQFeatCont", nullptr);
  VOQILinkableObject_var alone = static_cast<VOQBaseUnknown*>(orphan);
  VOQIPLMComponent* none = nullptr;
  EXPECT_EQ(alone->GetLinkableDocument(), nullptr);
  EXPECT_EQ(alone->GetPLMComponent(none), E_FAIL);
  EXPECT_EQ(none, nullptr);
  alone = nullptr;
  orphan->Release();
  // The handles are emptied first so that none of them still refers to the document or its
  // container when the creating reference goes.
  byDocument = nullptr;
  byContainer = nullptr;
  document->Release();
}

}  // namespace
