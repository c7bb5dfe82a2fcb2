/*
 * Keeps one process-wide current editor, held by a counted reference, and in an editor a copy of
 * the path of its active object.
 */
#include "VOQFrmEditor.h"

VOQImplementClass(VOQFrmEditor, TypeOfClass_Implementation, VOQBaseUnknown, "")

namespace {
// The current editor, with the reference SetCurrentEditor took.
VOQFrmEditor* current = nullptr;
}  // namespace

VOQFrmEditor::~VOQFrmEditor() = default;

VOQFrmEditor* VOQFrmEditor::Create() { return new VOQFrmEditor; }

VOQFrmEditor* VOQFrmEditor::GetCurrentEditor() { return current; }

void VOQFrmEditor::SetCurrentEditor(VOQFrmEditor* editor) {
  // Counting the new editor before releasing the old one keeps it alive when both are the same:
  // its count goes n, n+1, n.
  if (editor) editor->AddRef();
  VOQFrmEditor* previous = current;
  current = editor;
  if (previous) previous->Release();
}

void VOQFrmEditor::SetUIActiveObject(const VOQPathElement* path) {
  if (path)
    path_ = *path;
  else
    path_.reset();
}
