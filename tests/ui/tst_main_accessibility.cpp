// What a screen reader learns of the main window through Qt's accessibility
// interfaces, the ones the desktop's accessibility bus reads.

#include "tst_main_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QtTest>

namespace {

QAccessibleInterface* Access(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The item as its menu hands it to a reader: how a reader finds it.
QAccessibleInterface* ItemOf(QMenu* menu, QAction* item) {
    QAccessibleInterface* access = Access(menu);
    for (int i = 0; access && i < access->childCount(); ++i)
        if (access->child(i)->object() == item) return access->child(i);
    return nullptr;
}

QMenu* MenuOf(QAction* item) {
    for (QObject* shownIn : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(shownIn)) return menu;
    return nullptr;
}

QString WithoutMnemonic(QString caption) {
    return caption.remove(QLatin1Char('&'));
}

} // namespace

class TMainAccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowIsAFrame();
    void menusNamed();
    void itemNamesAndKeys();
    void checkItems_data();
    void checkItems();
    void pressAnsweredBeforeDialog_data();
    void pressAnsweredBeforeDialog();

private:
    std::unique_ptr<TMainFixture> FFixture;
    std::unique_ptr<TfMain> FWindow;
};

void TMainAccessibilityTest::init() {
    FFixture = std::make_unique<TMainFixture>();
    FFixture->Select({FFixture->WriteFile(QStringLiteral("a.txt"), "One\n%\nTwo\n")});
    FWindow = FFixture->Open();
}

void TMainAccessibilityTest::cleanup() {
    FWindow.reset();
    FFixture.reset();
}

void TMainAccessibilityTest::windowIsAFrame() {
    QAccessibleInterface* access = Access(FWindow.get());
    QVERIFY(access);
    QCOMPARE(access->role(), QAccessible::Window);
    QCOMPARE(access->text(QAccessible::Name), QStringLiteral("Karbules"));
}

// A menu pops up from its bar button and is named after it.
void TMainAccessibilityTest::menusNamed() {
    const std::pair<const char*, const char*> menus[] = {{"PopupFile", "File"},
                                                         {"PopupEdit", "Edit"},
                                                         {"PopupKarbules", "Karbules"},
                                                         {"PopupOptions", "Options"},
                                                         {"PopupHelp", "Help"}};
    for (const auto& [name, caption] : menus) {
        QAccessibleInterface* access = Access(Child<QMenu>(FWindow.get(), name));
        QVERIFY2(access, name);
        QCOMPARE(access->role(), QAccessible::PopupMenu);
        QCOMPARE(access->text(QAccessible::Name), QString::fromLatin1(caption));
    }
}

// An item's name is its caption alone; its key is what it reports as its
// key binding, not only the underlined letter.
void TMainAccessibilityTest::itemNamesAndKeys() {
    int withKeys = 0;
    for (QMenu* menu : FWindow->findChildren<QMenu*>()) {
        for (QAction* item : menu->actions()) {
            if (item->isSeparator()) continue;
            QAccessibleInterface* access = ItemOf(menu, item);
            QVERIFY2(access, qPrintable(item->objectName()));
            const QString name = access->text(QAccessible::Name);
            QCOMPARE(name, WithoutMnemonic(item->text()));
            QVERIFY2(!name.contains(QLatin1Char('\t')), qPrintable(name));
            if (item->shortcut().isEmpty()) continue;
            ++withKeys;
            // What the bus reports as the item's key binding.
            QCOMPARE(access->text(QAccessible::Accelerator),
                     item->shortcut().toString(QKeySequence::NativeText));
        }
    }
    QVERIFY(withKeys >= 5); // Save, Exit, Copy, Find, Space... all carry keys
}

void TMainAccessibilityTest::checkItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checked");
    for (const char* item : {"mnAlwaysOnTop", "mnTerminalStyle"}) {
        QTest::addRow("%s on", item) << item << true;
        QTest::addRow("%s off", item) << item << false;
    }
}

// A check item says it can be switched, whether it is on or off, and a
// reader's action switches it once the reader has its answer.
void TMainAccessibilityTest::checkItems() {
    QFETCH(QString, name);
    QFETCH(bool, checked);
    auto* item = FWindow->findChild<QAction*>(name);
    QVERIFY(item);
    if (item->isChecked() != checked) item->trigger();
    QCOMPARE(item->isChecked(), checked);

    QAccessibleInterface* access = ItemOf(Child<QMenu>(FWindow.get(), "PopupOptions"), item);
    QVERIFY(access);
    QCOMPARE(access->role(), QAccessible::CheckBox);
    QVERIFY(access->state().checkable);
    QCOMPARE(bool(access->state().checked), checked);
    QCOMPARE(access->text(QAccessible::Name), WithoutMnemonic(item->text()));
    QCOMPARE(access->parent()->object(), Child<QMenu>(FWindow.get(), "PopupOptions"));

    QAccessibleActionInterface* actions = access->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(item->isChecked(), checked);
    QTRY_COMPARE(item->isChecked(), !checked);
    QCOMPARE(bool(access->state().checked), !checked);
}

void TMainAccessibilityTest::pressAnsweredBeforeDialog_data() {
    QTest::addColumn<QString>("name");
    // Options and Collections run through the desktop, About as a real
    // modal dialog.
    for (const char* item : {"mnOptions", "mnCollections", "mnAbout"})
        QTest::newRow(item) << item;
}

// A reader's press is answered before the item runs its dialog: a modal
// dialog run inside the call keeps the reader waiting for the reply until
// the dialog closes, and readers give up after a few seconds.
void TMainAccessibilityTest::pressAnsweredBeforeDialog() {
    QFETCH(QString, name);
    auto* item = FWindow->findChild<QAction*>(name);
    QVERIFY(item);
    QAccessibleInterface* access = ItemOf(MenuOf(item), item);
    QVERIFY(access);
    QCOMPARE(access->role(), QAccessible::MenuItem);
    QCOMPARE(access->text(QAccessible::Name), WithoutMnemonic(item->text()));
    QAccessibleActionInterface* actions = access->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    bool returned = false;
    int runInside = 0;
    int runAfter = 0;
    QObject scope; // ends the connections with this test's locals
    connect(item, &QAction::triggered, &scope, [&] { ++(returned ? runAfter : runInside); });
    // A real modal dialog is closed as soon as it runs, wherever it runs.
    QTimer closer;
    connect(&closer, &QTimer::timeout, &scope, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(10);

    actions->doAction(QAccessibleActionInterface::pressAction());
    returned = true;
    QCOMPARE(runInside, 0);
    QTRY_COMPARE(runAfter, 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TMainAccessibilityTest)
#include "tst_main_accessibility.moc"
