#include "ui/KarbuleArea.h"

#include "pick/Collections.h"
#include "store/Settings.h"
#include "ui/AccessibleText.h"
#include "ui/RoleColor.h"
#include "ui/TextAreaLines.h"
#include "ui/TextZoom.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {

QFont TextAreaFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(11);
    return font;
}

QWidget* CreatePanel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(geometry);
    panel->setAutoFillBackground(true);
    return panel;
}

// New text starts at its first line, with the caret before its first character.
void ShowFromTop(QPlainTextEdit* text) {
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(0);
    text->setTextCursor(cursor);
    // The caret at the start is not enough: show the first line as well.
    text->verticalScrollBar()->setValue(0);
}

// Repainting of a widget suspended for the life of a scope.
class TUpdatesPause {
public:
    explicit TUpdatesPause(QWidget* widget)
        : FWidget(widget), FWasEnabled(widget->updatesEnabled()) {
        FWidget->setUpdatesEnabled(false);
    }
    ~TUpdatesPause() { FWidget->setUpdatesEnabled(FWasEnabled); }
    TUpdatesPause(const TUpdatesPause&) = delete;
    TUpdatesPause& operator=(const TUpdatesPause&) = delete;

private:
    QWidget* FWidget;
    bool FWasEnabled;
};

} // namespace

TKarbuleArea::TKarbuleArea(QWidget& window, std::int32_t& textSize) {
    pnlBack = CreatePanel(&window, "pnlBack", QRect(1, 24, 590, 356));
    mmKarbule = new QPlainTextEdit(pnlBack);
    mmKarbule->setObjectName(QStringLiteral("mmKarbule"));
    mmKarbule->setGeometry(9, 2, 580, 352);
    mmKarbule->setFrameShape(QFrame::NoFrame);
    mmKarbule->setReadOnly(true);
    mmKarbule->setFont(TextAreaFont());
    mmKarbule->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mmKarbule->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mmKarbule->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmKarbule->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Read-only text still shows a caret and takes keyboard selection. Being
    // read-only, it claims none of the window's keys (no ShortcutOverride),
    // so the window's items see Space, Backspace and Ctrl+A first.
    mmKarbule->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPlainTextEdit* text = mmKarbule;
    QObject::connect(text, &QPlainTextEdit::textChanged, text, [text] { ShowFromTop(text); });
    FTextZoom = new TTextZoom(mmKarbule, textSize);
    window.setFocusProxy(mmKarbule);

    pnlStatus = CreatePanel(&window, "pnlStatus", QRect(1, 381, 590, 22));
    lblStatus = new QLabel(pnlStatus);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->move(5, 5);
    // Empty until a command reports, also when the first pick fails.
    SetStatus(QString());
    Describe();
}

void TKarbuleArea::Describe() {
    SetAccessible(
        mmKarbule, QCoreApplication::translate("TfMain", "Karbule"),
        QCoreApplication::translate("TfMain", "The karbule shown, or the favorites; read-only"));
    SetAccessible(pnlStatus, QCoreApplication::translate("TfMain", "Status bar"),
                  QCoreApplication::translate("TfMain", "The outcome of the last command"));
    // The status label is named by its text, as labels are.
    lblStatus->setAccessibleDescription(
        QCoreApplication::translate("TfMain", "The outcome of the last command"));
}

void TKarbuleArea::ShowNew(const karbules::TStringList& lines, const std::string& karbuleFile) {
    const TUpdatesPause pause(mmKarbule);
    ShowLines(lines);
    // The file the user added, not our link to it, as karbules-cli next -c says.
    const std::string source =
        karbules::CollectionSource(karbuleFile, karbules::CollectionsFolder());
    SetStatus(QCoreApplication::translate("TKarbuleArea", "Showing a karbule from %1")
                  .arg(PathText(source)));
}

void TKarbuleArea::ShowLines(const karbules::TStringList& lines) {
    const TShownLines shown = DecodeLines(lines);
    FShownEncodings = shown.Encodings;
    SetTextAreaLines(*mmKarbule, shown.Lines);
}

TShownLines TKarbuleArea::ShownLines() const {
    TShownLines shown{DisplayedLines(*mmKarbule), {}};
    for (int block : DisplayedLineBlocks(*mmKarbule))
        shown.Encodings.append(FShownEncodings.value(block, TTextEncoding::Utf8));
    return shown;
}

karbules::TStringList TKarbuleArea::LaidOutLines() const {
    return EncodeLines(ShownLines());
}

std::string TKarbuleArea::ShownBytes() const {
    const QStringList blocks = WholeText(*mmKarbule).split(QLatin1Char('\n'));
    std::string bytes;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (i > 0) bytes += "\r\n";
        bytes += EncodeText(blocks.at(i), FShownEncodings.value(i, TTextEncoding::Utf8));
    }
    return bytes;
}

void TKarbuleArea::SetStatus(const QString& text) {
    lblStatus->setText(text);
    lblStatus->adjustSize();
}

void TKarbuleArea::PaintNow() {
    mmKarbule->viewport()->repaint();
    lblStatus->repaint();
}

int TKarbuleArea::TextSize() const {
    return FTextZoom->Size();
}

void TKarbuleArea::SetTextSize(int size) {
    FTextZoom->SetSize(size);
}

void TKarbuleArea::SetColors(const QColor& text, const QColor& background,
                             const QColor& statusBackground) {
    SetRoleColor(mmKarbule, QPalette::Text, text);
    SetRoleColor(lblStatus, QPalette::WindowText, text);
    SetRoleColor(mmKarbule, QPalette::Base, background);
    SetRoleColor(pnlBack, QPalette::Window, background);
    SetRoleColor(pnlStatus, QPalette::Window, statusBackground);
    // The selection stays visible while the text area has no focus.
    QPalette palette = mmKarbule->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    mmKarbule->setPalette(palette);
}

void TKarbuleArea::SetFontName(const QString& family) {
    const QFont standard = TextAreaFont();
    QFont font = mmKarbule->font();
    font.setFamily(family.isEmpty() ? standard.family() : family);
    font.setStyleHint(family.isEmpty() ? standard.styleHint() : QFont::AnyStyle);
    mmKarbule->setFont(font);
}
