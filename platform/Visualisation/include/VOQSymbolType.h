/*
 * Numbers the point symbols with the integers that features store, so existing values must stay
 * fixed.
 */
#pragma once
// The symbols that points are drawn with.
enum VOQSymbolType : int {
  // Values start at 1, so 0 names no symbol.
  VOQSymbolCross = 1,
  VOQSymbolPlus = 2,
  VOQSymbolConcentric = 3,
  VOQSymbolCoincident = 4,
  VOQSymbolFullCircle = 5,
  VOQSymbolFullSquare = 6,
  VOQSymbolStar = 7,
  VOQSymbolDot = 8,
  VOQSymbolSmallDot = 9,
  VOQSymbolMisc1 = 10,
  VOQSymbolMisc2 = 11,
  VOQSymbolFullCircle2 = 12,
  VOQSymbolFullSquare2 = 13,
};
