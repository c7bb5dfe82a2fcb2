#pragma once
// The typographic properties of a text of the stand-in's drafting (VOQIDftTextProperties),
// kept for the generator to draw.
#include "VOQIDftTextProperties.h"

class VOQDftTextProperties : public VOQIDftTextProperties {
  VOQDeclareClass
 public:
  // A new set of the defaults VOQIDftTextProperties lists, one reference (the caller's);
  // null when memory is exhausted.
  static VOQDftTextProperties* Create();

  HRESULT SetAnchorPoint(int anchor) override;
  HRESULT SetJustification(int justification) override;
  HRESULT SetFontSize(double size) override;
  HRESULT SetFontColor(int rgba) override;
  HRESULT SetFontName(const VOQUnicodeString& name) override;
  HRESULT SetBold(int bold) override;
  HRESULT SetItalic(int italic) override;
  HRESULT SetFrame(int frame) override;

  int GetAnchorPoint() const { return anchor_; }
  int GetJustification() const { return justification_; }
  double GetFontSize() const { return size_; }
  int GetFontColor() const { return rgba_; }
  const VOQUnicodeString& GetFontName() const { return font_; }
  int GetBold() const { return bold_; }
  int GetItalic() const { return italic_; }
  int GetFrame() const { return frame_; }

 private:
  VOQDftTextProperties() = default;
  ~VOQDftTextProperties() override = default;
  int anchor_ = 3;
  int justification_ = 1;
  double size_ = 3.5;
  int rgba_ = 0x000000FF;
  VOQUnicodeString font_;
  int bold_ = 0;
  int italic_ = 0;
  int frame_ = 0;
};
