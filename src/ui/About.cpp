/*
 * Builds the About box in fixed pixel places, fills in version, years and program name, and opens
 * its two addresses. ShowAboutBox runs the box modally; the constructor creates the controls, fits
 * them to the font, moves captions that would touch the links, and only then lets FormCreate write
 * the final texts. The link fields are read-only line edits whose events pass through eventFilter,
 * which hands an opening key or click to the two click methods and so to the desktop. FDesktop is
 * held by reference, so it must outlive the box.
 */
#include "ui/About.h"

#include "generated/KarbulesVersion.h"
#include "platform/ErrorReport.h"
#include "ui/AccessibleText.h"
#include "ui/Emblem.h"
#include "ui/FixedDialog.h"
#include "ui/FormLayout.h"
#include "ui/LinkAccessible.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int MajorVersion = karbules::VersionMajor;
constexpr int MinorVersion = karbules::VersionMinor;
const char* const VersionSuffix = "";
const char* const Years = "2025-2026";

QString EmailAddress() {
    return QString::fromUtf8(karbules::ContactAddress);
}
QString WebAddress() {
    return QString::fromUtf8(karbules::Homepage);
}

// The %1 stays in the label until FormCreate fills in Years, so the text made here is a template.
QString AuthorCaption() {
    return TfAbout::tr("Copyright (C) %1 the Karbules developers");
}

QString TermsOfUse() {
    return TfAbout::tr("Karbules is free software under the MIT licence: you may use, "
                       "copy, change and give it away, as long as the copyright notice "
                       "and the licence (the file LICENSE) go with it.");
}

QString Disclaimer() {
    return TfAbout::tr("Karbules comes without any warranty. Its developers are not liable "
                       "for any damage or loss that comes from using it.");
}

// Enter or Space on a link opens it, as a click does; so Enter there does
// not reach the OK button.
bool IsOpenKey(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The Enter key of the number pad carries KeypadModifier, so that one is masked out; with
    // Ctrl, Shift or Alt the key is not taken. Auto-repeat is refused as well, or a key held down
    // would open the address again and again.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return plain && !key->isAutoRepeat() &&
           (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Space);
}

bool IsLeftClick(QObject* watched, QEvent* event) {
    // Acts on release, and only with the pointer still inside the field, so a press can be called
    // off by dragging away before letting go. The position is local to the widget, as rect() is.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    return mouse->button() == Qt::LeftButton && widget &&
           widget->rect().contains(mouse->position().toPoint());
}

} // namespace

QString VersionText(int major, int minor, const QString& suffix) {
    // The precision .2 pads the minor number: 1 and 5 give "Version 1.05", 1 and 12 give "Version
    // 1.12". The suffix goes in as UTF-8, which asprintf expects for %s.
    return TfAbout::tr("Version %1")
        .arg(QString::asprintf("%d.%.2d%s", major, minor, suffix.toUtf8().constData()));
}

TfAbout::TfAbout(QWidget* owner, karbules::TDesktop& desktop)
    : QDialog(owner, FixedDialogFlags()), FDesktop(desktop) {
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(tr("About"));
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    setFixedSize(392, 308);
    CreateControls();
    FitFormFont(*this);
    // Labels sized to their text, and the links, follow the fitted font.
    for (QLabel* label : {lblName, lblVersion, lblAuthor, lblEmail, lblWWW})
        label->adjustSize();
    // Compares widths, so it must come after the labels were sized again.
    KeepCaptionsOffTheLinks();
    for (QLineEdit* link : {edEmail, edWWW}) {
        QFont linkFont = this->font();
        linkFont.setUnderline(true);
        link->setFont(linkFont);
    }
    FormCreate();
    CentreOnScreen(*this, owner);
    // Enter then closes the box at once; the links are reached from here by Tab.
    btnOK->setFocus();
}

void TfAbout::CreateControls() {
    Bevel = new QFrame(this);
    Bevel->setObjectName(QStringLiteral("Bevel"));
    Bevel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel->setGeometry(10, 10, 373, 256);

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setGeometry(25, 20, 32, 32);

    lblName = CreateLabel("lblName", QString(), QPoint(70, 20));
    // A placeholder only: FormCreate puts the real version in its place.
    lblVersion = CreateLabel("lblVersion", QStringLiteral("Version %d.%.2d%s"), QPoint(70, 40));
    lblAuthor = CreateLabel("lblAuthor", AuthorCaption(), QPoint(25, 65));
    lblEmail = CreateLabel("lblEmail", tr("E-mail:"), QPoint(95, 95));
    edEmail = CreateLink("edEmail", EmailAddress(), QRect(140, 90, 151, 21));
    lblWWW = CreateLabel("lblWWW", tr("WWW:"), QPoint(95, 115));
    edWWW = CreateLink("edWWW", WebAddress(), QRect(140, 110, 151, 21));
    lblSendEMail = CreateWrappingLabel(
        "lblSendEMail", tr("If you have any suggestion, you find a bug, etc.,  send me an e-mail!"),
        QRect(27, 140, 344, 13));
    lblInfo = CreateWrappingLabel("lblInfo", TermsOfUse(), QRect(27, 160, 344, 41));
    lblResponsibility =
        CreateWrappingLabel("lblResponsibility", Disclaimer(), QRect(27, 207, 344, 39));

    btnOK = new QPushButton(tr("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(158, 275, 75, 25);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(btnOK, edEmail);
    setTabOrder(edEmail, edWWW);
    DescribeLinks();
}

// The links' labels name them for a screen reader, which also learns how a
// keyboard opens them.
void TfAbout::DescribeLinks() {
    lblEmail->setBuddy(edEmail);
    lblWWW->setBuddy(edWWW);
    SetAccessible(edEmail, tr("E-mail"), tr("Press Enter to write an e-mail to this address"));
    SetAccessible(edWWW, tr("Web address"), tr("Press Enter to open this page in the browser"));
}

// A longer caption (French "Courriel :") would run into its field: the
// captions' column then moves left, far enough for the wider of them.
void TfAbout::KeepCaptionsOffTheLinks() {
    constexpr int Clearance = 3;
    constexpr int Gap = 6;
    const bool clear = lblEmail->geometry().right() + Clearance < edEmail->x() &&
                       lblWWW->geometry().right() + Clearance < edWWW->x();
    if (clear) return;
    const int widest = std::max(lblEmail->width(), lblWWW->width());
    // With the frame at 10, the field at 140 and a widest caption of 60, left is max(16, 74) = 74,
    // and that caption ends 6 pixels before the field. A caption wider than 118 starts at 16 all
    // the same, so it does not cross the frame's left edge.
    const int left = std::max(Bevel->x() + Gap, edEmail->x() - Gap - widest);
    for (QLabel* label : {lblEmail, lblWWW})
        label->move(left, label->y());
}

QLabel* TfAbout::CreateLabel(const char* name, const QString& text, const QPoint& place) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->move(place);
    label->adjustSize();
    return label;
}

QLabel* TfAbout::CreateWrappingLabel(const char* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

QLineEdit* TfAbout::CreateLink(const char* name, const QString& text, const QRect& place) {
    // Marked before it joins the box, so that a reader meets it as a link
    // from the first time it asks.
    auto* edit = new QLineEdit;
    MakeLinkAccessible(*edit);
    edit->setParent(this);
    edit->setText(text);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setGeometry(place);
    edit->setCursor(Qt::PointingHandCursor);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, FDesktop.SystemColor(karbules::TSystemColor::BtnFace));
    palette.setColor(QPalette::Text, FDesktop.SystemColor(karbules::TSystemColor::Highlight));
    edit->setPalette(palette);
    // setText leaves the cursor at the end, which would scroll a long address; at 0 its beginning
    // shows.
    edit->setCursorPosition(0);
    // Brings the field's keys and clicks to eventFilter; the field itself knows nothing of
    // opening.
    edit->installEventFilter(this);
    return edit;
}

void TfAbout::FormCreate() {
    lblVersion->setText(VersionText(MajorVersion, MinorVersion, QLatin1String(VersionSuffix)));
    lblVersion->adjustSize();
    // Drawn for this screen's pixel density, so that it stays sharp on HiDPI.
    imgIcon->setPixmap(KarbulesEmblem(imgIcon->width(), imgIcon->devicePixelRatioF()));
    lblName->setText(QGuiApplication::applicationDisplayName());
    lblName->adjustSize();
    // Fills the %1 of AuthorCaption. The placeholder is gone afterwards, so this works once per
    // box.
    lblAuthor->setText(lblAuthor->text().arg(QLatin1String(Years)));
    lblAuthor->adjustSize();
}

bool TfAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edEmail && watched != edWWW) return QDialog::eventFilter(watched, event);
    const bool key = IsOpenKey(event);
    // Anything else, including mouse presses and other keys, keeps its usual handling, so text can
    // still be selected and copied and Tab still moves on.
    if (!key && !IsLeftClick(watched, event)) return QDialog::eventFilter(watched, event);
    karbules::RunGuarded(this, FDesktop, [&] {
        if (watched == edEmail)
            edEmailClick();
        else
            edWWWClick();
    });
    // A click goes on to the field, which places its cursor; a key ends here.
    return key || QDialog::eventFilter(watched, event);
}

// Esc answers like the OK button, which is the cancel button as well.
void TfAbout::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject the box on Esc; clicking the button makes it end through accept, with
    // the same result code as OK.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnOK->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Whether a mail program or browser opened is not looked at: the box stays
// open and says nothing either way.
void TfAbout::edEmailClick() {
    FDesktop.OpenUrl(QStringLiteral("mailto:") + edEmail->text());
}

void TfAbout::edWWWClick() {
    FDesktop.OpenUrl(edWWW->text());
}

void ShowAboutBox(QWidget* owner, karbules::TDesktop& desktop) {
    // On the stack although it has an owner: exec returns only once the box is closed, and its
    // destructor then takes it off the owner's children, so nothing is deleted twice.
    TfAbout about(owner, desktop);
    about.exec();
}
