#pragma once

class QWidget;

// Shared by the forms, which are laid out in fixed pixels.

// Puts the form in the middle of the owner's screen (the primary one
// without an owner).
void CentreOnScreen(QWidget& form, const QWidget* owner);

// The forms were laid out for a narrower font than most Linux desktops use:
// a caption that its fixed box would cut off gets a smaller font instead,
// in half-point steps down to 6 points.
void FitTextToBox(QWidget& widget);
