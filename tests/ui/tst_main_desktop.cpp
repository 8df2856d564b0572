// The window beside the desktop: karbules that come by themselves on a
// scripted clock, the tray icon, the karbule font and the desktop's light or
// dark. Every option starts at its default, which changes nothing.

#include "ScreenPicture.h"
#include "tst_main_fixture.h"
#include "ui/ColorConvert.h"
#include "ui/Options.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <chrono>

using karbules::TColorScheme;
using karbules::TSystemColor;
using std::chrono::minutes;

Q_DECLARE_METATYPE(TColorScheme)

namespace {

// Four karbules, so that every pick shows a text unlike the one before.
const QByteArray Sayings = "one\n%\ntwo\n%\nthree\n%\nfour\n%\n";

QString Shown(QWidget* window) {
    return TextArea(window)->toPlainText();
}

QColor AreaBackground(QWidget* window) {
    return TextArea(window)->palette().color(QPalette::Base);
}

QStringList MenuItems(QMenu* menu) {
    QStringList items;
    for (QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return items;
}

// Runs Options through the scripted desktop: `change` sets the controls,
// then OK.
void EditOptions(TMainFixture& fixture, QWidget* window,
                 const std::function<void(QDialog&)>& change) {
    fixture.Desktop.DialogAnswers.push_back([change](QDialog& dialog) {
        change(dialog);
        return int(QDialog::Accepted);
    });
    Run(window, "mnOptions");
}

} // namespace

class TMainDesktopTest : public QObject {
    Q_OBJECT

private slots:
    void nothingNewByDefault();
    void clockShowsAnother_data();
    void clockShowsAnother();
    void clockFollowsOptions();
    void clockWaitsWhileADialogIsOpen();
    void unseenWindowGetsANotification_data();
    void unseenWindowGetsANotification();
    void failedNotificationKeepsTheWalk();

    void trayIcon_data();
    void trayIcon();
    void trayMenu();
    void trayToolTipFollowsTheKarbule();
    void trayShowsAndHidesTheWindow();
    void closing_data();
    void closing();
    void quitFromTheTrayEnds();
    void trayOptionsWithoutATray();

    void fontName_data();
    void fontName();
    void fontChosenInOptions();

    void colorScheme_data();
    void colorScheme();
    void colorSchemeChangeFollowed();
};

// No option set: no clock, no icon, the palette's colours, the old font, and
// the scheme never asked of the desktop.
void TMainDesktopTest::nothingNewByDefault() {
    TMainFixture fixture;
    fixture.Select({fixture.WriteFile(QStringLiteral("sayings"), Sayings)});
    fixture.WriteSetting("Classic terminal style", "0");
    auto window = fixture.Open();
    const QString first = Shown(window.get());
    QVERIFY(!fixture.Desktop.ScriptedTicker().Running());
    fixture.Desktop.ScriptedTicker().Advance(minutes(24 * 60));
    QCOMPARE(Shown(window.get()), first);
    QVERIFY(!fixture.Desktop.ScriptedTray().Shown());
    QVERIFY(!fixture.Desktop.ScriptedColorScheme().Watched);
    QCOMPARE(TextArea(window.get())->font().family(), QStringLiteral("Courier New"));
    QVERIFY(fixture.Desktop.CallsOf(QStringLiteral("Notify")).isEmpty());
    QVERIFY(QApplication::quitOnLastWindowClosed());
}

void TMainDesktopTest::clockShowsAnother_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<QList<bool>>("changes");

    QTest::newRow("every 5, before and at the interval")
        << "5" << QList<int>{4, 1, 4, 1} << QList<bool>{false, true, false, true};
    QTest::newRow("every 1, each minute") << "1" << QList<int>{1, 1} << QList<bool>{true, true};
    QTest::newRow("a day at most") << "100000" << QList<int>{1439, 1} << QList<bool>{false, true};
    QTest::newRow("0 is never") << "0" << QList<int>{100000} << QList<bool>{false};
    QTest::newRow("negative is never") << "-3" << QList<int>{100000} << QList<bool>{false};
}

// A tick in a window one can see is Space: another karbule, its walk stored.
void TMainDesktopTest::clockShowsAnother() {
    QFETCH(QString, stored);
    QFETCH(QList<int>, steps);
    QFETCH(QList<bool>, changes);

    TMainFixture fixture;
    fixture.Select({fixture.WriteFile(QStringLiteral("sayings"), Sayings)});
    fixture.WriteSetting("Show another every", stored.toStdString());
    auto window = fixture.Open();
    for (int i = 0; i < steps.size(); ++i) {
        const QString before = Shown(window.get());
        fixture.Desktop.ScriptedTicker().Advance(minutes(steps[i]));
        QCOMPARE(Shown(window.get()) != before, changes[i]);
        if (changes[i]) QVERIFY(Status(window.get()).startsWith(QStringLiteral("Showing")));
    }
    QVERIFY(fixture.Desktop.CallsOf(QStringLiteral("Notify")).isEmpty());
}

// Set in Options, the clock runs from then on; set back to 0, it stops.
void TMainDesktopTest::clockFollowsOptions() {
    TMainFixture fixture;
    fixture.Select({fixture.WriteFile(QStringLiteral("sayings"), Sayings)});
    auto window = fixture.Open();
    const auto setEvery = [&](const char* text) {
        EditOptions(fixture, window.get(), [text](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("edShowEvery"))
                ->setText(QString::fromLatin1(text));
        });
    };
    setEvery("7");
    QCOMPARE(fixture.Desktop.ScriptedTicker().Every(), minutes(7));
    setEvery("0");
    QVERIFY(!fixture.Desktop.ScriptedTicker().Running());
    setEvery("3");
    window->close();
    window->FormDestroy();
    QVERIFY(TMainFixture::ReadFile(fixture.IniFile()).contains("Show another every=3\r\n"));
}

// A tick while Options is open changes nothing beneath it, and nothing is
// notified: the user is busy with the window.
void TMainDesktopTest::clockWaitsWhileADialogIsOpen() {
    TMainFixture fixture;
    fixture.Select({fixture.WriteFile(QStringLiteral("sayings"), Sayings)});
    fixture.WriteSetting("Show another every", "1");
    auto window = fixture.Open();
    const QString before = Shown(window.get());
    QString during;
    fixture.Desktop.DialogAnswers.push_back([&](QDialog& dialog) {
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        fixture.Desktop.ScriptedTicker().Advance(minutes(3));
        during = Shown(window.get());
        return int(QDialog::Rejected);
    });
    Run(window.get(), "mnOptions");
    QCOMPARE(during, before);
    QVERIFY(fixture.Desktop.CallsOf(QStringLiteral("Notify")).isEmpty());
    fixture.Desktop.ScriptedTicker().Advance(minutes(1));
    QVERIFY(Shown(window.get()) != before);
}

void TMainDesktopTest::unseenWindowGetsANotification_data() {
    QTest::addColumn<bool>("minimised");
    QTest::newRow("minimised") << true;
    QTest::newRow("hidden") << false;
}

// Minimised or hidden, the karbule comes as a notification, and the window
// shows it too, for when the user comes back; the walk goes on from it.
void TMainDesktopTest::unseenWindowGetsANotification() {
    QFETCH(bool, minimised);
    TMainFixture fixture;
    fixture.Select({fixture.WriteFile(QStringLiteral("sayings"), Sayings)});
    fixture.WriteSetting("Show another every", "10");
    auto window = fixture.Open();
    const QString first = Shown(window.get());
    if (minimised)
        window->showMinimized();
    else
        window->hide();
    fixture.Desktop.ScriptedTicker().Advance(minutes(10));

    const auto notes = fixture.Desktop.CallsOf(QStringLiteral("Notify"));
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes[0].Caption, QStringLiteral("Karbules"));
    QVERIFY(notes[0].Text != first.trimmed());
    QCOMPARE(notes[0].Text, Shown(window.get()).trimmed());
    // Stored: the next karbule is neither of the two.
    window->showNormal();
    Run(window.get(), "mnShowAnother");
    QVERIFY(Shown(window.get()).trimmed() != notes[0].Text);
    QVERIFY(Shown(window.get()) != first);
}

// Without a notification service the window says so in its status line, no
// box comes up, and the same karbule is due at the next tick: the one a run
// without the failure notifies first.
void TMainDesktopTest::failedNotificationKeepsTheWalk() {
    QStringList problems;
    const auto notified = [&problems](bool failFirst) {
        TMainFixture fixture;
        fixture.Select({fixture.WriteFile(QStringLiteral("sayings"), Sayings)});
        fixture.WriteSetting("Show another every", "1");
        auto window = fixture.Open();
        const QString first = Shown(window.get());
        window->hide();
        if (failFirst) {
            fixture.Desktop.NotifyFails = true;
            fixture.Desktop.ScriptedTicker().Advance(minutes(1));
            if (Shown(window.get()) != first) problems << QStringLiteral("the text changed");
            if (!Status(window.get()).contains(QStringLiteral("notification")))
                problems << QStringLiteral("status: ") + Status(window.get());
            if (!fixture.Desktop.CallsOf(QStringLiteral("MessageBox")).isEmpty())
                problems << QStringLiteral("a box came up");
            fixture.Desktop.NotifyFails = false;
        }
        fixture.Desktop.ScriptedTicker().Advance(minutes(1));
        const auto notes = fixture.Desktop.CallsOf(QStringLiteral("Notify"));
        return notes.isEmpty() ? QString() : notes.last().Text;
    };
    const QString afterFailure = notified(true);
    QVERIFY(!afterFailure.isEmpty());
    QCOMPARE(afterFailure, notified(false));
    QCOMPARE(problems, QStringList());
}

void TMainDesktopTest::trayIcon_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("shown");
    QTest::newRow("off") << "0" << true << false;
    QTest::newRow("on") << "1" << true << true;
    QTest::newRow("on, no tray on this desktop") << "1" << false << false;
}

void TMainDesktopTest::trayIcon() {
    QFETCH(QString, stored);
    QFETCH(bool, exists);
    QFETCH(bool, shown);
    TMainFixture fixture;
    fixture.Desktop.ScriptedTray().Exists = exists;
    fixture.WriteSetting("Tray icon", stored.toStdString());
    auto window = fixture.Open();
    QCOMPARE(fixture.Desktop.ScriptedTray().Shown(), shown);
    // With the icon the program lives on while its window is hidden.
    QCOMPARE(QApplication::quitOnLastWindowClosed(), !shown);
}

void TMainDesktopTest::trayMenu() {
    TMainFixture fixture;
    fixture.WriteSetting("Tray icon", "1");
    auto window = fixture.Open();
    QMenu* menu = fixture.Desktop.ScriptedTray().Menu;
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("PopupTray"));
    QCOMPARE(MenuItems(menu), (QStringList{"mnTrayShowAnother", "mnTrayCopy", "mnTrayShowWindow",
                                           "-", "mnTrayOptions", "-", "mnTrayQuit"}));
    // The shown window offers to hide, the hidden one to show.
    emit menu->aboutToShow();
    QCOMPARE(Child<QAction>(menu, "mnTrayShowWindow")->text(), QStringLiteral("&Hide the window"));
    window->hide();
    emit menu->aboutToShow();
    QCOMPARE(Child<QAction>(menu, "mnTrayShowWindow")->text(), QStringLiteral("&Show the window"));
}

// The tooltip is the karbule, after every new one; Copy from the tray takes
// the whole karbule, with nothing selected.
void TMainDesktopTest::trayToolTipFollowsTheKarbule() {
    TMainFixture fixture;
    fixture.Select({fixture.WriteFile(QStringLiteral("sayings"), Sayings)});
    fixture.WriteSetting("Tray icon", "1");
    auto window = fixture.Open();
    auto& tray = fixture.Desktop.ScriptedTray();
    QCOMPARE(tray.ToolTip, Shown(window.get()));
    const QString first = tray.ToolTip;
    Child<QAction>(tray.Menu, "mnTrayShowAnother")->trigger();
    QVERIFY(tray.ToolTip != first);
    QCOMPARE(tray.ToolTip, Shown(window.get()));
    Child<QAction>(tray.Menu, "mnTrayCopy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), Shown(window.get()));
}

// The menu item and a click on the icon both show a hidden or minimised
// window and hide a shown one.
void TMainDesktopTest::trayShowsAndHidesTheWindow() {
    TMainFixture fixture;
    fixture.WriteSetting("Tray icon", "1");
    auto window = fixture.Open();
    auto& tray = fixture.Desktop.ScriptedTray();
    QAction* item = Child<QAction>(tray.Menu, "mnTrayShowWindow");
    item->trigger();
    QVERIFY(!window->isVisible());
    item->trigger();
    QVERIFY(window->isVisible());
    tray.Click();
    QVERIFY(!window->isVisible());
    tray.Click();
    QVERIFY(window->isVisible());
    window->showMinimized();
    QTRY_VERIFY(window->isMinimized());
    tray.Click();
    QTRY_VERIFY(!window->isMinimized());
    QVERIFY(window->isVisible());
}

void TMainDesktopTest::closing_data() {
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("keep");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("closes");
    QTest::newRow("neither") << "0"
                             << "0" << true << true;
    QTest::newRow("icon only") << "1"
                               << "0" << true << true;
    QTest::newRow("icon and keep running") << "1"
                                           << "1" << true << false;
    QTest::newRow("keep running without the icon") << "0"
                                                   << "1" << true << true;
    QTest::newRow("both, no tray on this desktop") << "1"
                                                   << "1" << false << true;
}

// Closing the window keeps the program in the tray only where the icon is
// there to bring it back; otherwise it ends as ever.
void TMainDesktopTest::closing() {
    QFETCH(QString, icon);
    QFETCH(QString, keep);
    QFETCH(bool, exists);
    QFETCH(bool, closes);
    TMainFixture fixture;
    fixture.Desktop.ScriptedTray().Exists = exists;
    fixture.WriteSetting("Tray icon", icon.toStdString());
    fixture.WriteSetting("Keep running in tray", keep.toStdString());
    auto window = fixture.Open();
    QCOMPARE(window->close(), closes);
    QVERIFY(!window->isVisible());
    // The bar's close button goes the same way.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Child<QToolButton>(window.get(), "btnClose")->click();
    QVERIFY(!window->isVisible());
    QCOMPARE(fixture.Desktop.ScriptedTray().Shown(), icon == "1" && exists);
}

// Quit, and File > Exit, end the program even where closing the window
// would keep it in the tray: the event loop ends. The long limit only keeps
// a broken build from hanging; it measures nothing.
void TMainDesktopTest::quitFromTheTrayEnds() {
    for (const char* item : {"mnTrayQuit", "mnExit"}) {
        TMainFixture fixture;
        fixture.WriteSetting("Tray icon", "1");
        fixture.WriteSetting("Keep running in tray", "1");
        auto window = fixture.Open();
        QAction* action = qstrcmp(item, "mnExit") == 0
                              ? Child<QAction>(window.get(), item)
                              : Child<QAction>(fixture.Desktop.ScriptedTray().Menu, item);
        QVERIFY2(action, item);
        QTimer::singleShot(0, action, &QAction::trigger);
        QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY2(!window->isVisible(), item);
    }
}

// Where the desktop has no tray, both tray options are disabled with the
// reason beside them, and they keep what they hold.
void TMainDesktopTest::trayOptionsWithoutATray() {
    TMainFixture fixture;
    fixture.Desktop.ScriptedTray().Exists = false;
    fixture.WriteSetting("Tray icon", "1");
    fixture.WriteSetting("Keep running in tray", "1");
    auto window = fixture.Open();
    bool checked = false;
    EditOptions(fixture, window.get(), [&](QDialog& dialog) {
        for (const char* name : {"cbTrayIcon", "cbKeepRunningInTray"}) {
            auto* box = Child<QCheckBox>(&dialog, name);
            QVERIFY2(!box->isEnabled(), name);
            QCOMPARE(box->toolTip(), TrayUnavailableText());
            checked = box->isChecked();
        }
        auto* note = Child<QLabel>(&dialog, "lblTray");
        QVERIFY(note);
        QVERIFY(note->text().startsWith(QStringLiteral("Tray: ")));
        QVERIFY(dialog.rect().contains(note->geometry()));
    });
    QVERIFY(checked);
}

void TMainDesktopTest::fontName_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("family");
    QTest::newRow("none: the look's own") << ""
                                          << "Courier New";
    QTest::newRow("a family of one's own") << "Liberation Serif"
                                           << "Liberation Serif";
}

// The family applies in both looks, at the text size the user has.
void TMainDesktopTest::fontName() {
    QFETCH(QString, stored);
    QFETCH(QString, family);
    TMainFixture fixture;
    fixture.Select({fixture.WriteFile(QStringLiteral("sayings"), Sayings)});
    if (!stored.isEmpty()) fixture.WriteSetting("Font name", stored.toStdString());
    fixture.WriteSetting("Text size", "20");
    // Readable colours in the classic look, for the pictures.
    fixture.Desktop.SystemColors.insert(TSystemColor::Window, QColor(Qt::white));
    fixture.Desktop.SystemColors.insert(TSystemColor::WindowText, QColor(Qt::black));
    fixture.Desktop.SystemColors.insert(TSystemColor::BtnFace, QColor(239, 239, 239));
    auto window = fixture.Open();
    for (int look = 0; look < 2; ++look) {
        const QFont font = TextArea(window.get())->font();
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pixelSize(), 20);
        SavePicture({window.get()},
                    QStringLiteral(KARBULES_SHOT_DIR "/desktop/font-%1-%2.png")
                        .arg(stored.isEmpty() ? QStringLiteral("default") : QStringLiteral("own"))
                        .arg(look == 0 ? QStringLiteral("terminal") : QStringLiteral("classic")));
        Run(window.get(), "mnTerminalStyle");
    }
}

// Options' font button asks the desktop's font dialog; the family chosen
// shows on the button, applies at OK and is stored; a cancel keeps it.
void TMainDesktopTest::fontChosenInOptions() {
    TMainFixture fixture;
    auto window = fixture.Open();
    QFont chosen(QStringLiteral("Liberation Sans"));
    fixture.Desktop.FontAnswers = {std::nullopt, chosen};
    QString afterCancel;
    QString afterChoice;
    EditOptions(fixture, window.get(), [&](QDialog& dialog) {
        auto* button = Child<QPushButton>(&dialog, "btnFontName");
        button->click();
        afterCancel = button->text();
        button->click();
        afterChoice = button->text();
    });
    QCOMPARE(afterCancel, QStringLiteral("Default"));
    QCOMPARE(afterChoice, QStringLiteral("Liberation Sans"));
    const auto asked = fixture.Desktop.CallsOf(QStringLiteral("ChooseFont"));
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].Text, QStringLiteral("Courier New"));
    QCOMPARE(TextArea(window.get())->font().family(), QStringLiteral("Liberation Sans"));
    window->close();
    window->FormDestroy();
    QVERIFY(TMainFixture::ReadFile(fixture.IniFile()).contains("Font name=Liberation Sans\r\n"));
}

void TMainDesktopTest::colorScheme_data() {
    QTest::addColumn<bool>("follow");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<TColorScheme>("scheme");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");

    const QColor palette(1, 2, 3);
    const QColor paletteText(4, 5, 6);
    const QColor dark(30, 30, 30);
    const QColor darkText(230, 230, 230);
    const QColor user = ToQColor(0x302010);
    const QColor userText = ToQColor(0x605040);
    QTest::newRow("classic, dark, followed")
        << true << false << TColorScheme::Dark << dark << darkText;
    QTest::newRow("classic, light, followed")
        << true << false << TColorScheme::Light << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("classic, no preference, followed")
        << true << false << TColorScheme::NoPreference << palette << paletteText;
    QTest::newRow("classic, dark, not followed")
        << false << false << TColorScheme::Dark << palette << paletteText;
    QTest::newRow("terminal keeps the user's colours")
        << true << true << TColorScheme::Dark << user << userText;
}

void TMainDesktopTest::colorScheme() {
    QFETCH(bool, follow);
    QFETCH(bool, terminal);
    QFETCH(TColorScheme, scheme);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    TMainFixture fixture;
    fixture.Select({fixture.WriteFile(QStringLiteral("sayings"), Sayings)});
    fixture.Desktop.SystemColors.insert(TSystemColor::Window, QColor(1, 2, 3));
    fixture.Desktop.SystemColors.insert(TSystemColor::WindowText, QColor(4, 5, 6));
    fixture.Desktop.ScriptedColorScheme().Set(scheme);
    fixture.WriteSetting("Follow color scheme", follow ? "1" : "0");
    fixture.WriteSetting("Classic terminal style", terminal ? "1" : "0");
    fixture.WriteSetting("Window background color", std::to_string(0x302010));
    fixture.WriteSetting("Window font color", std::to_string(0x605040));
    auto window = fixture.Open();
    QCOMPARE(AreaBackground(window.get()), background);
    QCOMPARE(TextArea(window.get())->palette().color(QPalette::Text), text);
    QCOMPARE(fixture.Desktop.ScriptedColorScheme().Watched, follow);
    SavePicture({window.get()}, QStringLiteral(KARBULES_SHOT_DIR "/desktop/scheme-%1.png")
                                    .arg(QString::fromLatin1(QTest::currentDataTag())
                                             .replace(QLatin1Char(' '), QLatin1Char('-'))
                                             .remove(QLatin1Char(','))
                                             .remove(QLatin1Char('\''))));
}

// The desktop switching to dark and back is followed at once.
void TMainDesktopTest::colorSchemeChangeFollowed() {
    TMainFixture fixture;
    fixture.Desktop.SystemColors.insert(TSystemColor::Window, QColor(1, 2, 3));
    fixture.WriteSetting("Follow color scheme", "1");
    fixture.WriteSetting("Classic terminal style", "0");
    auto window = fixture.Open();
    auto& scheme = fixture.Desktop.ScriptedColorScheme();
    QCOMPARE(AreaBackground(window.get()), QColor(1, 2, 3));
    scheme.Set(TColorScheme::Dark);
    QCOMPARE(AreaBackground(window.get()), QColor(30, 30, 30));
    scheme.Set(TColorScheme::Light);
    QCOMPARE(AreaBackground(window.get()), QColor(Qt::white));
    scheme.Set(TColorScheme::NoPreference);
    QCOMPARE(AreaBackground(window.get()), QColor(1, 2, 3));
}

QTEST_MAIN(TMainDesktopTest)
#include "tst_main_desktop.moc"
