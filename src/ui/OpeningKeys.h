#pragma once

#include <QObject>

class QMenu;

// Keeps an opened pop-up menu from the keys that opened it.
//
// With an accessibility client attached, Qt's bridge hands every key to the
// accessibility registry first and delivers it once the registry answers;
// a letter that is a shortcut takes effect at once. So after Alt+O the
// menu is already open when the Alt press comes back from the registry, it
// reaches the menu, and a menu closes on Alt: the Down and Esc typed next
// then find no menu, and Esc minimises the window. A modifier held when the
// menu opened belongs to the key combination that opened it; its press
// arriving afterwards is dropped, once, until another key or its release.
class TOpeningKeys : public QObject {
public:
    explicit TOpeningKeys(QMenu& menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Qt::KeyboardModifiers FHeldAtOpening;
};
