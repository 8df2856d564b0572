/*
 * Shows one text file in a modal, fixed-size window, or an error box when the file cannot be
 * opened. ShowTextFile sets the size, loads the file, runs the dialog and reads the size back; the
 * result of LoadFile decides between dialog and box. FTextSize is the one copy of the text size,
 * which the zoom object changes through a reference.
 */
#include "ui/ShowText.h"

#include "format/StringList.h"
#include "store/Settings.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"
#include "ui/ByteText.h"
#include "ui/FormLayout.h"
#include "ui/TextZoom.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

TfShowText::TfShowText(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("fShowText"));
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    setFixedSize(567, 418);

    mmText = new QPlainTextEdit(this);
    mmText->setObjectName(QStringLiteral("mmText"));
    mmText->setGeometry(10, 10, 548, 366);
    mmText->setReadOnly(true);
    // Read-only, but the keys still move through it (Ctrl+End, arrows).
    mmText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mmText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mmText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont textFont(QStringLiteral("Courier New"));
    textFont.setPixelSize(12);
    mmText->setFont(textFont);
    // The zoom's constructor reads this value and shows it at once, so it has to be set first. The
    // offset is 12 minus the default, so the default size appears as 12 pixels.
    FTextSize = karbules::DefaultTextSize;
    FTextZoom = new TTextZoom(mmText, FTextSize, 12 - karbules::DefaultTextSize);

    btnClose = new QPushButton(tr("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(246, 385, 75, 25);
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    CentreOnScreen(*this, owner);
    mmText->setFocus();
}

bool TfShowText::LoadFile(const QString& fileName) {
    karbules::TStringList lines;
    const std::string path = PathBytes(fileName);
    FOpenError.clear();
    try {
        lines = karbules::LoadStringList(path);
    } catch (const karbules::ECannotOpen& error) {
        // The caller reports it in its own words, and the reason in ours:
        // the message after "Cannot open file <path>: ".
        const std::string message = error.what();
        // The same text with an empty reason is the prefix to cut off: "Cannot open file /a.txt:
        // not a regular file" leaves "not a regular file". A message that starts differently is
        // kept whole.
        const std::string start = karbules::FileErrorText(N_("Cannot open file"), path, "");
        FOpenError =
            PathText(message.rfind(start, 0) == 0 ? message.substr(start.size()) : message);
        return false;
    }
    mmText->setPlainText(DecodeLines(lines).Lines.join(QLatin1Char('\n')));
    return true;
}

int TfShowText::TextSize() const {
    return FTextZoom->Size();
}

void TfShowText::SetTextSize(int size) {
    FTextZoom->SetSize(size);
}

// Esc answers like the Close button, which is the cancel button as well;
// Enter reaches the default button because the read-only text ignores it.
void TfShowText::keyPressEvent(QKeyEvent* event) {
    // Only a bare Esc counts. The click ends the dialog through accept, where QDialog's own
    // handling of Esc would reject it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnClose->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowTextFile(QWidget* owner, karbules::TDesktop& desktop, const QString& caption,
                  const QString& fileName, int* textSize) {
    bool opened = false;
    QString reason;
    {
        TfShowText viewer(owner);
        viewer.setWindowTitle(caption);
        if (textSize) viewer.SetTextSize(*textSize);
        opened = viewer.LoadFile(fileName);
        // Copied, because the viewer is destroyed at the end of this block, before the box needs
        // the reason.
        reason = viewer.OpenError();
        if (opened) viewer.exec();
        // Written back even when the file did not open; an exception from LoadFile skips it and
        // leaves the caller's value alone.
        if (textSize) *textSize = viewer.TextSize();
    }
    if (opened) return;
    desktop.MessageBox(owner, TfShowText::tr("Error"),
                       TfShowText::tr("Error opening  %1: %2").arg(fileName, reason),
                       karbules::TMsgIcon::Error, karbules::TMsgButtons::Ok);
}
