/*
 * Gives marked line edits an accessible interface of their own, which reports them as read-only
 * text and adds a press action. MakeLinkAccessible registers a factory with Qt and marks the field
 * with a property; when Qt asks for an interface, the factory answers for marked fields alone. The
 * interface keeps no text or selection itself: each call reads or changes the live QLineEdit.
 */
#include "ui/LinkAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace {

const char* const LinkProperty = "karbulesLink";

class TLinkAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TLinkAccessible(QLineEdit* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: with two base classes the text interface lies at another address than
        // the object, and a void pointer would lose that difference.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value) return Field()->text();
        return QAccessibleWidget::text(which);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = true;
        return state;
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << pressAction();
    }

    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // The event must be on the heap, as Qt's queue takes ownership and deletes it after
        // delivery.
        QCoreApplication::postEvent(
            Field(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == pressAction()) return {QKeySequence(Qt::Key_Return).toString()};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    // The text, read-only: a reader may read, select and move the caret.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // A line edit has one selection at most, so an index other than 0 gets the empty range 0
        // to 0.
        if (selectionIndex != 0 || !Field()->hasSelectedText()) return;
        *startOffset = Field()->selectionStart();
        *endOffset = *startOffset + int(Field()->selectedText().size());
    }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override { Field()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override {
        // Callers pass an end offset but QLineEdit wants a length: 3 to 8 becomes start 3, length
        // 5.
        Field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        return Field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Field()->text().size()); }

    QRect characterRect(int offset) const override {
        const QString shown = Field()->text();
        // The offset just past the last character has no rectangle either.
        if (offset < 0 || offset >= shown.size()) return {};
        const QFontMetrics metrics = Field()->fontMetrics();
        const QRect caretRect = Field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int caret = caretRect.center().x();
        // Measured from the caret, whose rectangle already allows for a scrolled field. With
        // characters 7 pixels wide, the caret at 5 and offset 2, this is 14 - 35 = -21, so 21
        // pixels left of the caret.
        const int fromCaret = metrics.horizontalAdvance(shown.left(offset)) -
                              metrics.horizontalAdvance(shown.left(Field()->cursorPosition()));
        const QRect place(caret + fromCaret, caretRect.top(),
                          metrics.horizontalAdvance(shown.at(offset)), metrics.height());
        return QRect(Field()->mapToGlobal(place.topLeft()), place.size());
    }

    int offsetAtPoint(const QPoint& point) const override {
        // The point is in screen coordinates, like the rectangles from characterRect; a point
        // outside all of them gives -1.
        for (int offset = 0; offset < characterCount(); ++offset)
            if (characterRect(offset).contains(point)) return offset;
        return -1;
    }

    // Moving the caret makes the field scroll until it is visible; the end of the range is not
    // used.
    void scrollToSubstring(int startIndex, int) override { Field()->setCursorPosition(startIndex); }

    // The whole text counts as one run without attributes, whatever offset is asked for.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

private:
    QLineEdit* Field() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* LinkFactory(const QString& className, QObject* object) {
    // Returning null leaves an unmarked field to Qt's other factories and its built-in interface.
    if (className != QLatin1String("QLineEdit") || !object->property(LinkProperty).toBool())
        return nullptr;
    return new TLinkAccessible(static_cast<QLineEdit*>(object));
}

} // namespace

void MakeLinkAccessible(QLineEdit& field) {
    // A static initialiser runs once, so further fields do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(LinkFactory);
        return true;
    }();
    (void)installed;
    field.setProperty(LinkProperty, true);
}
