#pragma once

#include "pick/Collections.h"

class QWidget;

namespace karbules {
class TDesktop;
}

// What adding collections tells beside the count of files added, from the
// menu and from the Collections dialog alike: a warning for each file that
// is no karbule file, then one box with every failure.
void ReportAddTrouble(karbules::TDesktop& desktop, QWidget* owner,
                      const karbules::TAddOutcome& outcome);
