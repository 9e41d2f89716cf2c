#pragma once

// Where the help page takes its taps, in pixels of the 480 x 320 landscape
// touch space, edges included: one row at the bottom with the back button
// and the two arrows across it. The page reads its taps by these, and the
// help pictures, drawn texel for pixel under them, keep their own texts and
// drawings out of the buttons' way by them, so this header holds numbers only.

namespace HelpPageLayout {

constexpr int ROW_TOP = 250;
constexpr int ROW_BOTTOM = 319;
// A finger held on an arrow lights it down to the screen's last row.
constexpr int HELD_ROW_BOTTOM = 320;
constexpr int BACK_LEFT = 12;
constexpr int BACK_RIGHT = 62;
constexpr int PREVIOUS_LEFT = 92;
constexpr int PREVIOUS_RIGHT = 142;
constexpr int NEXT_LEFT = 172;
constexpr int NEXT_RIGHT = 222;

} // namespace HelpPageLayout
