#pragma once

class QString;
class QWidget;

// Shared by the forms, which are laid out in fixed pixels.

// Puts the form in the middle of the owner's screen (the primary one
// without an owner).
void CentreOnScreen(QWidget& form, const QWidget* owner);

// The forms were laid out for a narrower font than most Linux desktops use:
// when a label's or check box's caption would be cut off by its fixed box, the
// whole form's font gets smaller, in half-point steps down to 7 points, so
// that every caption fits and all of them keep one size. Children with a
// font of their own keep it.
void FitFormFont(QWidget& form);

// A translated caption may be longer than the English box it was placed in.
// Every caption that does not fit at the fitted font grows to its text; what
// stands to its right in the same row moves along, keeping its gap, and
// controls that shared a column keep sharing it. Frames around the moved
// controls and a fixed-size form widen with them. Where everything fits, as
// in English, nothing moves.
void GrowToCaptions(QWidget& form);

// The width a caption's text needs in its widget (labels, check boxes,
// buttons); 0 for other widgets and for labels that wrap their text.
int CaptionWidth(const QWidget& widget);

// The text as it is drawn: "&&" is one "&", a single "&" only marks the key.
QString ShownCaption(const QString& text);
