/*
 * Writes scene items as SVG text or as a PNG picture. Both ways draw kind by kind in the order of
 * kOrder and keep the order of the list within a kind. The SVG keeps model coordinates and puts
 * one transform around everything, so sizes meant in pixels are multiplied by pixelSize first. The
 * PNG path goes from Render, which paints into memory, through EncodePng, which compresses with
 * GDAL, to WriteFile. Failures set the last error text and return a failing HRESULT.
 */
#include "VOQSceneWriter.h"

#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <memory>

#include "VOQError.h"
#include "VOQFont.h"
#include "VOQGdalEnvironment.h"
#include "VOQGdalErrorCapture.h"
#include "VOQMarkerShape.h"
#include "VOQScenePainter.h"
#include "VOQString.h"

namespace {

using Kind = VOQSceneItem::Kind;

// Drawing order: filled faces under lines under markers under texts.
constexpr Kind kOrder[] = {Kind::Face, Kind::Line, Kind::Marker, Kind::Text};

HRESULT Fail(HRESULT hr, std::string reason) {
  VOQError::VOQSetLastError(std::move(reason));
  return hr;
}

std::string Num(double v) { return VOQFormatC("%.9g", v); }

// Two digits per channel, padded with zero: 255, 8, 0 gives #ff0800. Channels must be within 0 to
// 255 to keep the six-digit form.
std::string Hex(const VOQGraphicAttributeSet& set) {
  return VOQFormatC("#%02x%02x%02x", set.GetRed(), set.GetGreen(), set.GetBlue());
}

// ` name="rgb"` and, below full opacity, ` name-opacity="a"`.
std::string Paint(const char* name, const VOQGraphicAttributeSet& set) {
  std::string out = std::string(" ") + name + "=\"" + Hex(set) + "\"";
  // SVG takes opacity from 0 to 1, so 128 is written as 0.501960784.
  if (set.GetOpacity() < 255) out += std::string(" ") + name + "-opacity=\"" + Num(set.GetOpacity() / 255.0) + "\"";
  return out;
}

// Both kinds of quote are replaced too, so the result fits inside an attribute as well as between
// tags.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

bool Finite(const VOQMathPoint& p) { return std::isfinite(p.GetX()) && std::isfinite(p.GetY()); }

std::string XY(const VOQMathPoint& p) { return Num(p.GetX()) + "," + Num(p.GetY()); }

constexpr const char* kStroke = " fill=\"none\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";

// Widths are written in model units, `pixels` wide in the picture at its own scale (not
// every viewer keeps strokes from scaling otherwise).
std::string Width(double pixels, double pixel) { return " stroke-width=\"" + Num(pixels * pixel) + "\""; }

// All triangles go into one path, which is filled once, so a translucent face does not darken
// where its triangles overlap. Triangles with a bad index or a coordinate that is not finite are
// left out, and a face with none remaining writes nothing.
void Face(std::string& svg, const VOQSceneItem& item, double pixel) {
  std::string d;
  for (const auto& t : item.triangles) {
    bool ok = true;
    for (int v : t) ok = ok && v >= 0 && v < static_cast<int>(item.points.size()) && Finite(item.points[v]);
    if (!ok) continue;
    d += "M" + XY(item.points[t[0]]) + "L" + XY(item.points[t[1]]) + "L" + XY(item.points[t[2]]) + "Z";
  }
  if (d.empty()) return;
  svg += "<path" + Paint("fill", item.drawn);
  // A hairline of the fill colour closes the seams a viewer's anti-aliasing leaves between
  // triangles; over a see-through face it would show, so it is left out there.
  if (item.drawn.GetOpacity() == 255)
    svg += Paint("stroke", item.drawn) + Width(0.5, pixel) + " stroke-linejoin=\"round\"";
  svg += " d=\"" + d + "\"/>\n";
}

// The dash pattern of a line type, in model units for a line `width` pixels wide; empty for
// a solid line. Dots are round caps on dashes of no length.
std::string Dashes(int lineType, double width, double pixel) {
  const double w = width * pixel;
  switch (lineType) {
    case 2: return " stroke-dasharray=\"" + Num(4 * w) + " " + Num(3 * w) + "\"";
    case 3: return " stroke-dasharray=\"0 " + Num(2.5 * w) + "\"";
    case 4: return " stroke-dasharray=\"" + Num(5 * w) + " " + Num(2.5 * w) + " 0 " + Num(2.5 * w) + "\"";
    default: return {};
  }
}

// Two different line types meet here: the one in item.drawn picks the dash pattern, while
// item.lineType tells how the points are joined.
void Line(std::string& svg, const VOQSceneItem& item, double pixel) {
  const int width = std::max(1, item.drawn.GetThickness());
  const std::string stroke = std::string(kStroke) + Paint("stroke", item.drawn) + Width(width, pixel) +
                             Dashes(item.drawn.GetLineType(), width, pixel);
  const auto& p = item.points;
  if (item.lineType == 0) {
    std::string d;
    // Type 0 points are independent pairs, each with its own move. A pair with an end that is not
    // finite is dropped whole.
    for (std::size_t i = 0; i + 1 < p.size(); i += 2)
      if (Finite(p[i]) && Finite(p[i + 1])) d += "M" + XY(p[i]) + "L" + XY(p[i + 1]);
    if (!d.empty()) svg += "<path" + stroke + " d=\"" + d + "\"/>\n";
    return;
  }
  std::string points;
  for (const VOQMathPoint& q : p)
    if (Finite(q)) points += (points.empty() ? "" : " ") + XY(q);
  svg += std::string(item.lineType == 2 ? "<polygon" : "<polyline") + stroke + " points=\"" + points + "\"/>\n";
}

// The group carries the shared fill, stroke and width. Open elements switch the fill off, and
// solid ones switch the stroke off, which would otherwise enlarge them by half its width.
void Marker(std::string& svg, const VOQSceneItem& item, double pixel) {
  using E = VOQMarkerShape::Element;
  const std::vector<E>& shape = VOQMarkerShape::Of(item.symbol);
  svg += "<g" + Paint("fill", item.drawn) + Paint("stroke", item.drawn) + Width(VOQMarkerShape::kStroke, pixel) + ">\n";
  for (const VOQMathPoint& q : item.points) {
    if (!Finite(q)) continue;
    // Shapes are in pixels about the point, y up like the model.
    auto x = [&](double dx) { return Num(q.GetX() + dx * pixel); };
    auto y = [&](double dy) { return Num(q.GetY() + dy * pixel); };
    for (const E& e : shape) {
      switch (e.kind) {
        case E::Kind::Segment:
          svg += "<path fill=\"none\" d=\"M" + x(e.x0) + "," + y(e.y0) + "L" +
                 x(e.x1) + "," + y(e.y1) + "\"/>\n";
          break;
        case E::Kind::Ring:
          svg += "<circle fill=\"none\" cx=\"" + x(e.x0) + "\" cy=\"" + y(e.y0) +
                 "\" r=\"" + Num(e.r * pixel) + "\"/>\n";
          break;
        case E::Kind::Disc:
          svg += "<circle stroke=\"none\" cx=\"" + x(e.x0) + "\" cy=\"" + y(e.y0) + "\" r=\"" + Num(e.r * pixel) + "\"/>\n";
          break;
        case E::Kind::Square:
          // With y going up, y0 - r is the lower edge of the square in the model. The rectangle's
          // height then extends it upwards, and the outer transform turns it over with the rest.
          svg += "<rect stroke=\"none\" x=\"" + x(e.x0 - e.r) + "\" y=\"" + y(e.y0 - e.r) + "\" width=\"" +
                 Num(2 * e.r * pixel) + "\" height=\"" + Num(2 * e.r * pixel) + "\"/>\n";
          break;
      }
    }
  }
  svg += "</g>\n";
}

// Writes one text element, or nothing when the text is null or its height, angle or first corner
// cannot be used.
void Text(std::string& svg, const VOQSceneItem& item) {
  const VOQMathPoint& c1 = item.corners[0];
  const VOQMathPoint& c2 = item.corners[1];
  if (item.text.IsNull() || !(item.height > 0.0) || !std::isfinite(item.height) || !Finite(c1) ||
      !std::isfinite(item.angle))
    return;
  const double a = item.angle * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  // The distance between the first two corners is the length of the text along its line, in model
  // units.
  const double length = std::hypot(c2.GetX() - c1.GetX(), c2.GetY() - c1.GetY());
  VOQFont* font = VOQFont::sGetFont(item.font.c_str());
  // An unknown font name falls back to the default font.
  if (!font) font = VOQFont::sGetFont(VOQFont::sGetDefaultFont());
  // The text's own frame: x along its line, y down from it (SVG's), placed at c1 in the
  // model's frame, whose y goes up.
  svg += "<text transform=\"matrix(" + Num(c) + " " + Num(s) + " " + Num(s) + " " + Num(-c) + " " + Num(c1.GetX()) +
         " " + Num(c1.GetY()) + ")\" font-family=\"" + font->GetFamily() + "\" font-size=\"" + Num(item.height) + "\"";
  // Style 1 is bold, 2 is italic and 3 is both.
  if (item.fontStyle == 1 || item.fontStyle == 3) svg += " font-weight=\"bold\"";
  if (item.fontStyle == 2 || item.fontStyle == 3) svg += " font-style=\"italic\"";
  if (length > 0.0 && std::isfinite(length))
    svg += " textLength=\"" + Num(length) + "\" lengthAdjust=\"spacingAndGlyphs\"";
  svg += Paint("fill", item.drawn) + ">" + Escape(item.text.str()) + "</text>\n";
}

HRESULT WriteFile(const std::string& path, const std::string& bytes, const char* what) {
  if (path.empty()) return Fail(E_INVALIDARG, std::string("no path given for the ") + what);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check below also catches errors that show up only on the
  // last write, as well as a failed open.
  out.close();
  if (!out) return Fail(E_FAIL, std::string("cannot write the ") + what + " \"" + path + "\"");
  return S_OK;
}

}  // namespace

// Returns an empty string for an invalid frame and reports no error itself, so WriteSvg checks the
// frame before calling it.
std::string VOQSceneWriter::ToSvg(const std::vector<VOQSceneItem>& items, const VOQSceneFrame& frame) {
  if (!frame.IsValid()) return {};
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(frame.width) + "\" height=\"" +
         std::to_string(frame.height) + "\" viewBox=\"0 0 " + std::to_string(frame.width) + " " +
         std::to_string(frame.height) + "\">\n";
  // Model to pixel: column = (x - originX) / pixel, row = (originY - y) / pixel.
  const double k = 1.0 / frame.pixelSize;
  // The y factor is negative because rows grow downwards. With pixelSize 0.5 and origin (-10, 20),
  // k is 2, so model point (0, 20) lands at column 20, row 0. Seventeen digits keep the doubles
  // exact, where Num would round.
  svg += "<g transform=\"matrix(" + VOQFormatC("%.17g 0 0 %.17g %.17g %.17g", k, -k, -frame.originX * k,
                                               frame.originY * k) + ")\">\n";
  for (Kind kind : kOrder)
    for (const VOQSceneItem& item : items) {
      if (item.kind != kind) continue;
      switch (kind) {
        case Kind::Face: Face(svg, item, frame.pixelSize); break;
        case Kind::Line: Line(svg, item, frame.pixelSize); break;
        case Kind::Marker: Marker(svg, item, frame.pixelSize); break;
        case Kind::Text: Text(svg, item); break;
      }
    }
  svg += "</g>\n</svg>\n";
  return svg;
}

HRESULT VOQSceneWriter::WriteSvg(const std::string& path, const std::vector<VOQSceneItem>& items,
                                 const VOQSceneFrame& frame) {
  if (!frame.IsValid()) return Fail(E_INVALIDARG, "the picture's frame is not valid");
  return WriteFile(path, ToSvg(items, frame), "SVG picture");
}

// Paints the items over a copy of the background, or over fully transparent pixels if there is
// none. The background must match the frame's size exactly; it is not scaled.
HRESULT VOQSceneWriter::Render(const std::vector<VOQSceneItem>& items, const VOQSceneFrame& frame,
                               const VOQSceneImage* background, VOQSceneImage& image) {
  if (!frame.IsValid()) return Fail(E_INVALIDARG, "the picture's frame is not valid");
  if (background && (!background->IsWhole() || background->width != frame.width || background->height != frame.height))
    return Fail(E_INVALIDARG, VOQFormatC("the background is %d x %d pixels (or misses bytes); the frame is %d x %d",
                                         background->width, background->height, frame.width, frame.height));
  VOQSceneImage out;
  out.width = frame.width;
  out.height = frame.height;
  if (background) out.rgba = background->rgba;
  else out.rgba.assign(4 * static_cast<std::size_t>(frame.width) * frame.height, 0);
  VOQScenePainter painter(frame, out);
  for (Kind kind : kOrder)
    for (const VOQSceneItem& item : items)
      if (item.kind == kind) painter.Draw(item);
  // The result is handed over only at the end: a failed call leaves image untouched, and
  // background may point to the same object as image.
  image = std::move(out);
  return S_OK;
}

// The pixels first go into a GDAL memory dataset, because the PNG driver encodes by copying an
// existing dataset. The output string changes only on success.
HRESULT VOQSceneWriter::EncodePng(const VOQSceneImage& image, std::string& bytes) {
  if (image.width < 1 || image.height < 1 || !image.IsWhole())
    return Fail(E_INVALIDARG, "the image to encode has no pixels or misses bytes");
  VOQGdalEnvironment::Prepare();
  VOQGdalErrorCapture errors;
  auto fail = [&](const char* what) { return Fail(E_FAIL, "cannot encode the PNG picture: " + errors.TextOr(what)); };
  GDALDriver* memDriver = GetGDALDriverManager()->GetDriverByName("MEM");
  GDALDriver* pngDriver = GetGDALDriverManager()->GetDriverByName("PNG");
  if (!memDriver || !pngDriver) return fail("GDAL has no MEM or PNG driver");
  const auto close = [](GDALDataset* d) { GDALClose(d); };
  // The deleter closes the dataset on every return path below.
  std::unique_ptr<GDALDataset, decltype(close)> memory(
      memDriver->Create("", image.width, image.height, 4, GDT_Byte, nullptr), close);
  if (!memory) return fail("GDAL cannot make an image in memory");
  constexpr GDALColorInterp kBands[4] = {GCI_RedBand, GCI_GreenBand, GCI_BlueBand, GCI_AlphaBand};
  // GDAL bands count from 1. Marking the fourth as alpha tells the driver that it holds
  // transparency and is not a plain fourth channel.
  for (int b = 0; b < 4; ++b) memory->GetRasterBand(b + 1)->SetColorInterpretation(kBands[b]);
  // Pixel-interleaved: 4 bytes from one pixel to the next, 1 from one band to the next.
  if (memory->RasterIO(GF_Write, 0, 0, image.width, image.height, const_cast<std::uint8_t*>(image.rgba.data()),
                       image.width, image.height, GDT_Byte, 4, nullptr, 4, static_cast<GSpacing>(4) * image.width, 1,
                       nullptr) != CE_None)
    return fail("GDAL cannot fill the image in memory");
  // Encoded into GDAL's memory file system, then handed over as bytes.
  static std::atomic<unsigned> serial{0};
  const std::string memoryPath =
      "/vsimem/voq-scene-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".png";
  GDALDataset* png = pngDriver->CreateCopy(memoryPath.c_str(), memory.get(), FALSE, nullptr, nullptr, nullptr);
  if (!png) {
    VSIUnlink(memoryPath.c_str());
    return fail("GDAL's PNG driver failed");
  }
  // The file is complete only after closing, so this must come before the buffer is fetched.
  GDALClose(png);
  // Removes the side file GDAL may write next to a picture; it would otherwise stay in memory for
  // the life of the process.
  VSIUnlink((memoryPath + ".aux.xml").c_str());
  vsi_l_offset length = 0;
  // TRUE detaches the buffer from the memory file and removes the file. The buffer then belongs to
  // this function and must be freed with VSIFree.
  GByte* data = VSIGetMemFileBuffer(memoryPath.c_str(), &length, TRUE);
  if (!data) return fail("GDAL's PNG driver wrote nothing");
  std::unique_ptr<GByte, decltype(&VSIFree)> owned(data, &VSIFree);
  bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  return S_OK;
}

// The file is opened only after rendering and encoding have succeeded, so a failure in either
// leaves an existing file at the path as it was.
HRESULT VOQSceneWriter::WritePng(const std::string& path, const std::vector<VOQSceneItem>& items,
                                 const VOQSceneFrame& frame, const VOQSceneImage* background) {
  VOQSceneImage image;
  HRESULT hr = Render(items, frame, background, image);
  if (FAILED(hr)) return hr;
  std::string bytes;
  hr = EncodePng(image, bytes);
  if (FAILED(hr)) return hr;
  return WriteFile(path, bytes, "PNG picture");
}
