// Shared by the rules' own files and their tests.
#pragma once

#include <cstdint>

// The radius of a curve's quarter circle, and rem * (pi / 2) / 31.416: the
// angle, in radians, still to turn with rem pixels of the curve left.
constexpr int32_t CURVE_RADIUS = 20;
constexpr double CURVE_ANGLE_PER_PIXEL = 0.04999988307852358;

// The whole pixels, rounded down, of CURVE_RADIUS * cos(a) and
// CURVE_RADIUS * sin(a) for a = rem * CURVE_ANGLE_PER_PIXEL, worked out in
// whole numbers: true only when each lies far enough from a whole pixel
// that the double-precision expressions give the same pixels on every side
// of a cell; false otherwise (or for a rem off a curve), and the caller
// works them out in floating point. A processor without floating point
// spends a few hundred instructions here instead of some thousands.
bool curvePixels(float rem, int32_t& cosinePixels, int32_t& sinePixels);
