// Faults of the dialogs a window manager or a keyboard user met: the
// fixed-size dialogs offered maximise and minimise, and where "Always on
// top" cannot work its reason was only a tooltip.

#include "tst_main_fixture.h"
#include "ui/About.h"
#include "ui/FindDialog.h"
#include "ui/Options.h"

#include <QLabel>
#include <QMenu>
#include <QTextDocumentFragment>
#include <functional>

namespace {

// The dialog a menu item opens, handed to `look` while it is open.
void WithDialogOf(TMainFixture& fixture, QWidget* window, const char* item,
                  std::function<void(QDialog&)> look) {
    fixture.Desktop.DialogAnswers.push_back([look = std::move(look)](QDialog& dialog) {
        look(dialog);
        return int(QDialog::Rejected);
    });
    Run(window, item);
}

} // namespace

class TestDialogFaults : public QObject {
    Q_OBJECT

private slots:
    void fixedDialogsOfferNeitherMaximiseNorMinimise_data() {
        QTest::addColumn<QString>("item");
        QTest::newRow("Options") << "mnOptions";
        QTest::newRow("Find") << "mnFind";
        QTest::newRow("Collections") << "mnCollections";
    }

    void fixedDialogsOfferNeitherMaximiseNorMinimise() {
        QFETCH(QString, item);
        TMainFixture fixture;
        auto window = fixture.Open();
        QDialog* seen = nullptr;
        Qt::WindowFlags flags;
        QSize minimum, maximum;
        const auto look = [&](QDialog& dialog) {
            seen = &dialog;
            flags = dialog.windowFlags();
            minimum = dialog.minimumSize();
            maximum = dialog.maximumSize();
        };
        if (item == "mnFind") {
            Run(window.get(), "mnFind");
            look(*Child<TFindDialog>(window.get(), "dlgFind"));
            QVERIFY(seen->isVisible());
            // Its layout fixes its size once shown.
            minimum = seen->minimumSize();
            maximum = seen->maximumSize();
        } else {
            WithDialogOf(fixture, window.get(), qPrintable(item), look);
        }
        QVERIFY(seen);
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        // Without CustomizeWindowHint a desktop adds the buttons it likes.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(minimum, maximum);
    }

    // About runs as its own modal box, not through the desktop's dialogs.
    void aboutOffersNeitherMaximiseNorMinimise() {
        karbules::TScriptedDesktop desktop;
        const TfAbout about(nullptr, desktop);
        const Qt::WindowFlags flags = about.windowFlags();
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(about.minimumSize(), about.maximumSize());
    }

    void stayOnTopReasonInOptions_data() {
        QTest::addColumn<bool>("canStayOnTop");
        QTest::newRow("X11") << true;
        QTest::newRow("Wayland") << false;
    }

    // Where the desktop keeps no window on top, Options says why in a line
    // the keyboard reaches, and the menu item carries the reason as its
    // status tip as well as its tooltip.
    void stayOnTopReasonInOptions() {
        QFETCH(bool, canStayOnTop);
        TMainFixture fixture;
        fixture.Desktop.StaysOnTop = canStayOnTop;
        auto window = fixture.Open();
        QLabel* note = nullptr;
        QStringList chain;
        QSize size;
        WithDialogOf(fixture, window.get(), "mnOptions", [&](QDialog& dialog) {
            note = Child<QLabel>(&dialog, "lblStayOnTop");
            size = dialog.size();
            if (!note) return;
            QVERIFY(note->isVisibleTo(&dialog));
            QVERIFY(note->text().contains(QStringLiteral("Wayland")));
            QVERIFY(note->text().startsWith(QStringLiteral("Always on top")));
            QVERIFY(note->focusPolicy() & Qt::TabFocus);
            // The whole text shows inside the dialog.
            QVERIFY(dialog.rect().contains(note->geometry()));
            QVERIFY(note->heightForWidth(note->width()) <= note->height());
            for (QWidget* w = Child<QWidget>(&dialog, "btnCancel"); chain.size() < 2;
                 w = w->nextInFocusChain())
                if (w->focusPolicy() & Qt::TabFocus) chain << w->objectName();
        });
        QCOMPARE(note != nullptr, !canStayOnTop);
        if (canStayOnTop) {
            QCOMPARE(size, QSize(332, 388));
            return;
        }
        QCOMPARE(chain, (QStringList{"btnCancel", "lblStayOnTop"}));
        auto* item = Child<QAction>(window.get(), "mnAlwaysOnTop");
        QVERIFY(item->statusTip().contains(QStringLiteral("Wayland")));
        // The same words; the tooltip is rich text only so that it wraps.
        QCOMPARE(QTextDocumentFragment::fromHtml(item->toolTip()).toPlainText(), item->statusTip());
    }
};

QTEST_MAIN(TestDialogFaults)
#include "tst_dialog_faults.moc"
