#pragma once
// A text of the stand-in's drafting (VOQIDftGenSRGeoReplText, VOQIDftGenSymbolicRep), kept
// for the generator to draw; its typographic properties are a VOQDftTextProperties of its own.
//
// A new text: no characters, angle 0, position (0, 0), anchor (0, 0, 0), orientation mode 0,
// layer 0, generation modes 0, 0, 0, graphic properties holding nothing.
#include "VOQDftTextProperties.h"
#include "VOQIDftGenSRGeoReplText.h"

class VOQDftGenSRText : public VOQIDftGenSRGeoReplText {
  VOQDeclareClass
 public:
  // A new text with one reference (the caller's); null when memory is exhausted.
  static VOQDftGenSRText* Create();

  HRESULT SetGraphicProperties(const VOQVisPropertiesValues& values) override;
  HRESULT GetGraphicProperties(VOQVisPropertiesValues& values) override;
  HRESULT SetString(const VOQUnicodeString& text) override;
  HRESULT SetAngle(int reference, double degrees) override;
  HRESULT SetOrientationMode(int mode) override;
  HRESULT SetLayer(int layer) override;
  HRESULT SetAnchor(double x, double y, double z) override;
  HRESULT SetPosition(double x, double y) override;
  HRESULT SetGenerationModes(int& first, int& second, int& third) override;
  HRESULT GetTextProperties(VOQIDftTextProperties** properties) override;

  const VOQUnicodeString& GetString() const { return text_; }
  double GetAngle() const { return angle_; }
  int GetOrientationMode() const { return orientation_; }
  int GetLayer() const { return layer_; }
  const double* GetAnchor() const { return anchor_; }
  const double* GetPosition() const { return position_; }
  const int* GetGenerationModes() const { return modes_; }
  const VOQDftTextProperties& GetProperties() const { return *properties_; }
  const VOQVisPropertiesValues& GetGraphicPropertiesValues() const { return graphic_; }

 private:
  VOQDftGenSRText();
  ~VOQDftGenSRText() override;
  VOQUnicodeString text_;
  double angle_ = 0.0;
  int orientation_ = 0;
  int layer_ = 0;
  double anchor_[3] = {0.0, 0.0, 0.0};
  double position_[2] = {0.0, 0.0};
  int modes_[3] = {0, 0, 0};
  VOQDftTextProperties* properties_;  // counted
  VOQVisPropertiesValues graphic_;
};
