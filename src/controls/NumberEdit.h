#pragma once

#include <QLineEdit>

enum class TNumberEditAlign { neLeft, neRight };

// A single-line edit box for whole numbers. Typed characters other than
// digits are refused (pasted text is not filtered). With PadNumber on, the
// text is filled with leading zeros up to MaxLength, but never while a key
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
    // or the padding makes is kept whole. Hides the line edit's own limit,
    // which would cut such text.
    int maxLength() const { return FMaxLength; }
    void setMaxLength(int length) { FMaxLength = length; }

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
    int FMaxLength = 32767;
};
