#pragma once

#include <QLineEdit>

enum class TNumberEditAlign { neLeft, neRight };

// A single-line edit box for whole numbers. Typed characters other than
// digits are refused (pasted text is not filtered). With PadNumber on, the
// text is filled with leading zeros up to TypingLimit, but never while a key
// is held down, so typing is not disturbed: the filling happens when the
// focus leaves or when the text changes some other way (paste, program).
class TNumberEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TNumberEdit(QWidget* parent = nullptr);

    TNumberEditAlign Align() const { return FAlign; }
    void SetAlign(TNumberEditAlign value);

    bool PadNumber() const { return FPadNumber; }
    void SetPadNumber(bool value);

    // The longest text that typing may give (0 or less: no limit). It limits
    // typing only, as the Windows control does: text that the program sets
    // or the padding makes is kept whole. The line edit's own maxLength, which
    // would cut such text, is left at Qt's default.
    int TypingLimit() const { return FTypingLimit; }
    void SetTypingLimit(int length) { FTypingLimit = length; }

    // The text as a whole number, or -1 when it is not one.
    int Number() const;
    void SetNumber(int value);

signals:
    // The control's change event: runs before the padding that may follow.
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TextChanged();
    void PadText();
    void ApplyAlign();
    bool WouldExceedLimit(const QString& typed) const;

    TNumberEditAlign FAlign = TNumberEditAlign::neRight;
    bool FPadNumber = false;
    bool FKeyDown = false;
    int FTypingLimit = 32767;
};
