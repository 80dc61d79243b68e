#pragma once

#include <QColor>

// The shared palette of the item kit. Constant-initialised, so an item built
// by another file's static initialiser already sees the final colours.
// attributeDarkColor and attributeLightColor are Svg mediumpurple made lighter
// by 120 and 150 (QColor::lighter); the values below are those results.
inline constexpr QColor lightColor{0xD0, 0xE1, 0xFF};
inline constexpr QColor darkColor{0x89, 0xB3, 0xFF};
inline constexpr QColor grayWhite{0xF1, 0xF1, 0xF1};
inline constexpr QColor errorLightColor{0xF0, 0x80, 0x80};
inline constexpr QColor errorDarkColor{0x8B, 0x00, 0x00};
inline constexpr QColor searchLightColor{0xFF, 0xD7, 0x00};
inline constexpr QColor searchDarkColor{0xB8, 0x86, 0x0B};
inline constexpr QColor selectedColor{0x00, 0x78, 0xD7};
inline constexpr QColor attributeDarkColor{0xB0, 0x8A, 0xFF};
inline constexpr QColor attributeLightColor{0xDD, 0xCC, 0xFF};
inline constexpr QColor switchOffColor{0xF1, 0x45, 0x45};
inline constexpr QColor switchOnColor{0x23, 0xD1, 0x17};
inline constexpr QColor materialPinkColor{0xEA, 0x2B, 0x6A};
