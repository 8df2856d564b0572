#pragma once

#include "store/Settings.h"

#include <QColor>
#include <cstdint>

// Stored colours are 0x00BBGGRR: red in the low byte, blue in the third.
// The high byte carries nothing for the windows and is ignored.
inline QColor ToQColor(karbules::TColor color) {
    const auto bits = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

// The opaque colour as stored; an invalid colour gives black.
inline karbules::TColor FromQColor(const QColor& color) {
    if (!color.isValid()) return 0;
    const QColor rgb = color.toRgb();
    const std::uint32_t bits = static_cast<std::uint32_t>(rgb.red()) |
                               (static_cast<std::uint32_t>(rgb.green()) << 8) |
                               (static_cast<std::uint32_t>(rgb.blue()) << 16);
    return static_cast<karbules::TColor>(bits);
}
