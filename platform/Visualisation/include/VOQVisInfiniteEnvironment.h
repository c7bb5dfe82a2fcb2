#pragma once
// The infinite environment of an offscreen support (VOQSupport::SetInfiniteEnvironment): the
// background it is cleared to, and settings of the host's lighting kept as given.
//
// What the offscreen renderer draws of it: the background, the colour of the first basic
// background with its red, green and blue multiplied by its uniform value (clamped to 0 to
// 255, rounded), its alpha as given; none gives transparent black (0, 0, 0, 0). Recorded and
// not drawn: the HDR mode, the ground plane (a new environment has one; the renderer never
// draws it), the backgrounds' directions and every background after the first.
#include <array>
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQMathVector.h"
#include "VOQVar.h"

class VOQVisInfiniteEnvironment : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  struct Background {
    VOQMathVector direction;
    std::array<unsigned char, 4> colour;  // red, green, blue, alpha
    float uniform;
  };

  // A new environment (the caller's one reference): HDR mode 0, a ground plane, no
  // background. Null when memory is exhausted or the fault point
  // "VOQVisInfiniteEnvironment::Create" is armed.
  static VOQVisInfiniteEnvironment* Create();

  void SetHDRMode(int mode) { hdrMode_ = mode; }
  int GetHDRMode() const { return hdrMode_; }
  void RemovePlane() { plane_ = false; }
  bool HasPlane() const { return plane_; }
  // Appends a basic background seen along `direction`, of `colour` at `uniform` intensity.
  // E_INVALIDARG for a uniform value that is not finite or is below 0.
  HRESULT AddBasicBackground(const VOQMathVector& direction, const std::array<unsigned char, 4>& colour,
                             float uniform);
  const std::vector<Background>& GetBackgrounds() const { return backgrounds_; }
  // The colour the renderer clears to (see above).
  std::array<unsigned char, 4> GetClearColour() const;

 protected:
  VOQVisInfiniteEnvironment() = default;
  ~VOQVisInfiniteEnvironment() override = default;

 private:
  int hdrMode_ = 0;
  bool plane_ = true;
  std::vector<Background> backgrounds_;
};
VOQDeclareHandle(VOQVisInfiniteEnvironment);
