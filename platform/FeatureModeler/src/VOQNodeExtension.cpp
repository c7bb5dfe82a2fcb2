/*
 * Gives a tree node its basic behaviour. Selection, mark and short help are kept as plain values
 * in the extension; the two selection handlers set the first, and the other handlers succeed
 * without doing anything.
 */
#include "VOQNodeExtension.h"

VOQImplementClass(VOQNodeExtension, TypeOfClass_Implementation, VOQBaseUnknown, "")

HRESULT VOQNodeExtension::ProcessAfterSelect() {
  Select(true);
  return S_OK;
}

HRESULT VOQNodeExtension::ProcessAfterExtSelect() { return ProcessAfterSelect(); }

HRESULT VOQNodeExtension::ProcessAfterAction(int) { return S_OK; }

HRESULT VOQNodeExtension::ProcessAfterExpand() { return S_OK; }

HRESULT VOQNodeExtension::ProcessAfterMethod() { return S_OK; }

VOQBaseUnknown_var VOQNodeExtension::GetFatherContainer() { return nullptr; }

HRESULT VOQNodeExtension::Update() {
  // UpdateNode gets null when no instance is behind the node, so an override has to allow for
  // that.
  UpdateNode(GetAssociatedInstance());
  return S_OK;
}

VOQBaseUnknown_var VOQNodeExtension::GetController() { return nullptr; }

VOQNavigInstance* VOQNodeExtension::GetAssociatedInstance() {
  // The instance is reached through the node; an extension standing on something else has none.
  auto* node = dynamic_cast<VOQNavigNode*>(GetImpl());
  return node ? node->GetInstance() : nullptr;
}

// Reported as not implemented, so a caller can tell that nothing was removed.
HRESULT VOQNodeExtension::Remove() { return E_NOTIMPL; }

void VOQNodeExtension::SetMarked(bool marked) { marked_ = marked; }

bool VOQNodeExtension::GetMarked() { return marked_; }

void VOQNodeExtension::UpdateNode(VOQNavigInstance*) {}

HRESULT VOQNodeExtension::ModifyShortHelp(const VOQUnicodeString& help) {
  help_ = help;
  return S_OK;
}

void VOQNodeExtension::Select(bool selected) { selected_ = selected; }

bool VOQNodeExtension::IsSelected() { return selected_; }
