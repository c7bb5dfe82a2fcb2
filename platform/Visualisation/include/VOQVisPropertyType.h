#pragma once
// The kinds of visual properties of an object (VOQIVisProperties).
enum VOQVisPropertyType : int {
  VOQVPColor = 0,     // red, green, blue
  VOQVPOpacity = 1,   // 0 clear to 255 opaque
  VOQVPSymbol = 2,    // the symbol of points (VOQSymbolType)
  VOQVPLineType = 3,  // the dash pattern of lines, from 1
  VOQVPWidth = 4,     // the thickness of lines, from 1
  VOQVPShow = 7,      // shown (1) or hidden (0)
};
