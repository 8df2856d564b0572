#include "ui/CheckItemAccessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

QString WithoutAmpersands(QString caption) {
    // "&&" stands for one "&"; a lone "&" only marks the mnemonic.
    static const QChar marker(u'\x1');
    caption.replace(QStringLiteral("&&"), QString(marker));
    caption.remove(u'&');
    caption.replace(marker, u'&');
    return caption;
}

// An item of a pop-up menu as a reader sees it: a check box where it has a
// check mark, a plain menu item elsewhere.
class TMenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TMenuItemAccessible(QMenu* menu, QAction* action) : FMenu(menu), FAction(action) {}

    bool isValid() const override { return FMenu && FAction; }
    QObject* object() const override { return FAction; }
    QWindow* window() const override { return FMenu ? FMenu->windowHandle() : nullptr; }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(FMenu.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text which) const override {
        const QString name = WithoutAmpersands(FAction->text());
        switch (which) {
        case QAccessible::Name:
            return name;
        case QAccessible::Accelerator:
            return KeyText();
        case QAccessible::Description:
            return OwnToolTip(name);
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        const QRect place = FMenu->actionGeometry(FAction);
        return QRect(FMenu->mapToGlobal(place.topLeft()), place.size());
    }

    QAccessible::Role role() const override {
        return Checkable() ? QAccessible::CheckBox : QAccessible::MenuItem;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.checkable = Checkable();
        state.checked = FAction->isChecked();
        state.focusable = true;
        state.disabled = !FAction->isEnabled();
        state.invisible = !FMenu->isVisible() || !FAction->isVisible();
        state.focused = FMenu->activeAction() == FAction.data();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // A plain item keeps its action while it is off, as Qt's own items do;
    // a check item has none then, so a reader does not offer to switch it.
    QStringList actionNames() const override {
        if (!Checkable()) return {pressAction()};
        if (!FAction->isEnabled()) return {};
        return {toggleAction()};
    }

    // Answered first, carried out afterwards: an item may open a modal
    // dialog, or switch a style that re-creates the window, and a reader
    // waiting for its reply meanwhile gives up after a few seconds.
    void doAction(const QString& action) override {
        if (action != OwnAction() || !FAction->isEnabled()) return;
        QMetaObject::invokeMethod(FAction.data(), &QAction::trigger, Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action != OwnAction() || KeyText().isEmpty()) return {};
        return {KeyText()};
    }

private:
    bool Checkable() const { return FAction->isCheckable(); }
    QString OwnAction() const { return Checkable() ? toggleAction() : pressAction(); }

    // Its key where it has one, else the letter its caption underlines.
    QString KeyText() const {
        QKeySequence key = FAction->shortcut();
        if (key.isEmpty()) key = QKeySequence::mnemonic(FAction->text());
        return key.toString(QKeySequence::NativeText);
    }

    // A tooltip set for the item, such as why it is off; not the one QAction
    // makes of the caption by dropping "..." from it.
    QString OwnToolTip(const QString& name) const {
        QString tip = FAction->toolTip();
        // Said as words: a long reason is rich text only so that it wraps.
        if (Qt::mightBeRichText(tip)) tip = QTextDocumentFragment::fromHtml(tip).toPlainText();
        if (tip == name || tip == QString(name).remove(QStringLiteral("...")).trimmed())
            return QString();
        return tip;
    }

    QPointer<QMenu> FMenu;
    QPointer<QAction> FAction;
};

QAccessibleInterface* MenuItemFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QAction")) return nullptr;
    auto* action = static_cast<QAction*>(object);
    // Separators and sub-menus stay Qt's own.
    if (action->isSeparator() || action->menu()) return nullptr;
    for (QObject* shownIn : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(shownIn))
            return new TMenuItemAccessible(menu, action);
    return nullptr;
}

} // namespace

void InstallCheckItemAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(MenuItemFactory);
        return true;
    }();
    (void)installed;
}
