#pragma once

#include "platform/Desktop.h"

#include <QColor>
#include <optional>

// The classic look's colours for a desktop that prefers light or dark,
// where the palette itself does not follow the preference; nothing where
// the desktop states none, and the palette's colours stand.
std::optional<QColor> SchemeColor(karbules::TColorScheme scheme, karbules::TSystemColor which);
