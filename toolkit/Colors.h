#pragma once

#include <QColor>
#include <cstdint>

namespace toolkit {

// Colours in the window system's 32-bit encoding: 0x00BBGGRR for a direct colour, or the
// high bit set and a system colour index in the low byte.
using ColorCode = std::uint32_t;

inline constexpr ColorCode Green = 65280;            // 0x0000FF00
inline constexpr ColorCode ButtonFace = 0x8000000Fu; // system colour 15

// Turns an encoded colour into the colour to paint; system colours come from the palette.
QColor ToQColor(ColorCode colour);

} // namespace toolkit
