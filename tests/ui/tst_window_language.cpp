// The windows in the user's language: every text they show goes through the
// translator, the shipped translations are complete, the translator follows
// the locale, and a karbule line that is not UTF-8 reads as Windows-1252.
#include "pick/Picking.h"
#include "text/Translate.h"
#include "tst_main_fixture.h"
#include "ui/About.h"
#include "ui/ByteText.h"
#include "ui/FormLayout.h"
#include "ui/ShowText.h"
#include "ui/StatusTexts.h"
#include "ui/WindowLanguage.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTranslator>
#include <QTreeWidget>
#include <functional>

namespace {

// Marks every text it is asked for, so a text that bypasses the translator
// shows up unmarked.
class TPseudoTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        Q_UNUSED(context);
        Q_UNUSED(disambiguation);
        if (!source || !*source) return QString();
        QString text = QString::fromUtf8(source);
        if (n >= 0) text.replace(QStringLiteral("%n"), QString::number(n));
        return QLatin1Char('[') + text + QLatin1Char(']');
    }
    bool isEmpty() const override { return false; }
};

// Smaller than this, a caption is no longer readable.
constexpr qreal ReadablePointSize = 7;

bool Marked(const QString& text) {
    return text.isEmpty() || (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')));
}

// Every visible text of the widget and its children, named after the
// widget it belongs to, that the pseudo language did not mark.
QStringList UnmarkedTexts(QWidget& root) {
    QStringList unmarked;
    auto check = [&unmarked](const QObject& owner, const char* what, const QString& text) {
        if (!Marked(text))
            unmarked
                << QStringLiteral("%1.%2: %3").arg(owner.objectName(), QLatin1String(what), text);
    };
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
        // The karbule itself and the numbers typed in are the user's, not ours.
        if (qobject_cast<QPlainTextEdit*>(widget) || widget->inherits("QLineEdit")) continue;
        if (widget->isWindow()) check(*widget, "windowTitle", widget->windowTitle());
        check(*widget, "toolTip", widget->toolTip());
        check(*widget, "accessibleName", widget->accessibleName());
        check(*widget, "accessibleDescription", widget->accessibleDescription());
        // The program's name, and the status line, which tells the core's
        // outcome (its own message catalogue) or a path.
        const bool foreignText = widget->objectName() == QStringLiteral("lblName") ||
                                 widget->objectName() == QStringLiteral("lblStatus");
        if (auto* label = qobject_cast<QLabel*>(widget); label && !foreignText)
            check(*label, "text", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            if (!button->inherits("TTitleButton")) check(*button, "text", button->text());
        for (QAction* action : widget->actions())
            if (!action->isSeparator()) check(*action, "text", action->text());
    }
    return unmarked;
}

// The .ts files as lupdate would write them from today's sources.
QString UpdatedTsFile(const QString& language, const QString& folder) {
    const QString copy = folder + QStringLiteral("/karbules_%1.ts").arg(language);
    QFile::copy(QStringLiteral(KARBULES_SOURCE_DIR "/translations/karbules_%1.ts").arg(language),
                copy);
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QProcess lupdate;
    lupdate.start(QStringLiteral(KARBULES_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral(KARBULES_SOURCE_DIR "/src/ui"),
                   QStringLiteral(KARBULES_SOURCE_DIR "/src/platform"),
                   QStringLiteral(KARBULES_SOURCE_DIR "/src/controls"),
                   QStringLiteral(KARBULES_SOURCE_DIR "/src/app"), QStringLiteral("-ts"), copy});
    if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0)
        qWarning("lupdate: %s", lupdate.readAllStandardError().constData());
    return copy;
}

// The main window, its menus and every window it opens: those run through
// the desktop are visited while they run, the modeless ones once shown, and
// those the window runs itself (About, the read-me viewer) made directly.
void VisitEveryWindow(TMainFixture& fixture, const std::function<void(QWidget&)>& visit) {
    auto window = fixture.Open();
    visit(*window);
    for (QMenu* menu : window->findChildren<QMenu*>())
        visit(*menu);
    for (const char* item : {"mnOptions", "mnCollections"}) {
        fixture.Desktop.DialogAnswers.push_back([&visit](QDialog& dialog) {
            visit(dialog);
            return int(QDialog::Rejected);
        });
        window->findChild<QAction*>(QLatin1String(item))->trigger();
    }
    for (const char* item : {"mnFind", "mnSearchCollections"})
        window->findChild<QAction*>(QLatin1String(item))->trigger();
    for (QDialog* dialog : window->findChildren<QDialog*>())
        if (dialog->isVisible()) visit(*dialog);
    TfAbout about(window.get(), fixture.Desktop);
    visit(about);
    TfShowText viewer(window.get());
    visit(viewer);
}

// The captions that do not show their whole text: wider than their box,
// taller than it when wrapped, or standing past the edge of their window.
QStringList CutCaptions(QWidget& root) {
    QStringList cut;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
        // Hidden on purpose, not merely inside a window not shown yet.
        if (widget->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
            widget->testAttribute(Qt::WA_WState_Hidden))
            continue;
        const QString name = widget->objectName();
        const auto* label = qobject_cast<QLabel*>(widget);
        if (label && label->wordWrap() && !label->text().isEmpty() &&
            label->heightForWidth(label->width()) > label->height())
            cut << QStringLiteral("%1 (wrapped): %2").arg(name, label->text());
        const int needed = CaptionWidth(*widget);
        if (needed == 0) continue;
        if (needed > widget->width())
            cut << QStringLiteral("%1: %2 needs %3 px, has %4")
                       .arg(name, widget->property("text").toString())
                       .arg(needed)
                       .arg(widget->width());
        const QWidget* parent = widget->parentWidget();
        if (!widget->isWindow() && parent && !parent->rect().contains(widget->geometry()))
            cut << QStringLiteral("%1: past the edge of %2").arg(name, parent->objectName());
    }
    // A menu sizes itself to its items; what matters is that it does.
    if (auto* menu = qobject_cast<QMenu*>(&root)) {
        menu->ensurePolished();
        menu->adjustSize();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            const int needed = menu->fontMetrics().horizontalAdvance(ShownCaption(action->text()));
            if (needed > menu->actionGeometry(action).width())
                cut << QStringLiteral("%1: %2").arg(menu->objectName(), action->text());
        }
    }
    return cut;
}

} // namespace

class TWindowLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void everyWindowTextIsTranslated();
    void theStatusOfAShownKarbuleIsTranslated();
    void captionsFit_data();
    void captionsFit();
    void settingsFileIsTheSameInEveryLanguage();
    void shippedTranslationsAreComplete_data();
    void shippedTranslationsAreComplete();
    void languageFollowsTheLocale_data();
    void languageFollowsTheLocale();
    void commandReportsComeFromTheWindowsCatalogue_data();
    void commandReportsComeFromTheWindowsCatalogue();
    void lineThatIsNotUtf8ReadsAsWindows1252();
    void collectionsShowNumbersInTheUsersForm_data();
    void collectionsShowNumbersInTheUsersForm();
    void aboutCaptionsClearTheirLinks_data();
    void aboutCaptionsClearTheirLinks();
};

void TWindowLanguageTest::everyWindowTextIsTranslated() {
    TPseudoTranslator pseudo;
    QCoreApplication::installTranslator(&pseudo);
    TMainFixture fixture;
    QStringList unmarked;
    QStringList visited;
    VisitEveryWindow(fixture, [&](QWidget& window) {
        visited << window.objectName();
        unmarked << UnmarkedTexts(window);
    });
    // A message box the window builds its caption and text for.
    auto window = fixture.Open();
    window->findChild<QAction*>(QStringLiteral("mnResetKarbules"))->trigger();
    // The caption of "no karbule files" is the core's, from its own catalogue.
    const QString coreCaption =
        QString::fromUtf8(karbules::TranslateCore(karbules::NoKarbuleFilesCaption));
    for (const auto& call : fixture.Desktop.Calls)
        if (call.Kind == QStringLiteral("MessageBox") && !Marked(call.Caption) &&
            call.Caption != coreCaption)
            unmarked << QStringLiteral("MessageBox caption: %1").arg(call.Caption);
    QCoreApplication::removeTranslator(&pseudo);
    // Every kind of window was reached, not only the main one.
    for (const char* name : {"fOptions", "fAbout", "dlgFind"})
        QVERIFY2(visited.contains(QLatin1String(name)), qPrintable(visited.join(u' ')));
    QVERIFY2(visited.size() >= 9, qPrintable(visited.join(u' ')));
    QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(u'\n')));
}

// The status line after a pick and after Space: the window's words around
// the file's path.
void TWindowLanguageTest::theStatusOfAShownKarbuleIsTranslated() {
    TPseudoTranslator pseudo;
    QCoreApplication::installTranslator(&pseudo);
    TMainFixture fixture;
    fixture.Select({fixture.WriteFile(QStringLiteral("sayings"), "one\n%\ntwo\n%\n")});
    auto window = fixture.Open();
    const QString first = Status(window.get());
    Run(window.get(), "mnShowAnother");
    const QString second = Status(window.get());
    QCoreApplication::removeTranslator(&pseudo);
    QVERIFY2(Marked(first), qPrintable(first));
    QVERIFY2(Marked(second), qPrintable(second));
}

// In each shipped language every caption shows its whole text; run again
// at twice the scale by the build's second test of this function.
void TWindowLanguageTest::captionsFit_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << "en_US";
    QTest::newRow("German") << "de_DE";
    QTest::newRow("French") << "fr_FR";
}

void TWindowLanguageTest::captionsFit() {
    QFETCH(QString, locale);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    QStringList cut;
    QStringList collectionsCut;
    {
        const TWindowLanguage language(QStringLiteral(KARBULES_TRANSLATIONS_DIR));
        TMainFixture fixture;
        VisitEveryWindow(fixture, [&](QWidget& window) {
            // A dialog run by the scripted desktop is never shown: its
            // layout places the controls as showing it would.
            if (window.layout()) window.layout()->activate();
            QStringList& found =
                window.objectName() == QStringLiteral("fCollections") ? collectionsCut : cut;
            found << CutCaptions(window);
            // Fitted by a smaller font only down to a readable size.
            if (window.font().pointSizeF() > 0 && window.font().pointSizeF() < ReadablePointSize)
                found << QStringLiteral("%1: %2 pt")
                             .arg(window.objectName())
                             .arg(window.font().pointSizeF());
        });
    }
    QLocale::setDefault(before);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    QVERIFY2(collectionsCut.isEmpty(), qPrintable(collectionsCut.join(u'\n')));
}

// The settings file holds keys, values and names only: what the window
// writes under German is byte for byte what it writes under English.
void TWindowLanguageTest::settingsFileIsTheSameInEveryLanguage() {
    const auto written = [](const QString& locale) {
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const TWindowLanguage language(QStringLiteral(KARBULES_TRANSLATIONS_DIR));
        TMainFixture fixture;
        fixture.Select({fixture.WriteFile(QStringLiteral("sayings"), "one\n%\ntwo\n%\n")});
        {
            auto window = fixture.Open();
            for (const char* item : {"mnAlwaysOnTop", "mnTerminalStyle", "mnShowAnother"})
                window->findChild<QAction*>(QLatin1String(item))->trigger();
            fixture.Desktop.DialogAnswers.push_back(
                [](QDialog&) { return int(QDialog::Accepted); });
            window->findChild<QAction*>(QStringLiteral("mnOptions"))->trigger();
            window->close();
        }
        QLocale::setDefault(before);
        QByteArray bytes = TMainFixture::ReadFile(fixture.IniFile());
        // The files' own folder differs from run to run, not by language.
        bytes.replace(fixture.Dir.path().toUtf8(), "<dir>");
        return bytes;
    };
    const QByteArray english = written(QStringLiteral("en_US"));
    QVERIFY(english.contains("[General]"));
    QCOMPARE(written(QStringLiteral("de_DE")), english);
    QCOMPARE(written(QStringLiteral("fr_FR")), english);
}

void TWindowLanguageTest::shippedTranslationsAreComplete_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("German") << QStringLiteral("de");
    QTest::newRow("French") << QStringLiteral("fr");
}

// A text added, changed or dropped in the sources shows up after lupdate as
// unfinished, vanished or obsolete.
void TWindowLanguageTest::shippedTranslationsAreComplete() {
    QFETCH(QString, language);
    QTemporaryDir folder;
    const QByteArray ts = TMainFixture::ReadFile(UpdatedTsFile(language, folder.path()));
    QVERIFY(ts.contains("<message"));
    const QRegularExpression open(QStringLiteral(R"re(type="(unfinished|obsolete|vanished)")re"));
    const auto found = open.match(QString::fromUtf8(ts));
    QVERIFY2(!found.hasMatch(),
             qPrintable(QString::fromUtf8(ts.mid(found.capturedStart() - 300, 400))));
}

void TWindowLanguageTest::languageFollowsTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("optionsItem");
    QTest::addColumn<QString>("qtCancel");
    QTest::newRow("German") << "de_DE"
                            << "&Einstellungen..."
                            << "Abbrechen";
    QTest::newRow("Austrian German") << "de_AT"
                                     << "&Einstellungen..."
                                     << "Abbrechen";
    QTest::newRow("French") << "fr_FR" << QString::fromUtf8("&Préférences...") << "Annuler";
    QTest::newRow("English") << "en_GB"
                             << "&Options..."
                             << "Cancel";
    QTest::newRow("C") << "C"
                       << "&Options..."
                       << "Cancel";
}

void TWindowLanguageTest::languageFollowsTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, optionsItem);
    QFETCH(QString, qtCancel);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    {
        const TWindowLanguage language(QStringLiteral(KARBULES_TRANSLATIONS_DIR));
        QCOMPARE(language.Translated(), optionsItem != QStringLiteral("&Options..."));
        QCOMPARE(QCoreApplication::translate("TMainMenus", "&Options..."), optionsItem);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtCancel);
    }
    QLocale::setDefault(before);
    QCOMPARE(QCoreApplication::translate("TMainMenus", "&Options..."),
             QStringLiteral("&Options..."));
}

// What the commands report in the status line and their boxes, in the
// language of the window's other texts.
void TWindowLanguageTest::commandReportsComeFromTheWindowsCatalogue_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("reports");
    QTest::newRow("English")
        << "C"
        << QStringList{"No karbule files",
                       "Go to \"File/Create indexes\" to create indexes for the karbule files",
                       "The file\r/k\rdon't appear to be a karbule file",
                       "Created 1 indexes successfully",
                       "Selected 2 index files",
                       "Added 1 karbule files",
                       "Current karbule appended to /f.txt",
                       "Showing favorites file (/f.txt)",
                       "(Earlier favorites left out: the last 4 MB of a 200 MB file are shown.)"};
    QTest::newRow("German")
        << "de_DE"
        << QStringList{"Keine Karbule-Dateien",
                       QString::fromUtf8("Wählen Sie „Datei/Indizes erstellen“, um "
                                         "Indizes für die Karbule-Dateien zu erstellen"),
                       QString::fromUtf8("Die Datei\r/k\rscheint keine "
                                         "Karbule-Datei zu sein"),
                       "1 Index erfolgreich erstellt",
                       QString::fromUtf8("2 Indexdateien ausgewählt"),
                       QString::fromUtf8("1 Karbule-Datei hinzugefügt"),
                       QString::fromUtf8("Aktuelle Karbule an /f.txt angehängt"),
                       "Favoritendatei wird angezeigt (/f.txt)",
                       QString::fromUtf8("(Ältere Favoriten ausgelassen: Die "
                                         "letzten 4 MB einer Datei von 200 MB "
                                         "werden angezeigt.)")};
    QTest::newRow("French") << "fr_FR"
                            << QStringList{
                                   "Aucun fichier karbule",
                                   QString::fromUtf8("Allez dans «\u00a0Fichier/Créer les "
                                                     "index\u00a0» pour créer les index des "
                                                     "fichiers karbule"),
                                   QString::fromUtf8("Le fichier\r/k\rne semble pas être "
                                                     "un fichier karbule"),
                                   QString::fromUtf8("1 index créé avec succès"),
                                   QString::fromUtf8("2 fichiers d'index sélectionnés"),
                                   QString::fromUtf8("1 fichier karbule ajouté"),
                                   QString::fromUtf8("Karbule actuelle ajoutée à /f.txt"),
                                   "Affichage du fichier des favoris (/f.txt)",
                                   QString::fromUtf8("(Favoris plus anciens omis\u00a0: les "
                                                     "derniers 4 MB d'un fichier de 200 MB "
                                                     "sont affichés.)")};
}

void TWindowLanguageTest::commandReportsComeFromTheWindowsCatalogue() {
    QFETCH(QString, locale);
    QFETCH(QStringList, reports);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    QStringList made;
    {
        const TWindowLanguage language(QStringLiteral(KARBULES_TRANSLATIONS_DIR));
        const QString favorites = QStringLiteral("/f.txt");
        made << NothingSelectedCaption() << NothingSelectedStatus()
             << NotAKarbuleFileText(QStringLiteral("/k")) << CreatedIndexesText(1)
             << SelectedIndexFilesText(2) << AddedCollectionsText(1)
             << AppendedToFavoritesText(favorites) << ShowingFavoritesText(favorites)
             << FavoritesLeftOutText((std::uint64_t(4) << 20) - 10, std::uint64_t(200) << 20);
    }
    QLocale::setDefault(before);
    QCOMPARE(made, reports);
}

// Bytes a Windows program writes: quotation marks, an ellipsis, the euro sign
// and a dash; they go back to the very bytes.
void TWindowLanguageTest::lineThatIsNotUtf8ReadsAsWindows1252() {
    const std::string legacy("\x93\x85\x94\x80\x96");
    const std::string utf8("\xC3\xA4");
    const TShownLines shown = DecodeLines({legacy, utf8});
    QCOMPARE(shown.Lines.at(0), QString::fromUtf8("\u201C\u2026\u201D\u20AC\u2013"));
    QCOMPARE(shown.Lines.at(1), QString::fromUtf8("\u00E4"));
    QCOMPARE(EncodeLines(shown), (karbules::TStringList{legacy, utf8}));
    QCOMPARE(DecodeBytes(legacy), shown.Lines.at(0));
}

void TWindowLanguageTest::collectionsShowNumbersInTheUsersForm_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("chance");
    QTest::addColumn<QString>("thousands");
    QTest::newRow("English") << "en_US"
                             << "75.0%"
                             << "1,500";
    QTest::newRow("German") << "de_DE" << QString::fromUtf8("75,0\u00a0%") << "1.500";
    QTest::newRow("French") << "fr_FR" << QString::fromUtf8("75,0\u00a0%")
                            << QLocale(QLocale::French).toString(1500);
}

// Shares and counts as the user's language writes numbers. The German
// dialog is left as a screenshot in the build folder.
void TWindowLanguageTest::collectionsShowNumbersInTheUsersForm() {
    QFETCH(QString, locale);
    QFETCH(QString, chance);
    QFETCH(QString, thousands);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    QStringList big, small;
    {
        const TWindowLanguage language(QStringLiteral(KARBULES_TRANSLATIONS_DIR));
        TMainFixture fixture;
        QByteArray many;
        for (int i = 0; i < 1500; ++i)
            many += "saying " + QByteArray::number(i) + "\n%\n";
        QByteArray few;
        for (int i = 0; i < 500; ++i)
            few += "word " + QByteArray::number(i) + "\n%\n";
        fixture.Select({fixture.WriteFile(QStringLiteral("many"), many),
                        fixture.WriteFile(QStringLiteral("few"), few)});
        auto window = fixture.Open();
        fixture.Desktop.DialogAnswers.push_back([&](QDialog& dialog) {
            const auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("lvFiles"));
            for (int column = 0; column < list->columnCount(); ++column) {
                big << list->topLevelItem(0)->text(column);
                small << list->topLevelItem(1)->text(column);
            }
            if (locale == QStringLiteral("de_DE")) {
                dialog.show();
                if (QTest::qWaitForWindowExposed(&dialog)) {
                    QDir().mkpath(QStringLiteral(KARBULES_SHOT_DIR));
                    dialog.grab().save(QStringLiteral(KARBULES_SHOT_DIR "/collections-de.png"));
                }
            }
            return int(QDialog::Rejected);
        });
        window->findChild<QAction*>(QStringLiteral("mnCollections"))->trigger();
    }
    QLocale::setDefault(before);
    QCOMPARE(big.value(1), thousands);
    QCOMPARE(big.value(2), chance);
    QCOMPARE(small.value(2), QString(chance).replace(QStringLiteral("75"), QStringLiteral("25")));
}

void TWindowLanguageTest::aboutCaptionsClearTheirLinks_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << "en_US";
    QTest::newRow("German") << "de_DE";
    QTest::newRow("French") << "fr_FR";
}

// "Courriel :" is longer than "E-mail:": it must not run into its field.
void TWindowLanguageTest::aboutCaptionsClearTheirLinks() {
    QFETCH(QString, locale);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    QStringList overlaps;
    {
        const TWindowLanguage language(QStringLiteral(KARBULES_TRANSLATIONS_DIR));
        karbules::TScriptedDesktop desktop;
        TfAbout about(nullptr, desktop);
        for (const auto& [caption, field] :
             {std::pair{"lblEmail", "edEmail"}, {"lblWWW", "edWWW"}}) {
            const auto* label = about.findChild<QLabel*>(QLatin1String(caption));
            const auto* link = about.findChild<QWidget*>(QLatin1String(field));
            if (label->geometry().right() >= link->x())
                overlaps << QStringLiteral("%1 (%2) ends at %3, its field starts at %4")
                                .arg(caption, label->text())
                                .arg(label->geometry().right())
                                .arg(link->x());
            if (label->x() < about.findChild<QWidget*>(QStringLiteral("Bevel"))->x())
                overlaps << QStringLiteral("%1 stands outside the frame").arg(caption);
        }
    }
    QLocale::setDefault(before);
    QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(u'\n')));
}

QTEST_MAIN(TWindowLanguageTest)
#include "tst_window_language.moc"
