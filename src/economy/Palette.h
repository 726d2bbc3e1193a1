#pragma once
// The game's one palette (sRGB): every screen, icon and card draws from it.
#include "engine/Math.h"

namespace ws::Palette {

inline const Color kTeal = ColorFromHex("#1FA5A0");    // primary buttons
inline const Color kTomato = ColorFromHex("#F0644A");  // done, claim
inline const Color kSun = ColorFromHex("#FFC531");     // coins, stars
inline const Color kInk = ColorFromHex("#3A2E2A");     // text, outlines
inline const Color kCream = ColorFromHex("#F6EBDD");   // background top
inline const Color kApricot = ColorFromHex("#F2C9A0"); // background bottom
inline const Color kWhite{1, 1, 1, 1};

}  // namespace ws::Palette
