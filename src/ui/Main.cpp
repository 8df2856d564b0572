// The main window's start and end, and the text area with the status line.
#include "Main.h"

#include "Emblem.h"
#include "ErrorReport.h"
#include "FormLayout.h"
#include "PlatformWording.h"
#include "SettingsLocation.h"
#include "TextAreaLines.h"
#include "TextZoom.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

using namespace karbules;

namespace {

constexpr int ClientWidth = 592;
constexpr int ClientHeight = 404;

const QString AppTitle = QStringLiteral("Karbules");

QFont DialogFont() {
    // The desktop's sans serif at 8 points stands in for "MS Sans Serif".
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}

} // namespace

TfMain::TfMain(TDesktop& desktop, TRandom& random, QString iniFileName, QWidget* parent)
    : QWidget(parent, Qt::Window), FDesktop(desktop), FRandom(random),
      FIniFileName(std::move(iniFileName)),
      FExecutablePath(QCoreApplication::applicationFilePath()) {
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(AppTitle);
    setFont(DialogFont());
    setWindowIcon(KarbulesIcon());
    setAutoFillBackground(true);
    // The stored form is topmost and decorated until the settings say otherwise.
    setWindowFlags(WantedWindowFlags(true, false));
    setFixedSize(ClientWidth, ClientHeight);
    CreateControls();
    CentreOnScreen(*this, nullptr);
    // Placed by its client area, not its frame: the window manager then keeps
    // the client area where it is when a style switch adds or drops the frame.
    setGeometry(geometry());
    FormCreate();
}

TfMain::~TfMain() = default;

void TfMain::RunCommand(const std::function<void()>& command) {
    RunGuarded(this, FDesktop, command);
}

// ---------------------------------------------------------------- start and end

void TfMain::FormCreate() {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TfMain::AppStateChanged);
    mnCopy->setText(QStringLiteral("&Copy\tCtrl+C"));
    FSettings = TSettings();
    RunGuarded(this, FDesktop, [this] { LoadSettings(); });
    OfferStayOnTop();
    SetTerminalStyle(mnTerminalStyle->isChecked());
    ApplyColors();
    // The random source comes seeded from the clock by the entry routine.
    RunGuarded(this, FDesktop, [this] { ShowRandomKarbule(); });
}

void TfMain::LoadSettings() {
    TStoredOptions options;
    options.Favorites = DefaultFavoritesFile(PathBytes(FExecutablePath), PathBytes(FIniFileName));
    options.AlwaysOnTop = mnAlwaysOnTop->isChecked();
    options.TerminalStyle = mnTerminalStyle->isChecked();
    options.Settings = FSettings;
    options.TextSize = FTextZoom->Size();

    FSettingsStamp = StampOf(PathBytes(FIniFileName));
    const TIniFile ini(PathBytes(FIniFileName));
    LoadOptions(ini, options);
    std::string warning;
    TFileList list = LoadFileList(ini, &warning);

    FFavoritesFile = PathText(options.Favorites);
    mnAlwaysOnTop->setChecked(options.AlwaysOnTop);
    mnTerminalStyle->setChecked(options.TerminalStyle);
    FSettings = options.Settings;
    FTextZoom->SetSize(options.TextSize);
    FFileList = std::move(list);
    if (!warning.empty())
        FDesktop.MessageBox(this, AppTitle, PathText(warning), TMsgIcon::Information,
                            TMsgButtons::Ok);
}

// Where the desktop keeps no window on top, the item says so instead of
// showing a check mark that nothing honours; the stored choice is kept for
// the next session on a desktop that can.
void TfMain::OfferStayOnTop() {
    if (FDesktop.CanStayOnTop()) return;
    FStoredAlwaysOnTop = mnAlwaysOnTop->isChecked();
    mnAlwaysOnTop->setChecked(false);
    mnAlwaysOnTop->setEnabled(false);
    mnAlwaysOnTop->setToolTip(
        QStringLiteral("This desktop (Wayland) does not let a program keep its window above "
                       "the others. The setting is kept for desktops that do."));
    PopupOptions->setToolTipsVisible(true);
}

void TfMain::setVisible(bool visible) {
    if (visible && !FShownOnce) {
        FShownOnce = true;
        FormShow();
    }
    QWidget::setVisible(visible);
}

void TfMain::FormShow() {
    // Applied before the window first maps, so it appears in its layer at once.
    SetStayOnTop(mnAlwaysOnTop->isChecked());
}

TStoredOptions TfMain::CurrentOptions() const {
    TStoredOptions options;
    options.Favorites = PathBytes(FFavoritesFile);
    options.AlwaysOnTop =
        mnAlwaysOnTop->isEnabled() ? mnAlwaysOnTop->isChecked() : FStoredAlwaysOnTop;
    options.TerminalStyle = mnTerminalStyle->isChecked();
    options.Settings = FSettings;
    options.TextSize = FTextZoom->Size();
    return options;
}

void TfMain::FormDestroy() {
    RunGuarded(this, FDesktop, [this] { StorePendingProgress(); });
    const bool saved = RunGuarded(this, FDesktop, [this] {
        TIniFile ini(PathBytes(FIniFileName));
        SaveOptions(ini, CurrentOptions());
    });
    // A failed settings write skips the autostart entry as well.
    if (!saved) return;
    try {
        if (FSettings.StartWithWindows)
            FDesktop.WriteAutostart(FExecutablePath, FSettings.NotifyAtLogin);
        else
            FDesktop.RemoveAutostart();
        return;
    } catch (...) {
        // Any failure of the entry gets the one box below.
    }
    RunGuarded(this, FDesktop, [this] {
        FDesktop.MessageBox(this, QStringLiteral("Error"), wording::AutostartErrorText(),
                            TMsgIcon::Error, TMsgButtons::Ok);
    });
}

// ---------------------------------------------------------------- text area and status

void TfMain::ShowLines(const TShownLines& lines) {
    FShownEncodings = lines.Encodings;
    SetTextAreaLines(*mmKarbule, lines.Lines);
}

// The displayed lines, each with the encoding of the hard line it is part of.
TShownLines TfMain::ShownLines() const {
    TShownLines shown{DisplayedLines(*mmKarbule), {}};
    for (int block : DisplayedLineBlocks(*mmKarbule))
        shown.Encodings.append(FShownEncodings.value(block, TTextEncoding::Utf8));
    return shown;
}

// The whole text as bytes, each hard line in its own encoding, CR LF between.
std::string TfMain::ShownBytes() const {
    const QStringList blocks = WholeText(*mmKarbule).split(QLatin1Char('\n'));
    std::string bytes;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (i > 0) bytes += "\r\n";
        bytes += EncodeText(blocks.at(i), FShownEncodings.value(i, TTextEncoding::Utf8));
    }
    return bytes;
}

void TfMain::SetStatus(const QString& text) {
    lblStatus->setText(text);
    lblStatus->adjustSize();
}

void TfMain::mmKarbuleChange() {
    QTextCursor cursor = mmKarbule->textCursor();
    cursor.setPosition(0);
    mmKarbule->setTextCursor(cursor);
    // The caret at the start is not enough: show the first line as well.
    mmKarbule->verticalScrollBar()->setValue(0);
}
