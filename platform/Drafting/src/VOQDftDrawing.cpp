/*
 * Turns a drawing's representation into SVG: it is flattened into scene items, a frame is fitted
 * round them, and the scene writer produces a string or a file.
 */
#include "VOQDftDrawing.h"

#include "VOQSceneFrame.h"
#include "VOQSceneGraph.h"
#include "VOQSceneWriter.h"

std::vector<VOQSceneItem> VOQDftDrawing::GetItems() const {
  // A drawing without a representation has no items.
  return rep_ ? VOQSceneGraph::Flatten(*rep_) : std::vector<VOQSceneItem>{};
}

std::string VOQDftDrawing::ToSvg(int width, int margin) const {
  if (width < 1 || width > VOQSceneFrame::kMaxSide) return {};
  const std::vector<VOQSceneItem> items = GetItems();
  return VOQSceneWriter::ToSvg(items, VOQSceneFrame::Fit(items, width, margin));
}

HRESULT VOQDftDrawing::WriteSvg(const std::string& path, int width, int margin) const {
  const std::vector<VOQSceneItem> items = GetItems();
  VOQSceneFrame frame;
  // A width out of range leaves the default frame, and the writer's answer is returned.
  if (width >= 1 && width <= VOQSceneFrame::kMaxSide) frame = VOQSceneFrame::Fit(items, width, margin);
  return VOQSceneWriter::WriteSvg(path, items, frame);
}
