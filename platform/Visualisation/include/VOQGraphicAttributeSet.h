#pragma once
// The packed graphic attributes under which a primitive is drawn: two 32-bit words.
//
//   word 1   bits 24 to 31  type code (0xFF: none), recorded, not drawn
//            bits 18 to 23  line type, 0 to 63: 0 and 1 solid, 2 dashed, 3 dotted, 4 dash-dot
//                           (drawn by the SVG writer; other types are drawn solid)
//            bits 12 to 17  line thickness, 0 to 63 (drawn max(1, thickness) pixels wide)
//            other bits     recorded as given
//   word 2   bits 24 to 31  red, bits 16 to 23 green, bits 8 to 15 blue,
//            bits 0 to 7    opacity (0 clear to 255 opaque)
//
// A new set is (0xFF000000, 0x000000FF): no type code, thickness 0, opaque black. Sets are
// built field by field with the setters, or word by word.
#include <cstdint>

class VOQGraphicAttributeSet {
 public:
  constexpr VOQGraphicAttributeSet() = default;
  constexpr VOQGraphicAttributeSet(std::uint32_t word1, std::uint32_t word2) : word1_(word1), word2_(word2) {}

  constexpr std::uint32_t GetWord1() const { return word1_; }
  constexpr std::uint32_t GetWord2() const { return word2_; }
  void SetWord1(std::uint32_t word) { word1_ = word; }
  void SetWord2(std::uint32_t word) { word2_ = word; }

  constexpr int GetTypeCode() const { return static_cast<int>(word1_ >> 24); }
  // Only the low byte of `code` is kept.
  void SetTypeCode(int code) { word1_ = (word1_ & 0x00FFFFFFu) | (static_cast<std::uint32_t>(code & 0xFF) << 24); }

  constexpr int GetThickness() const { return static_cast<int>((word1_ >> kThicknessShift) & kThicknessMask); }
  // Only the low six bits of `thickness` are kept (0 to 63); the other bits of word 1 stay.
  void SetThickness(int thickness) {
    word1_ = (word1_ & ~(kThicknessMask << kThicknessShift)) |
             ((static_cast<std::uint32_t>(thickness) & kThicknessMask) << kThicknessShift);
  }

  constexpr int GetLineType() const { return static_cast<int>((word1_ >> kLineTypeShift) & kFieldMask); }
  // Only the low six bits of `lineType` are kept; the other bits of word 1 stay.
  void SetLineType(int lineType) {
    word1_ = (word1_ & ~(kFieldMask << kLineTypeShift)) |
             ((static_cast<std::uint32_t>(lineType) & kFieldMask) << kLineTypeShift);
  }

  constexpr int GetRed() const { return static_cast<int>((word2_ >> 24) & 0xFF); }
  constexpr int GetGreen() const { return static_cast<int>((word2_ >> 16) & 0xFF); }
  constexpr int GetBlue() const { return static_cast<int>((word2_ >> 8) & 0xFF); }
  constexpr int GetOpacity() const { return static_cast<int>(word2_ & 0xFF); }
  // Only the low byte of each component is kept; the opacity stays.
  void SetColor(int red, int green, int blue) {
    word2_ = (static_cast<std::uint32_t>(red & 0xFF) << 24) | (static_cast<std::uint32_t>(green & 0xFF) << 16) |
             (static_cast<std::uint32_t>(blue & 0xFF) << 8) | (word2_ & 0xFFu);
  }
  void SetOpacity(int opacity) { word2_ = (word2_ & 0xFFFFFF00u) | static_cast<std::uint32_t>(opacity & 0xFF); }

  friend constexpr bool operator==(const VOQGraphicAttributeSet&, const VOQGraphicAttributeSet&) = default;

 private:
  static constexpr int kThicknessShift = 12;
  static constexpr std::uint32_t kThicknessMask = 0x3Fu;
  static constexpr int kLineTypeShift = 18;
  static constexpr std::uint32_t kFieldMask = 0x3Fu;
  std::uint32_t word1_ = 0xFF000000u;
  std::uint32_t word2_ = 0x000000FFu;
};
