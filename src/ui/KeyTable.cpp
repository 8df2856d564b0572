/*
 * Turns Qt key codes into Windows virtual-key codes and looks such a code up in a small table of
 * names; 0, the result for a key left untranslated, matches no row and so gives an empty name.
 */
#include "KeyTable.h"

#include <Qt>
#include <array>

namespace {

struct TKeyRow {
    int VirtualKey;
    bool CtrlRequired;
    const char* Target;
};

constexpr std::array<TKeyRow, 11> KeyRows{{
    {8, false, "MnShowPrevious"},
    {27, false, "btnMinimize"},
    {32, false, "mnShowAnother"},
    {65, true, "mnSelectAll"},
    {68, true, "mnAppendKarbule"},
    {70, true, "mnFind"},
    {79, true, "mnOptions"},
    {81, false, "mnExit"},
    {82, true, "mnShowFavorites"},
    {83, true, "mnSaveKarbule"},
    {114, false, "mnSearchAgain"},
}};

} // namespace

int VirtualKeyCode(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    default:
        return 0;
    }
}

QString KeyTableTarget(int virtualKey, bool ctrlHeld) {
    // The first row with the code decides, so a second row for the same key would not be reached.
    for (const auto& row : KeyRows) {
        if (row.VirtualKey != virtualKey) continue;
        // F (70) without Ctrl gives an empty name, while Q (81) gives mnExit with or without it.
        if (row.CtrlRequired && !ctrlHeld) return QString();
        return QString::fromLatin1(row.Target);
    }
    return QString();
}
