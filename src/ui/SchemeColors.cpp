/*
 * Gives a fixed light or dark colour for a system colour, or none when the scheme states no
 * preference. SchemeColor tests the scheme first, then takes one half of the pair that PairOf
 * looks up.
 */
#include "ui/SchemeColors.h"

using karbules::TColorScheme;
using karbules::TSystemColor;

namespace {

struct TSchemePair {
    QColor Light;
    QColor Dark;
};

TSchemePair PairOf(TSystemColor which) {
    switch (which) {
    case TSystemColor::Window:
        return {QColor(255, 255, 255), QColor(30, 30, 30)};
    case TSystemColor::WindowText:
    case TSystemColor::BtnText:
        return {QColor(0, 0, 0), QColor(230, 230, 230)};
    case TSystemColor::BtnFace:
        return {QColor(239, 239, 239), QColor(45, 45, 45)};
    case TSystemColor::Highlight:
    case TSystemColor::ActiveCaption:
        return {QColor(48, 140, 198), QColor(42, 110, 168)};
    case TSystemColor::HighlightText:
    case TSystemColor::CaptionText:
        return {QColor(255, 255, 255), QColor(255, 255, 255)};
    case TSystemColor::AppWorkspace:
        return {QColor(160, 160, 160), QColor(20, 20, 20)};
    }
    // Reached only by a value outside the cases above; it gets the same pair as Window.
    return {QColor(255, 255, 255), QColor(30, 30, 30)};
}

} // namespace

std::optional<QColor> SchemeColor(TColorScheme scheme, TSystemColor which) {
    // Must come first: further down, whatever is not Dark counts as light.
    if (scheme == TColorScheme::NoPreference) return std::nullopt;
    const TSchemePair pair = PairOf(which);
    return scheme == TColorScheme::Dark ? pair.Dark : pair.Light;
}
