#pragma once
// Colour conversions of the host.

// Converts hue, saturation and luminance, each on the 0-240 scale (hue 0 red, 80 green,
// 160 blue; saturation 240 the pure colour; luminance 120 the full colour, 0 black, 240
// white) to red, green and blue on the 0-255 scale, in integer arithmetic so that every
// input gives the same colour on every machine. Saturation and luminance outside 0-240 are
// clamped, the hue is taken modulo 240.
void VOQConvertIntHSLToIntRGB(int hue, int saturation, int luminance, int& red, int& green, int& blue);
