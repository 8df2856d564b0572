#include "controls/NumberEdit.h"

#include "text/UsualFunctions.h"

#include <QByteArray>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <optional>

namespace {

bool AllDigits(const QString& text) {
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A character the user types that is no digit. Keys with Ctrl, Alt or Meta
// are commands (copy, paste, undo) and pass, and so do control characters
// such as Backspace.
bool IsTypedNonDigit(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (!c.isPrint()) return false;
    return !AllDigits(text);
}

// The forms the rest of the program reads as numbers.
std::optional<int> TextToInt(const QString& text) {
    return karbules::ParseInt32(text.toUtf8().toStdString());
}

// The number with at least `digits` digits, zeros going behind any minus
// sign. Widths outside 1..15 give the plain form, which has at least one digit.
QString PaddedText(int number, int digits) {
    const int precision = digits >= 1 && digits <= 15 ? digits : 1;
    return QString::asprintf("%.*d", precision, number);
}

} // namespace

TNumberEdit::TNumberEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMethodHints(Qt::ImhDigitsOnly);
    ApplyAlign();
    connect(this, &QLineEdit::textChanged, this, &TNumberEdit::TextChanged);
}

void TNumberEdit::SetAlign(TNumberEditAlign value) {
    FAlign = value;
    ApplyAlign();
}

void TNumberEdit::ApplyAlign() {
    const Qt::Alignment horizontal =
        FAlign == TNumberEditAlign::neRight ? Qt::AlignRight : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignVCenter);
}

void TNumberEdit::SetPadNumber(bool value) {
    FPadNumber = value;
    if (value) {
        PadText();
        return;
    }
    setText(QString::number(TextToInt(text()).value_or(0)));
}

int TNumberEdit::Number() const {
    return TextToInt(text()).value_or(-1);
}

void TNumberEdit::SetNumber(int value) {
    setText(QString::number(value));
}

void TNumberEdit::keyPressEvent(QKeyEvent* event) {
    FKeyDown = true;
    if (IsTypedNonDigit(*event) || WouldExceedLimit(event->text())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool TNumberEdit::WouldExceedLimit(const QString& typed) const {
    if (FTypingLimit <= 0 || typed.isEmpty() || !AllDigits(typed)) return false;
    return text().size() - selectedText().size() + typed.size() > FTypingLimit;
}

void TNumberEdit::keyReleaseEvent(QKeyEvent* event) {
    FKeyDown = false;
    QLineEdit::keyReleaseEvent(event);
}

void TNumberEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Text composed by an input method is typed text as well.
    if (!AllDigits(event->commitString()) || WouldExceedLimit(event->commitString())) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TNumberEdit::focusOutEvent(QFocusEvent* event) {
    PadText();
    QLineEdit::focusOutEvent(event);
}

void TNumberEdit::TextChanged() {
    emit Change();
    PadText();
}

// Replacing the text raises one more change, which finds nothing left to do.
void TNumberEdit::PadText() {
    if (!FPadNumber || FKeyDown) return;
    const QString padded = PaddedText(TextToInt(text()).value_or(0), TypingLimit());
    if (padded != text()) setText(padded);
    FKeyDown = false;
}
