/*
 * Checks the About box: its texts and places, its two links, the keys that close it, what a screen
 * reader is told, and the emblem. Controls are looked up by object name, so those names are part
 * of what the tests rely on. A scripted desktop records each request to open an address and
 * decides whether it succeeds; mouse, keyboard and accessible press must all end in the same
 * recorded request. The emblem is compared pixel by pixel with the vector drawing rendered here.
 */
#include "ModalProbe.h"
#include "generated/KarbulesVersion.h"
#include "platform/ScriptedDesktop.h"
#include "ui/About.h"
#include "ui/Emblem.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTimer>
#include <QtTest>

using karbules::TScriptedDesktop;
using karbules::TSystemColor;

namespace {

// Gives null unless a child has both this name and this type. Callers that use the result
// unchecked rely on the control being there.
template <typename T> T* Child(QWidget& parent, const char* name) {
    return parent.findChild<T*>(QLatin1String(name));
}

// Keyboard focus belongs to the active window, so tests that read focusWidget() or rely on focus
// have to wait for activation; being shown is not enough.
void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// The emblem's drawing rendered here, independently, at a size in pixels.
QImage DrawingAt(int pixels) {
    QSvgRenderer renderer(QStringLiteral(KARBULES_EMBLEM_SVG));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the drawing is laid over it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    return image;
}

// Equal but for rounding in the last bit of a channel.
bool SameImage(const QImage& actual, const QImage& wanted) {
    // Brought to the format that DrawingAt uses, so that the channels of both images mean the same
    // thing.
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Checked before the loops, which use one image's bounds to read from both.
    if (a.size() != wanted.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = wanted.pixel(x, y);
            // A channel may differ by up to 2: 100 against 102 passes, 100 against 103 does not.
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                std::abs(qBlue(p) - qBlue(q)) > 2 || std::abs(qAlpha(p) - qAlpha(q)) > 2)
                return false;
        }
    return true;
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
    void linkKeys_data();
    void linkKeys();
    void linksNamed();
    void linksPressedByAReader_data();
    void linksPressedByAReader();
    void focusAndTabOrder();
    void shownModallyAboveTopmostOwner();
    void emblemFillsItsBox();
    void emblemAtEverySize_data();
    void emblemAtEverySize();
};

void TestAbout::initTestCase() {
    // When it is not set, the display name falls back to that of the application, here the test's
    // own executable.
    QApplication::setApplicationDisplayName(QStringLiteral("Karbules"));
}

void TestAbout::captionsAndTexts() {
    TScriptedDesktop desktop;
    TfAbout about(nullptr, desktop);

    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.size(), QSize(392, 308));
    // Equal limits mean that the user cannot resize the box, which the fixed places of its
    // controls depend on.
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
    // Only the form of the year range is checked, four digits, a hyphen and four digits, so a new
    // year does not break the test.
    QVERIFY2(QRegularExpression(QStringLiteral("\\b\\d{4}-\\d{4}\\b")).match(author).hasMatch(),
             qPrintable(author));
    // A percent sign left over would be a placeholder that was never filled in.
    QVERIFY2(!author.contains(QLatin1Char('%')), qPrintable(author));
    QVERIFY(!Child<QLabel>(about, "lblInfo")->text().isEmpty());
    QVERIFY(!Child<QLabel>(about, "lblResponsibility")->text().isEmpty());

    auto* edEmail = Child<QLineEdit>(about, "edEmail");
    auto* edWWW = Child<QLineEdit>(about, "edWWW");
    QVERIFY(edEmail->isReadOnly());
    QVERIFY(edWWW->isReadOnly());
    QCOMPARE(edEmail->text(), QString::fromUtf8(karbules::ContactAddress));
    QCOMPARE(edWWW->text(), QString::fromUtf8(karbules::Homepage));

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
    // The minor number is filled up to at least two digits and never cut: 5 becomes 05, while 100
    // stays 100.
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
    // pos() counts from the parent, so the places in the table hold only for direct children of
    // the box.
    QCOMPARE(control->parentWidget(), &about);
    QCOMPARE(control->pos(), place.topLeft());
    // A row with size 0 x 0 stands for a label that must be as large as its text needs; that
    // depends on the font, so it is compared with the size hint instead of fixed numbers.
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
    // heightForWidth gives the height of the text when wrapped at the label's present width. On
    // failure the message tells how many pixels are needed.
    QVERIFY2(
        label->heightForWidth(label->width()) <= label->height(),
        qPrintable(QStringLiteral("needs %1 pixels").arg(label->heightForWidth(label->width()))));
}

void TestAbout::linksLook() {
    TScriptedDesktop desktop;
    // Unlikely colours, so that finding them in the links shows they came from the desktop and not
    // from the default palette. They are set before the box is built, so they are there whenever
    // it asks.
    desktop.SystemColors[TSystemColor::BtnFace] = QColor(1, 2, 3);
    desktop.SystemColors[TSystemColor::Highlight] = QColor(200, 10, 20);
    TfAbout about(nullptr, desktop);

    for (const char* name : {"edEmail", "edWWW"}) {
        auto* link = Child<QLineEdit>(about, name);
        QVERIFY(link->font().underline());
        // Underlining must not bring along a font of another size.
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

    const QString mail = QStringLiteral("mailto:") + QString::fromUtf8(karbules::ContactAddress);
    const QString web = QString::fromUtf8(karbules::Homepage);
    QTest::newRow("e-mail") << "edEmail" << true << mail;
    QTest::newRow("web") << "edWWW" << true << web;
    // In the last two rows the desktop reports that opening failed. The request must still be made
    // once, and the box must not complain.
    QTest::newRow("e-mail, no mail program") << "edEmail" << false << mail;
    QTest::newRow("web, no browser") << "edWWW" << false << web;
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
    // The new text is set after the box is built and before the click, so the test passes only if
    // the address is put together at the moment of opening.
    Child<QLineEdit>(about, "edEmail")->setText(QStringLiteral("other@example.org"));

    QTest::mouseClick(Child<QLineEdit>(about, "edEmail"), Qt::LeftButton);
    // Without a recorded call, value(0) gives an empty one, and the comparison fails instead of
    // reading past the end of the list.
    QCOMPARE(desktop.CallsOf(QStringLiteral("OpenUrl")).value(0).Text,
             QStringLiteral("mailto:other@example.org"));
}

void TestAbout::closingKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");

    // Enter on a link opens it instead (linkKeys).
    QTest::newRow("Enter on btnOK") << int(Qt::Key_Return) << "btnOK";
    QTest::newRow("keypad Enter on btnOK") << int(Qt::Key_Enter) << "btnOK";
    // Esc has to close the box from each control that takes the focus, links included.
    for (const char* focus : {"btnOK", "edEmail", "edWWW"})
        QTest::addRow("Esc on %s", focus) << int(Qt::Key_Escape) << focus;
}

void TestAbout::linkKeys_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("url");

    const QString mail = QStringLiteral("mailto:") + QString::fromUtf8(karbules::ContactAddress);
    const std::pair<const char*, QString> links[] = {
        {"edEmail", mail}, {"edWWW", QString::fromUtf8(karbules::Homepage)}};
    // Qt has separate codes for the main Enter key and the one on the keypad, so both need a row.
    // Two links and three keys make six rows.
    const std::pair<const char*, Qt::Key> keys[] = {
        {"Enter", Qt::Key_Return}, {"keypad Enter", Qt::Key_Enter}, {"Space", Qt::Key_Space}};
    for (const auto& [name, url] : links)
        for (const auto& [keyName, key] : keys)
            QTest::addRow("%s on %s", keyName, name) << name << int(key) << url;
}

// A keyboard opens a link as a click does, and the box stays open.
void TestAbout::linkKeys() {
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(QString, url);
    TScriptedDesktop desktop;
    TfAbout about(nullptr, desktop);
    // setFocus takes effect only in an active window, and the focus is checked further down.
    ShowActive(about);
    auto* link = about.findChild<QLineEdit*>(name);
    link->setFocus();

    QTest::keyClick(link, Qt::Key(key));
    const auto calls = desktop.CallsOf(QStringLiteral("OpenUrl"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().Text, url);
    QVERIFY(about.isVisible());
    // Opening a link leaves the focus on it, so keyboard users keep their place.
    QCOMPARE(QApplication::focusWidget(), link);

    // With Ctrl or Shift held the key is no press.
    QTest::keyClick(link, Qt::Key(key), Qt::ControlModifier);
    QTest::keyClick(link, Qt::Key(key), Qt::ShiftModifier);
    // Still the one request from the plain key press; neither held key added another.
    QCOMPARE(desktop.CallsOf(QStringLiteral("OpenUrl")).size(), 1);
}

// A screen reader names each link after its label and says how to open it.
void TestAbout::linksNamed() {
    TScriptedDesktop desktop;
    TfAbout about(nullptr, desktop);
    const std::pair<const char*, const char*> links[] = {{"edEmail", "lblEmail"},
                                                         {"edWWW", "lblWWW"}};
    QStringList names;
    for (const auto& [name, label] : links) {
        // Qt owns the interface and keeps it in a cache, so it must not be deleted here.
        QAccessibleInterface* access =
            QAccessible::queryAccessibleInterface(Child<QLineEdit>(about, name));
        QVERIFY(access);
        names.append(access->text(QAccessible::Name));
        QVERIFY2(access->text(QAccessible::Description).contains(QStringLiteral("Enter")), name);
        // The buddy links the label to its field for Qt. The relation checked below is the same
        // link as a screen reader sees it.
        QCOMPARE(Child<QLabel>(about, label)->buddy(), Child<QWidget>(about, name));
        bool labelled = false;
        // Each relation is a pair of the other object's interface and its kind. There may be
        // several, so it is enough that one leads to the expected label.
        for (const auto& [other, relation] : access->relations(QAccessible::Label))
            labelled = labelled || other->object() == Child<QLabel>(about, label);
        QVERIFY2(labelled, name);
    }
    // The spoken names have no colon, and the second is "Web address" rather than the "WWW:" on
    // its label.
    QCOMPARE(names, QStringList({"E-mail", "Web address"}));
}

void TestAbout::linksPressedByAReader_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");
    QTest::newRow("e-mail") << "edEmail"
                            << QStringLiteral("mailto:") +
                                   QString::fromUtf8(karbules::ContactAddress);
    QTest::newRow("web") << "edWWW" << QString::fromUtf8(karbules::Homepage);
}

// A reader offers to open a link: a press action that answers at once and
// opens the link afterwards, and the address still readable as text.
void TestAbout::linksPressedByAReader() {
    QFETCH(QString, name);
    QFETCH(QString, url);
    TScriptedDesktop desktop;
    TfAbout about(nullptr, desktop);
    ShowActive(about);
    // The temporary text made by qPrintable lives until the end of this statement, which is as
    // long as the lookup needs it.
    auto* link = Child<QLineEdit>(about, qPrintable(name));
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(link);
    QVERIFY(access);
    // The role stays that of a text field, although the link can be pressed. Together with the
    // read-only state this lets a reader speak the address but not offer to change it.
    QCOMPARE(access->role(), QAccessible::EditableText);
    QVERIFY(access->state().readOnly);
    QAccessibleTextInterface* text = access->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), link->text());
    QAccessibleActionInterface* actions = access->actionInterface();
    QVERIFY(actions);
    const QString press = QAccessibleActionInterface::pressAction();
    QVERIFY2(actions->actionNames().contains(press), qPrintable(actions->actionNames().join(',')));
    QVERIFY(!actions->keyBindingsForAction(press).isEmpty());

    actions->doAction(press);
    // No event has been processed since doAction, so an empty record shows that the opening was
    // only queued. QTRY_COMPARE then runs the loop that delivers it.
    QVERIFY(desktop.CallsOf(QStringLiteral("OpenUrl")).isEmpty()); // answered first
    QTRY_COMPARE(desktop.CallsOf(QStringLiteral("OpenUrl")).size(), 1);
    QCOMPARE(desktop.CallsOf(QStringLiteral("OpenUrl")).first().Text, url);
    QVERIFY(about.isVisible());
}

void TestAbout::closingKeys() {
    QFETCH(int, key);
    QFETCH(QString, focus);
    TScriptedDesktop desktop;
    TfAbout about(nullptr, desktop);
    ShowActive(about);
    auto* target = about.findChild<QWidget*>(focus);
    target->setFocus();
    // Without this check a key sent to a control that never got the focus could pass for the wrong
    // reason.
    QCOMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key(key));
    QVERIFY(!about.isVisible());
    // QDialog by itself answers Esc with Rejected. This box has only OK, so every closing key in
    // the table must give Accepted.
    QCOMPARE(about.result(), int(QDialog::Accepted));
    // Matters above all for Esc on a link, where the key reaches a control that opens addresses on
    // other keys.
    QVERIFY(desktop.CallsOf(QStringLiteral("OpenUrl")).isEmpty());
}

void TestAbout::focusAndTabOrder() {
    TScriptedDesktop desktop;
    TfAbout about(nullptr, desktop);
    ShowActive(about);

    // The focus starts on OK, so Enter closes the box at once. From there Tab goes round to the
    // first link.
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
    // A QPointer turns null when its object is deleted, which lets the test see below that the box
    // is gone.
    QPointer<TfAbout> seen;
    QWidget* seenParent = nullptr;
    bool seenModal = false;
    // Closes the box as the user would, once it stands.
    WhenModalShows(owner, seen, [&](TfAbout& box) {
        // Copied out while the box stands, since it may not be touched after ShowAboutBox returns.
        seenParent = box.parentWidget();
        seenModal = box.isModal() && box.isVisible();
        QTest::keyClick(&box, Qt::Key_Escape);
    });

    // Blocks in the modal loop until Esc is sent, so the probe has to be scheduled before this
    // call.
    ShowAboutBox(&owner, desktop);
    QCOMPARE(seenParent, &owner);
    QVERIFY(seenModal);
    QVERIFY(seen.isNull()); // released before ShowAboutBox returned
    // Changing a window's flags hides it in Qt, so the owner must come out with its flag still set
    // and still visible.
    QVERIFY(owner.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(owner.isVisible());
}

// The test bodies after this line belong to slots declared in the class, so they run with the
// rest, in the order of declaration.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"

// The emblem fills the whole 32 x 32 box, drawn from the vector drawing at
// the box's size rather than a smaller picture centred or blown up.
void TestAbout::emblemFillsItsBox() {
    TScriptedDesktop desktop;
    TfAbout about(nullptr, desktop);
    auto* icon = Child<QLabel>(about, "imgIcon");
    QCOMPARE(icon->geometry(), QRect(25, 20, 32, 32));
    const QPixmap pixmap = icon->pixmap();
    // This size is the pixel size divided by the ratio: at ratio 2 the pixmap holds 64 x 64 pixels
    // and still counts as 32 x 32.
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(32, 32));
    // As many pixels as the screen has: run with QT_SCALE_FACTOR=2 as well.
    QCOMPARE(pixmap.devicePixelRatio(), about.devicePixelRatioF());
    // With the variable set, the ratio has to be that very factor. Otherwise a run meant to test
    // scaling could pass unscaled.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QCOMPARE(pixmap.devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    const int pixels = int(32 * pixmap.devicePixelRatio());
    QVERIFY(SameImage(pixmap.toImage(), DrawingAt(pixels)));
}

void TestAbout::emblemAtEverySize_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("bar, 16") << 16 << 1.0;
    QTest::newRow("About box, 32") << 32 << 1.0;
    QTest::newRow("About box on a HiDPI screen") << 32 << 2.0;
    // A ratio that is no whole number: 48 times 1.5 asks for 72 pixels.
    QTest::newRow("48 at 1.5") << 48 << 1.5;
    QTest::newRow("256") << 256 << 1.0;
}

void TestAbout::emblemAtEverySize() {
    QFETCH(int, size);
    QFETCH(qreal, ratio);
    const QPixmap emblem = KarbulesEmblem(size, ratio);
    QCOMPARE(emblem.devicePixelRatio(), ratio);
    QCOMPARE(emblem.deviceIndependentSize(), QSizeF(size, size));
    // Compared at full pixel size, so an emblem drawn small and then enlarged would differ from
    // the drawing.
    QVERIFY(SameImage(emblem.toImage(), DrawingAt(int(size * ratio))));
    // The icon draws itself anew at whatever size it is asked for.
    const QPixmap fromIcon = KarbulesIcon().pixmap(QSize(size, size), ratio);
    // size() counts pixels, unlike deviceIndependentSize() above: size 32 at ratio 2 must give 64.
    QCOMPARE(fromIcon.size(), QSize(int(size * ratio), int(size * ratio)));
    QVERIFY(SameImage(fromIcon.toImage(), DrawingAt(int(size * ratio))));
}
