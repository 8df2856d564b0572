#pragma once

class QWidget;

// Shared by the forms, which are laid out in fixed pixels.

// Puts the form in the middle of the owner's screen (the primary one
// without an owner).
void CentreOnScreen(QWidget& form, const QWidget* owner);

// The forms were laid out for a narrower font than most Linux desktops use:
// when a label's or check box's caption would be cut off by its fixed box, the
// whole form's font gets smaller, in half-point steps down to 6 points, so
// that every caption fits and all of them keep one size. Children with a
// font of their own keep it.
void FitFormFont(QWidget& form);
