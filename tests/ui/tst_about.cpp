#include "AboutEng.h"
#include "KarbulesVersion.h"
#include "ModalProbe.h"
#include "ScriptedDesktop.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using karbules::TScriptedDesktop;
using karbules::TSystemColor;

namespace {

template <typename T> T* Child(QWidget& parent, const char* name) {
    return parent.findChild<T*>(QLatin1String(name));
}

void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void captionsAndTexts();
    void versionText_data();
    void versionText();
    void places_data();
    void places();
    void fixedTextsFit_data();
    void fixedTextsFit();
    void linksLook();
    void links_data();
    void links();
    void linkFollowsItsText();
    void closingKeys_data();
    void closingKeys();
    void focusAndTabOrder();
    void shownModallyAboveTopmostOwner();
};

void TestAbout::initTestCase() {
    QApplication::setApplicationDisplayName(QStringLiteral("Karbules"));
}

void TestAbout::captionsAndTexts() {
    TScriptedDesktop desktop;
    TfAbout about(nullptr, desktop);

    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.size(), QSize(392, 308));
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QCOMPARE(Child<QLabel>(about, "lblName")->text(), QStringLiteral("Karbules"));
    // The project's one version, as the build gives it.
    QCOMPARE(Child<QLabel>(about, "lblVersion")->text(),
             QStringLiteral("Version ") + QLatin1String(karbules::VersionText));
    QCOMPARE(Child<QLabel>(about, "lblEmail")->text(), QStringLiteral("E-mail:"));
    QCOMPARE(Child<QLabel>(about, "lblWWW")->text(), QStringLiteral("WWW:"));
    QCOMPARE(
        Child<QLabel>(about, "lblSendEMail")->text(),
        QStringLiteral("If you have any suggestion, you find a bug, etc.,  send me an e-mail!"));
    QCOMPARE(Child<QPushButton>(about, "btnOK")->text(), QStringLiteral("&OK"));

    const QString author = Child<QLabel>(about, "lblAuthor")->text();
    QVERIFY2(QRegularExpression(QStringLiteral("\\b\\d{4}-\\d{4}\\b")).match(author).hasMatch(),
             qPrintable(author));
    QVERIFY2(!author.contains(QLatin1Char('%')), qPrintable(author));
    QVERIFY(!Child<QLabel>(about, "lblInfo")->text().isEmpty());
    QVERIFY(!Child<QLabel>(about, "lblResponsibility")->text().isEmpty());

    auto* edEmail = Child<QLineEdit>(about, "edEmail");
    auto* edWWW = Child<QLineEdit>(about, "edWWW");
    QVERIFY(edEmail->isReadOnly());
    QVERIFY(edWWW->isReadOnly());
    QVERIFY(edEmail->text().endsWith(QStringLiteral("@example.org")));
    QVERIFY(edWWW->text().startsWith(QStringLiteral("https://example.org")));

    const QPixmap icon = Child<QLabel>(about, "imgIcon")->pixmap();
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(icon.toImage().pixelColor(16, 16).alpha() > 0); // the emblem, not an empty picture
}

void TestAbout::versionText_data() {
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("text");

    QTest::newRow("this version") << 1 << 65 << QString() << "Version 1.65";
    QTest::newRow("minor padded to two digits") << 2 << 5 << QString() << "Version 2.05";
    QTest::newRow("three-digit minor") << 1 << 100 << QString() << "Version 1.100";
    QTest::newRow("suffix") << 1 << 66 << "beta"
                            << "Version 1.66beta";
}

void TestAbout::versionText() {
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, suffix);
    QFETCH(QString, text);
    QCOMPARE(VersionText(major, minor, suffix), text);
}

void TestAbout::places_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place"); // an empty size: sized to its text

    QTest::newRow("Bevel") << "Bevel" << QRect(10, 10, 373, 256);
    QTest::newRow("imgIcon") << "imgIcon" << QRect(25, 20, 32, 32);
    QTest::newRow("lblName") << "lblName" << QRect(70, 20, 0, 0);
    QTest::newRow("lblVersion") << "lblVersion" << QRect(70, 40, 0, 0);
    QTest::newRow("lblAuthor") << "lblAuthor" << QRect(25, 65, 0, 0);
    QTest::newRow("lblEmail") << "lblEmail" << QRect(95, 95, 0, 0);
    QTest::newRow("edEmail") << "edEmail" << QRect(140, 90, 151, 21);
    QTest::newRow("lblWWW") << "lblWWW" << QRect(95, 115, 0, 0);
    QTest::newRow("edWWW") << "edWWW" << QRect(140, 110, 151, 21);
    QTest::newRow("lblSendEMail") << "lblSendEMail" << QRect(27, 140, 344, 13);
    QTest::newRow("lblInfo") << "lblInfo" << QRect(27, 160, 344, 41);
    QTest::newRow("lblResponsibility") << "lblResponsibility" << QRect(27, 207, 344, 39);
    QTest::newRow("btnOK") << "btnOK" << QRect(158, 275, 75, 25);
}

void TestAbout::places() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    TScriptedDesktop desktop;
    TfAbout about(nullptr, desktop);
    auto* control = about.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), &about);
    QCOMPARE(control->pos(), place.topLeft());
    if (place.isEmpty()) {
        auto* label = qobject_cast<QLabel*>(control);
        QVERIFY(label);
        QCOMPARE(control->size(), label->sizeHint());
    } else {
        QCOMPARE(control->size(), place.size());
    }
}

void TestAbout::fixedTextsFit_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("lblSendEMail") << "lblSendEMail";
    QTest::newRow("lblInfo") << "lblInfo";
    QTest::newRow("lblResponsibility") << "lblResponsibility";
}

// No text may be cut off by its fixed box, whatever the desktop's font.
void TestAbout::fixedTextsFit() {
    QFETCH(QString, name);
    TScriptedDesktop desktop;
    TfAbout about(nullptr, desktop);
    auto* label = about.findChild<QLabel*>(name);
    QVERIFY(label);
    QVERIFY2(
        label->heightForWidth(label->width()) <= label->height(),
        qPrintable(QStringLiteral("needs %1 pixels").arg(label->heightForWidth(label->width()))));
}

void TestAbout::linksLook() {
    TScriptedDesktop desktop;
    desktop.SystemColors[TSystemColor::BtnFace] = QColor(1, 2, 3);
    desktop.SystemColors[TSystemColor::Highlight] = QColor(200, 10, 20);
    TfAbout about(nullptr, desktop);

    for (const char* name : {"edEmail", "edWWW"}) {
        auto* link = Child<QLineEdit>(about, name);
        QVERIFY(link->font().underline());
        QCOMPARE(link->font().pointSize(), about.font().pointSize());
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link->palette().color(QPalette::Base), QColor(1, 2, 3));
        QCOMPARE(link->palette().color(QPalette::Text), QColor(200, 10, 20));
    }
}

void TestAbout::links_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("url");

    QTest::newRow("e-mail") << "edEmail" << true << "mailto:karbules@example.org";
    QTest::newRow("web") << "edWWW" << true << "https://example.org";
    QTest::newRow("e-mail, no mail program") << "edEmail" << false << "mailto:karbules@example.org";
    QTest::newRow("web, no browser") << "edWWW" << false << "https://example.org";
}

void TestAbout::links() {
    QFETCH(QString, name);
    QFETCH(bool, opens);
    QFETCH(QString, url);
    TScriptedDesktop desktop;
    desktop.OpenUrlSucceeds = opens;
    TfAbout about(nullptr, desktop);
    about.show();

    QTest::mouseClick(about.findChild<QLineEdit*>(name), Qt::LeftButton);
    const auto calls = desktop.CallsOf(QStringLiteral("OpenUrl"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().Text, url);
    QVERIFY(desktop.CallsOf(QStringLiteral("MessageBox")).isEmpty()); // silent either way
    QVERIFY(about.isVisible());

    // Other buttons and the labels open nothing.
    QTest::mouseClick(about.findChild<QLineEdit*>(name), Qt::RightButton);
    QTest::mouseClick(Child<QLabel>(about, "lblEmail"), Qt::LeftButton);
    QCOMPARE(desktop.CallsOf(QStringLiteral("OpenUrl")).size(), 1);
}

void TestAbout::linkFollowsItsText() {
    TScriptedDesktop desktop;
    TfAbout about(nullptr, desktop);
    about.show();
    Child<QLineEdit>(about, "edEmail")->setText(QStringLiteral("other@example.org"));

    QTest::mouseClick(Child<QLineEdit>(about, "edEmail"), Qt::LeftButton);
    QCOMPARE(desktop.CallsOf(QStringLiteral("OpenUrl")).value(0).Text,
             QStringLiteral("mailto:other@example.org"));
}

void TestAbout::closingKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");

    for (const char* focus : {"btnOK", "edEmail", "edWWW"}) {
        QTest::addRow("Enter on %s", focus) << int(Qt::Key_Return) << focus;
        QTest::addRow("keypad Enter on %s", focus) << int(Qt::Key_Enter) << focus;
        QTest::addRow("Esc on %s", focus) << int(Qt::Key_Escape) << focus;
    }
}

void TestAbout::closingKeys() {
    QFETCH(int, key);
    QFETCH(QString, focus);
    TScriptedDesktop desktop;
    TfAbout about(nullptr, desktop);
    ShowActive(about);
    auto* target = about.findChild<QWidget*>(focus);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key(key));
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
    QVERIFY(desktop.CallsOf(QStringLiteral("OpenUrl")).isEmpty());
}

void TestAbout::focusAndTabOrder() {
    TScriptedDesktop desktop;
    TfAbout about(nullptr, desktop);
    ShowActive(about);

    QCOMPARE(QApplication::focusWidget(), Child<QWidget>(about, "btnOK"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Child<QWidget>(about, "edEmail"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Child<QWidget>(about, "edWWW"));
}

void TestAbout::shownModallyAboveTopmostOwner() {
    QWidget owner;
    owner.setWindowFlag(Qt::WindowStaysOnTopHint);
    owner.show();
    TScriptedDesktop desktop;
    QPointer<TfAbout> seen;
    QWidget* seenParent = nullptr;
    bool seenModal = false;
    // Closes the box as the user would, once it stands.
    WhenModalShows(owner, seen, [&](TfAbout& box) {
        seenParent = box.parentWidget();
        seenModal = box.isModal() && box.isVisible();
        QTest::keyClick(&box, Qt::Key_Escape);
    });

    ShowAboutBox(&owner, desktop);
    QCOMPARE(seenParent, &owner);
    QVERIFY(seenModal);
    QVERIFY(seen.isNull()); // released before ShowAboutBox returned
    QVERIFY(owner.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(owner.isVisible());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
