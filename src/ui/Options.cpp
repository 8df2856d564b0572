#include "ui/Options.h"

#include "controls/NumberEdit.h"
#include "platform/ErrorReport.h"
#include "text/UsualFunctions.h"
#include "ui/ColorConvert.h"
#include "ui/ColorPanel.h"
#include "ui/FixedDialog.h"
#include "ui/FormLayout.h"
#include "ui/PlatformWording.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

using karbules::CustomColorCount;
using karbules::TDesktop;
using karbules::TSettings;
using karbules::TSystemColor;

namespace {

constexpr int ClientWidth = 332;
constexpr int ClientHeight = 388;
constexpr int StayOnTopNoteHeight = 40;

// The colour dialog's custom slots are named A to P: A..H form the upper
// row and I..P the lower, and Qt numbers its slots down each column.
constexpr int CustomSlot(char letter) {
    return letter <= 'H' ? (letter - 'A') * 2 : (letter - 'I') * 2 + 1;
}

struct TColorPreset {
    char Slot;
    TSystemColor Color;
};

constexpr TColorPreset ColorPresets[] = {
    {'A', TSystemColor::ActiveCaption}, {'B', TSystemColor::BtnFace},
    {'C', TSystemColor::Window},        {'D', TSystemColor::Highlight},
    {'I', TSystemColor::CaptionText},   {'J', TSystemColor::BtnText},
    {'K', TSystemColor::WindowText},
};

// What the colour dialog shows in a slot that holds no colour.
const QColor BlankCustomColor(Qt::white);

QColor PanelColor(const QFrame* panel) {
    return panel->palette().color(QPalette::Window);
}

void SetPanelColor(QFrame* panel, const QColor& color) {
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, color);
    panel->setPalette(palette);
}

QCheckBox* CreateCheckBox(QWidget* parent, const char* name, const QString& caption,
                          const QRect& geometry) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    return box;
}

QPushButton* CreateButton(QWidget* parent, const char* name, const QString& caption,
                          const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

TfOptions::TfOptions(QWidget* owner, TDesktop& desktop)
    : QDialog(owner, FixedDialogFlags()), FDesktop(desktop) {
    setObjectName(QStringLiteral("fOptions"));
    setWindowTitle(tr("Options"));
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    setFixedSize(ClientWidth, ClientHeight);
    CreateControls();
    DescribeStayOnTop();
    DescribeTray();
    DescribeColorPanels();
    FitFormFont(*this);
    GrowToCaptions(*this);
    CentreOnScreen(*this, owner);
    FormCreate();
}

void TfOptions::CreateControls() {
    // The bevel comes first so that it lies beneath the controls it frames.
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(5, 5, 322, 201);

    cbKarbulesPondered = CreateCheckBox(
        this, "cbKarbulesPondered", tr("&Karbules appearing probability according to files size"),
        QRect(15, 15, 271, 17));
    cbStartWithWindows = CreateCheckBox(this, "cbStartWithWindows", wording::StartAtLoginCaption(),
                                        QRect(15, 40, 271, 17));

    lblDelay = CreateLabel("lblDelay", wording::DelayCaption(), QRect(15, 65, 248, 13));
    edDelay = new TNumberEdit(this);
    edDelay->setObjectName(QStringLiteral("edDelay"));
    edDelay->setGeometry(270, 60, 46, 21);
    lblDelay->setBuddy(edDelay);

    cbNotifyAtLogin = CreateCheckBox(this, "cbNotifyAtLogin",
                                     tr("Show a &notification at login instead of the window"),
                                     QRect(15, 90, 301, 17));

    lblBgColor = CreateLabel("lblBgColor", tr("Background color:"), QRect(15, 120, 87, 13));
    pnlBgColor = CreateColorPanel("pnlBgColor", QRect(130, 115, 41, 21));
    lblFontColor = CreateLabel("lblFontColor", tr("Font color:"), QRect(195, 120, 50, 13));
    pnlFontColor = CreateColorPanel("pnlFontColor", QRect(275, 115, 41, 21));
    lblBarBgColor =
        CreateLabel("lblBarBgColor", tr("Bar background color:"), QRect(15, 150, 105, 13));
    pnlBarBgColor = CreateColorPanel("pnlBarBgColor", QRect(130, 145, 41, 21));
    lblBarFontColor =
        CreateLabel("lblBarFontColor", tr("Bar font color:"), QRect(195, 150, 66, 13));
    pnlBarFontColor = CreateColorPanel("pnlBarFontColor", QRect(275, 145, 41, 21));
    lblInactiveColor =
        CreateLabel("lblInactiveColor", tr("Bar inactive color:"), QRect(15, 180, 85, 13));
    pnlBarInactiveColor = CreateColorPanel("pnlBarInactiveColor", QRect(130, 175, 41, 21));

    CreateDesktopControls();

    btnOK = CreateButton(this, "btnOK", tr("&OK"), QRect(79, 355, 75, 25));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    btnCancel = CreateButton(this, "btnCancel", tr("&Cancel"), QRect(179, 355, 75, 25));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(cbKarbulesPondered, cbStartWithWindows);
    setTabOrder(cbStartWithWindows, edDelay);
    setTabOrder(edDelay, cbNotifyAtLogin);
    // The colour panels row by row, so that a keyboard reaches them too.
    QWidget* previous = cbNotifyAtLogin;
    for (QWidget* panel :
         {pnlBgColor, pnlFontColor, pnlBarBgColor, pnlBarFontColor, pnlBarInactiveColor}) {
        setTabOrder(previous, panel);
        previous = panel;
    }
    for (QWidget* next :
         {static_cast<QWidget*>(edShowEvery), static_cast<QWidget*>(btnFontName),
          static_cast<QWidget*>(cbFollowColorScheme), static_cast<QWidget*>(cbTrayIcon),
          static_cast<QWidget*>(cbKeepRunningInTray)}) {
        setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, btnOK);
    setTabOrder(btnOK, btnCancel);
    cbKarbulesPondered->setFocus();
}

// What the program does beside its window: karbules that come by
// themselves, the text's font, the desktop's light or dark, the tray.
void TfOptions::CreateDesktopControls() {
    Bevel2 = new QFrame(this);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setFrameShape(QFrame::Box);
    Bevel2->setFrameShadow(QFrame::Sunken);
    Bevel2->setGeometry(5, 211, 322, 137);

    lblShowEvery =
        CreateLabel("lblShowEvery", tr("Show another karbule &every (minutes, 0 never):"),
                    QRect(15, 221, 248, 13));
    edShowEvery = new TNumberEdit(this);
    edShowEvery->setObjectName(QStringLiteral("edShowEvery"));
    edShowEvery->setGeometry(270, 216, 46, 21);
    lblShowEvery->setBuddy(edShowEvery);

    lblFontName = CreateLabel("lblFontName", tr("Karbule &font:"), QRect(15, 249, 87, 13));
    btnFontName = CreateButton(this, "btnFontName", QString(), QRect(130, 244, 186, 23));
    lblFontName->setBuddy(btnFontName);
    connect(btnFontName, &QPushButton::clicked, this, [this] { btnFontNameClick(); });

    cbFollowColorScheme = CreateCheckBox(this, "cbFollowColorScheme",
                                         tr("Follow the desktop's &light or dark (classic look)"),
                                         QRect(15, 276, 301, 17));
    cbTrayIcon = CreateCheckBox(this, "cbTrayIcon", tr("Show an icon in the t&ray"),
                                QRect(15, 301, 301, 17));
    cbKeepRunningInTray = CreateCheckBox(this, "cbKeepRunningInTray",
                                         tr("Kee&p running in the tray when the window closes"),
                                         QRect(15, 326, 301, 17));
    // Keeping running in the tray needs the icon to come back through.
    connect(cbTrayIcon, &QCheckBox::toggled, cbKeepRunningInTray, [this](bool on) {
        cbKeepRunningInTray->setEnabled(on && FDesktop.Tray().Available());
    });
}

QString TrayUnavailableText() {
    return TfOptions::tr("This desktop has no tray for an icon. The settings are kept for "
                         "desktops that have one.");
}

// Where no tray exists, the two tray options are disabled and a line says
// why, as for "Always on top".
void TfOptions::DescribeTray() {
    if (FDesktop.Tray().Available()) return;
    for (QCheckBox* box : {cbTrayIcon, cbKeepRunningInTray}) {
        box->setEnabled(false);
        box->setToolTip(TrayUnavailableText());
    }
    auto* label = new QLabel(tr("Tray: %1").arg(TrayUnavailableText()), this);
    label->setObjectName(QStringLiteral("lblTray"));
    AddNote(label);
}

// A note below the buttons, which the keyboard reaches and a screen reader
// reads; the dialog grows by it.
void TfOptions::AddNote(QLabel* label) {
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    label->setFocusPolicy(Qt::TabFocus);
    const int top = height();
    label->setGeometry(10, top, ClientWidth - 20, StayOnTopNoteHeight);
    setTabOrder(FLastInTabOrder ? FLastInTabOrder : btnCancel, label);
    FLastInTabOrder = label;
    setFixedSize(ClientWidth, top + StayOnTopNoteHeight + 6);
}

void TfOptions::ShowFontName() {
    btnFontName->setText(FFontName.isEmpty() ? tr("Default") : FFontName);
}

void TfOptions::btnFontNameClick() {
    karbules::RunGuarded(this, FDesktop, [&] {
        QFont initial = font();
        initial.setFamily(FFontName.isEmpty() ? QStringLiteral("Courier New") : FFontName);
        const auto chosen = FDesktop.ChooseFont(this, initial);
        if (!chosen) return;
        FFontName = chosen->family();
        ShowFontName();
    });
}

QString StayOnTopUnavailableText() {
    return TfOptions::tr("This desktop (Wayland) does not let a program keep its window above "
                         "the others. The setting is kept for desktops that do.");
}

// Where "Always on top" cannot work, its menu item is disabled, and a menu
// shows a disabled item's reason only as a tooltip, to the mouse. The
// dialog says it in a line the keyboard reaches and a screen reader reads.
void TfOptions::DescribeStayOnTop() {
    if (FDesktop.CanStayOnTop()) return;
    auto* label = new QLabel(tr("Always on top: %1").arg(StayOnTopUnavailableText()), this);
    label->setObjectName(QStringLiteral("lblStayOnTop"));
    AddNote(label);
}

QLabel* TfOptions::CreateLabel(const char* name, const QString& caption, const QRect& geometry) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

// A raised panel without caption whose background is its colour; a click
// on it, Space or Enter while it has the focus, or a screen reader's press,
// opens the colour dialog.
QFrame* TfOptions::CreateColorPanel(const char* name, const QRect& geometry) {
    auto* panel = new TColorPanel(this);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(geometry);
    panel->installEventFilter(this);
    connect(panel, &TColorPanel::Pressed, this, [this, panel] { pnlColorClick(panel); });
    return panel;
}

// The panels have no caption of their own: a screen reader names them.
void TfOptions::DescribeColorPanels() {
    const struct {
        QFrame* Panel;
        const char* Name;
        const char* Description;
    } panels[] = {
        {pnlBgColor, QT_TR_NOOP("Background color"),
         QT_TR_NOOP("Background of the karbule text in the terminal style")},
        {pnlFontColor, QT_TR_NOOP("Font color"),
         QT_TR_NOOP("Color of the karbule text in the terminal style")},
        {pnlBarBgColor, QT_TR_NOOP("Bar background color"),
         QT_TR_NOOP("Background of the menu bar while active")},
        {pnlBarFontColor, QT_TR_NOOP("Bar font color"),
         QT_TR_NOOP("Color of the menu bar's captions and frame lines")},
        {pnlBarInactiveColor, QT_TR_NOOP("Bar inactive color"),
         QT_TR_NOOP("Background of the menu bar while another program is active")},
    };
    for (const auto& each : panels) {
        each.Panel->setAccessibleName(tr(each.Name));
        each.Panel->setAccessibleDescription(
            tr("%1; press to choose it").arg(tr(each.Description)));
    }
}

// The custom colours are the application's, shared by every colour dialog:
// each Options dialog starts them afresh from the desktop's colours, and
// they stay as the user leaves them while this dialog is open.
void TfOptions::FormCreate() {
    for (int slot = 0; slot < CustomColorCount; ++slot)
        FDesktop.SetCustomColor(slot, BlankCustomColor);
    for (const auto& preset : ColorPresets)
        FDesktop.SetCustomColor(CustomSlot(preset.Slot), FDesktop.SystemColor(preset.Color));
}

void TfOptions::LoadSettings(const TSettings& settings) {
    cbKarbulesPondered->setChecked(settings.Pondered);
    cbStartWithWindows->setChecked(settings.StartWithWindows);
    edDelay->setText(QString::number(settings.StartupDelay));
    cbNotifyAtLogin->setChecked(settings.NotifyAtLogin);
    SetPanelColor(pnlBgColor, ToQColor(settings.WindowBgColor));
    SetPanelColor(pnlFontColor, ToQColor(settings.WindowFontColor));
    SetPanelColor(pnlBarBgColor, ToQColor(settings.BarBgColor));
    SetPanelColor(pnlBarFontColor, ToQColor(settings.BarFontColor));
    SetPanelColor(pnlBarInactiveColor, ToQColor(settings.BarInactiveColor));
    edShowEvery->setText(QString::number(settings.ShowAnotherEvery));
    FFontName = QString::fromStdString(settings.FontName);
    ShowFontName();
    cbFollowColorScheme->setChecked(settings.FollowColorScheme);
    cbTrayIcon->setChecked(settings.TrayIcon);
    cbKeepRunningInTray->setChecked(settings.KeepRunningInTray);
    cbKeepRunningInTray->setEnabled(settings.TrayIcon && FDesktop.Tray().Available());
}

void TfOptions::StoreSettings(TSettings& settings) const {
    settings.Pondered = cbKarbulesPondered->isChecked();
    settings.StartWithWindows = cbStartWithWindows->isChecked();
    settings.StartupDelay =
        karbules::ParseInt32(edDelay->text().toStdString()).value_or(settings.StartupDelay);
    settings.NotifyAtLogin = cbNotifyAtLogin->isChecked();
    settings.WindowBgColor = FromQColor(PanelColor(pnlBgColor));
    settings.WindowFontColor = FromQColor(PanelColor(pnlFontColor));
    settings.BarBgColor = FromQColor(PanelColor(pnlBarBgColor));
    settings.BarFontColor = FromQColor(PanelColor(pnlBarFontColor));
    settings.BarInactiveColor = FromQColor(PanelColor(pnlBarInactiveColor));
    if (const auto every = karbules::ParseInt32(edShowEvery->text().toStdString()))
        settings.ShowAnotherEvery = karbules::ClampShowAnotherEvery(*every);
    settings.FontName = FFontName.toStdString();
    settings.FollowColorScheme = cbFollowColorScheme->isChecked();
    settings.TrayIcon = cbTrayIcon->isChecked();
    settings.KeepRunningInTray = cbKeepRunningInTray->isChecked();
}

// A panel is clicked when the left button goes down and up again on it.
// The filter watches the five colour panels only.
bool TfOptions::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return QDialog::eventFilter(watched, event);
    auto* panel = static_cast<QFrame*>(watched);
    if (type == QEvent::MouseButtonPress) {
        FPressedPanel = panel;
        return true;
    }
    const bool clicked =
        FPressedPanel == panel && panel->rect().contains(mouse->position().toPoint());
    FPressedPanel = nullptr;
    if (clicked) static_cast<TColorPanel*>(panel)->Press();
    return true;
}

void TfOptions::pnlColorClick(QFrame* panel) {
    karbules::RunGuarded(this, FDesktop, [&] {
        const auto chosen = FDesktop.ChooseColor(this, PanelColor(panel));
        if (chosen) SetPanelColor(panel, *chosen);
    });
}

bool EditOptions(QWidget* owner, TDesktop& desktop, TSettings& settings) {
    return EditOptions(owner, desktop, settings,
                       [&desktop](TfOptions& dialog) { return desktop.RunDialog(dialog); });
}

bool EditOptions(QWidget* owner, TDesktop& desktop, TSettings& settings,
                 const TOptionsRunner& run) {
    // Held by a guarded pointer: should the owner go while the dialog runs,
    // it takes the dialog with it.
    QPointer<TfOptions> dialog = new TfOptions(owner, desktop);
    struct TFree {
        QPointer<TfOptions>& Dialog;
        ~TFree() { delete Dialog.data(); }
    } freeDialog{dialog};
    dialog->LoadSettings(settings);
    const int result = run(*dialog);
    if (!dialog || result != QDialog::Accepted) return false;
    dialog->StoreSettings(settings);
    return true;
}
