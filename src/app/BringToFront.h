#pragma once

#include <QString>

class QWidget;

namespace karbules {
class TDesktop;
}

// Shows the window, out of its minimised state, above the others, active.
// Where the desktop brings no window back for a program (Wayland: a
// minimised window stays where the compositor put it, raising does
// nothing), the window is mapped afresh instead, which the compositor shows;
// an activation token from the desktop lets it take the focus there.
void BringToFront(QWidget& window, const karbules::TDesktop& desktop,
                  const QString& activationToken = {});
