#pragma once
// The editor of the active window and the path of the object the user works in (its UI
// active object). There is at most one current editor; tests make one current, or none.
#include <optional>

#include "VOQBaseUnknown.h"
#include "VOQPathElement.h"
#include "VOQVar.h"

class VOQFrmEditor : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  // A new editor without active path, counted (the caller releases it); null when memory is
  // exhausted.
  static VOQFrmEditor* Create();
  ~VOQFrmEditor() override;

  // The current editor, not counted; null when there is none.
  static VOQFrmEditor* GetCurrentEditor();
  // Makes `editor` the current one (a reference is kept until another is made current);
  // null leaves no current editor.
  static void SetCurrentEditor(VOQFrmEditor* editor);

  // The active path; null when the editor has none.
  const VOQPathElement* GetUIActiveObject() const { return path_ ? &*path_ : nullptr; }
  // Copies `path` as the active path; null removes it.
  void SetUIActiveObject(const VOQPathElement* path);

 private:
  VOQFrmEditor() = default;
  std::optional<VOQPathElement> path_;
};
VOQDeclareHandle(VOQFrmEditor);
