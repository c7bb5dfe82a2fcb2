#pragma once
// The one scene writer: a picture in plan, seen from above, of what the scene graph
// flattens (VOQSceneGraph::Flatten), as SVG or as PNG through GDAL.
//
// Both draw the faces first, then the lines, then the markers (then, in SVG, the texts),
// each kind in the order of the items, so that lines and points stay visible over filled
// polygons. Colours and opacities are those the items are drawn with (VOQSceneItem::drawn);
// a line is max(1, thickness) pixels wide; markers are their symbols (VOQMarkerShape).
// In SVG a line of line type 2, 3 or 4 (VOQGraphicAttributeSet) is dashed, dotted or
// dash-dotted, its dashes a few line widths long; the PNG draws every line solid.
//
// SVG: frame.width x frame.height pixels; the geometry is written in model coordinates under
// one transform (model to pixel: the frame's), so the numbers of the file are the scene's
// (floats written with 9 significant digits, "C" locale); stroke widths are model lengths
// of their pixel widths at the frame's scale. A text is written at its box: its first corner (c1), turned by its angle,
// at its height, its length fitted to the box (textLength), in its font's family (the
// default font's without one), bold and italic after its font style; texts with an empty
// string or a height that is not above 0 are left out.
//
// PNG: an RGBA picture of the frame (VOQScenePainter draws it), over the background when
// one is given (it must have the frame's size), else over transparent pixels. Texts are
// not drawn. The host's relief image is such a background: its frame is its origin (west
// and north edges) and pixel size.
//
// Failures answer E_INVALIDARG (an invalid frame, a background of another size or with
// missing bytes, an empty path) or E_FAIL (the file cannot be written, GDAL fails), with the
// reason in VOQError::VOQGetLastError(). The file is written in place: a caller that needs
// it replaced whole (the host's output set) writes to a staging path. Cost: O(items and
// their points) for SVG; for PNG the painter's, plus the encoding.
#include <string>
#include <vector>

#include "VOQSceneFrame.h"
#include "VOQSceneImage.h"
#include "VOQSceneItem.h"
#include "VOQTypes.h"

class VOQSceneWriter {
 public:
  // The SVG document, or an empty text for an invalid frame.
  static std::string ToSvg(const std::vector<VOQSceneItem>& items, const VOQSceneFrame& frame);
  static HRESULT WriteSvg(const std::string& path, const std::vector<VOQSceneItem>& items, const VOQSceneFrame& frame);

  // Draws the picture into `image` (replaced), over `background` when it is not null.
  static HRESULT Render(const std::vector<VOQSceneItem>& items, const VOQSceneFrame& frame,
                        const VOQSceneImage* background, VOQSceneImage& image);
  static HRESULT WritePng(const std::string& path, const std::vector<VOQSceneItem>& items, const VOQSceneFrame& frame,
                          const VOQSceneImage* background = nullptr);
  // The PNG file of `image` (RGBA), encoded by GDAL's PNG driver, in `bytes` (replaced).
  // E_INVALIDARG for an image without pixels or with missing bytes; E_FAIL when GDAL fails.
  static HRESULT EncodePng(const VOQSceneImage& image, std::string& bytes);
};
