// The Collections dialog: its rows against what karbules-cli list prints,
// its changes against what karbules-cli add/remove/reset write, the reset of
// chosen files, the keyboard, and a change another copy's lock refuses.

#include "store/SettingsLock.h"
#include "tst_main_fixture.h"
#include "ui/CollectionsDialog.h"

#include <QAccessible>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using karbules::TMsgAnswer;
using karbules::TMsgButtons;
using karbules::TMsgIcon;

namespace {

struct TRow {
    QString File, Karbules, Chance, Round, Place, State;
    bool operator==(const TRow&) const = default;
};

QTreeWidget* FileList(QDialog& dialog) {
    return Child<QTreeWidget>(&dialog, "lvFiles");
}

QList<TRow> RowsOf(QDialog& dialog) {
    QList<TRow> rows;
    QTreeWidget* list = FileList(dialog);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows.append({item->text(0), item->text(1), item->text(2), item->text(3), item->text(4),
                     item->text(5)});
    }
    return rows;
}

QString RunCli(const QString& ini, const QStringList& arguments) {
    QProcess cli;
    cli.start(QStringLiteral(KARBULES_CLI), QStringList{"--settings", ini} + arguments);
    if (!cli.waitForFinished(30000)) qWarning("karbules-cli did not finish");
    return QString::fromUtf8(cli.readAllStandardOutput());
}

// The rows of `karbules-cli list`, in the dialog's terms: rounds counted
// from 1 and the place of the karbule due next, the file's first being 1.
QList<TRow> CliRows(const QString& ini) {
    static const QRegularExpression line(
        QStringLiteral(R"(^\s*(\S+)\s+\S+\s+(\S+)\s+(\d+)\s+(-?\d+)  (.*?)(?:  \((.*)\))?$)"));
    QList<TRow> rows;
    for (const QString& text : RunCli(ini, {"list"}).split(u'\n').mid(2)) {
        const auto match = line.match(text);
        if (!match.hasMatch()) continue;
        rows.append({match.captured(5), match.captured(1), match.captured(2),
                     QStringLiteral("%1 of 25").arg(match.captured(3).toInt() + 1),
                     QString::number(match.captured(4).toInt() + 2), match.captured(6)});
    }
    return rows;
}

// Runs the Collections dialog from the window's menu; `use` gets it.
void WithDialog(TMainFixture& fixture, QWidget* window, std::function<void(QDialog&)> use) {
    fixture.Desktop.DialogAnswers.push_back([use = std::move(use)](QDialog& dialog) {
        use(dialog);
        return int(QDialog::Rejected);
    });
    Run(window, "mnCollections");
}

void Choose(QDialog& dialog, const QList<int>& rows) {
    QTreeWidget* list = FileList(dialog);
    list->clearSelection();
    for (int row : rows)
        list->topLevelItem(row)->setSelected(true);
    if (!rows.isEmpty())
        list->setCurrentItem(list->topLevelItem(rows.first()), 0, QItemSelectionModel::NoUpdate);
}

void Click(QDialog& dialog, const char* button) {
    Child<QPushButton>(&dialog, button)->click();
}

// Three karbule files of 2, 3 and 5 karbules, selected in that order.
QStringList ThreeFiles(TMainFixture& fixture) {
    const QStringList files{fixture.WriteFile("two", "a\n%\nb\n%\n"),
                            fixture.WriteFile("three", "a\n%\nb\n%\nc\n%\n"),
                            fixture.WriteFile("five", "a\n%\nb\n%\nc\n%\nd\n%\ne\n%\n")};
    fixture.Select(files);
    return files;
}

// Another copy of the program, as far as the settings lock can tell: a
// process of its own, forked before this one holds any lock, that takes the
// lock through the core when asked and keeps it until it is ended.
class TOtherCopy {
public:
    explicit TOtherCopy(const std::string& iniFileName) {
        if (::pipe(FAsk) != 0 || ::pipe(FAnswer) != 0) qFatal("pipe");
        FChild = ::fork();
        if (FChild != 0) return;
        char question = 0;
        if (::read(FAsk[0], &question, 1) != 1) ::_exit(1);
        try {
            const karbules::TSettingsLock lock(iniFileName);
            if (::write(FAnswer[1], "h", 1) != 1) ::_exit(1);
            for (;;)
                ::pause();
        } catch (...) {
            ::_exit(1);
        }
    }
    ~TOtherCopy() {
        End();
        for (int fd : {FAsk[0], FAsk[1], FAnswer[0], FAnswer[1]})
            ::close(fd);
    }
    TOtherCopy(const TOtherCopy&) = delete;
    TOtherCopy& operator=(const TOtherCopy&) = delete;

    bool TakeTheLock() {
        char answer = 0;
        return ::write(FAsk[1], "?", 1) == 1 && ::read(FAnswer[0], &answer, 1) == 1 &&
               answer == 'h';
    }
    void End() {
        if (FChild <= 0) return;
        ::kill(FChild, SIGKILL);
        ::waitpid(FChild, nullptr, 0);
        FChild = -1;
    }

private:
    int FAsk[2] = {-1, -1};
    int FAnswer[2] = {-1, -1};
    pid_t FChild = -1;
};

} // namespace

class TestCollectionsDialog : public QObject {
    Q_OBJECT

private slots:
    void itemAndKeys() {
        TMainFixture fixture;
        auto window = fixture.Open();
        auto* item = Child<QAction>(window.get(), "mnCollections");
        QVERIFY(Child<QMenu>(window.get(), "PopupKarbules")->actions().contains(item));
        QCOMPARE(item->text(), QStringLiteral("&Collections..."));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        // No other item of the window answers the same key.
        for (QAction* other : window->findChildren<QAction*>())
            if (other != item) QVERIFY(!other->shortcuts().contains(item->shortcut()));
        fixture.Desktop.Calls.clear();
        QTest::keyClick(TextArea(window.get()), Qt::Key_L, Qt::ControlModifier);
        const auto runs = fixture.Desktop.CallsOf(QStringLiteral("RunDialog"));
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().Text, QStringLiteral("fCollections"));
        QCOMPARE(runs.first().Caption, QStringLiteral("Collections"));
    }

    void rowsMatchTheList_data() {
        QTest::addColumn<QString>("pondered");
        QTest::addColumn<bool>("brokenWeight");
        QTest::addColumn<QStringList>("chances");
        // Out of 11 draws, each file takes as many as its weight.
        QTest::newRow("weighted") << "1" << false << QStringList{"18.2%", "27.3%", "45.5%", "9.1%"};
        // A weight that says nothing fails every weighted pick.
        QTest::newRow("weightedBroken") << "1" << true << QStringList{"?", "?", "?", "?"};
        QTest::newRow("equal") << "0" << true << QStringList{"25.0%", "25.0%", "25.0%", "25.0%"};
    }

    // Counts, chances, walks after some picks, and a missing file with its
    // reason, as karbules-cli list prints them.
    void rowsMatchTheList() {
        QFETCH(QString, pondered);
        QFETCH(bool, brokenWeight);
        QFETCH(QStringList, chances);
        TMainFixture fixture;
        QStringList files = ThreeFiles(fixture);
        files << fixture.WriteFile("gone", "x\n%\n");
        fixture.Select(files);
        QVERIFY(QFile::remove(files.last()));
        // A fourth file whose weight says nothing.
        if (brokenWeight) fixture.WriteSetting("Value3", "?");
        fixture.WriteSetting("Pondered probability", pondered.toStdString());
        // A walk stored before the window's picks.
        {
            karbules::TIniFile ini(PathBytes(fixture.IniFile()));
            ini.WriteInteger(PathBytes(files[1]), "Index", 1);
            ini.WriteInteger(PathBytes(files[1]), "Round", 2);
        }
        auto window = fixture.Open();
        Run(window.get(), "mnShowAnother");
        Run(window.get(), "mnShowAnother");
        Run(window.get(), "mnShowAnother");

        QList<TRow> rows;
        QString summary;
        WithDialog(fixture, window.get(), [&](QDialog& dialog) {
            rows = RowsOf(dialog);
            summary = Child<QLabel>(&dialog, "lblSummary")->text();
        });
        const QList<TRow> listed = CliRows(fixture.IniFile());
        QCOMPARE(listed.size(), 4);
        QCOMPARE(rows.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(rows[i].File, files[i]);
            QCOMPARE(rows[i].Chance, chances[i]);
            QCOMPARE(rows[i].Chance, listed[i].Chance);
            QCOMPARE(rows[i].Round, listed[i].Round);
            QCOMPARE(rows[i].Place, listed[i].Place);
            // The list leaves a readable file's state blank; the dialog says it.
            QCOMPARE(rows[i].State, listed[i].State.isEmpty() ? "ok" : listed[i].State);
        }
        // Counts: the texts of each file; the gone file's cannot be told.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(rows[i].Karbules, listed[i].Karbules);
        QCOMPARE(rows[1].Karbules, QStringLiteral("3"));
        QCOMPARE(rows[3].Karbules, QStringLiteral("?"));
        QCOMPARE(rows[3].State, QStringLiteral("missing: No such file or directory"));
        QCOMPARE(rows[0].State, QStringLiteral("ok"));
        // Rounds from 1, and the karbule due next from the file's first.
        QCOMPARE(rows[1].Round, QStringLiteral("3 of 25"));
        QCOMPARE(rows[1].Place, QStringLiteral("3"));
        QVERIFY(summary.contains(QStringLiteral("files: 4")));
    }

    void anEmptySelectionSaysWhatToDo() {
        TMainFixture fixture;
        auto window = fixture.Open();
        QString summary;
        WithDialog(fixture, window.get(), [&](QDialog& dialog) {
            QCOMPARE(RowsOf(dialog).size(), 0);
            summary = Child<QLabel>(&dialog, "lblSummary")->text();
        });
        QCOMPARE(summary, QStringLiteral("No karbule files are selected; add files or a folder"));
    }

    void changesWriteWhatTheCliWrites_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("cli");
        QTest::newRow("add files") << "btnAddFiles" << QStringList{"add", "new1", "new2"};
        QTest::newRow("add folder") << "btnAddFolder" << QStringList{"add", "col"};
        QTest::newRow("remove") << "btnRemove" << QStringList{"remove", "three.ndx", "two.ndx"};
        QTest::newRow("reset all") << "btnResetAll" << QStringList{"reset", "--yes"};
    }

    // The same change through the dialog and through karbules-cli, from
    // the same settings file, leaves the same settings file.
    void changesWriteWhatTheCliWrites() {
        QFETCH(QString, button);
        QFETCH(QStringList, cli);
        TMainFixture fixture;
        ThreeFiles(fixture);
        fixture.WriteFile("new1", "n\n%\nm\n");
        fixture.WriteFile("new2", "o\n%\np\n");
        QVERIFY(QDir(fixture.Dir.path()).mkdir(QStringLiteral("col")));
        fixture.WriteFile("col/c1", "c\n%\nd\n");
        fixture.Random.Answers = {9, 9};
        auto window = fixture.Open();
        Run(window.get(), "mnShowAnother");
        for (int i = 1; i < cli.size(); ++i)
            if (cli[i] != "--yes") cli[i] = fixture.Dir.filePath(cli[i]);
        fixture.Desktop.OpenAnswers.push_back(QStringList{cli.value(1), cli.value(2)});
        fixture.Desktop.FolderAnswers.push_back(cli.value(1));
        fixture.Desktop.MessageAnswers.push_back(TMsgAnswer::Yes);
        const QByteArray before = TMainFixture::ReadFile(fixture.IniFile());

        int rowsAfter = -1;
        WithDialog(fixture, window.get(), [&](QDialog& dialog) {
            Choose(dialog, {0, 1});
            Click(dialog, qPrintable(button));
            rowsAfter = FileList(dialog)->topLevelItemCount();
        });
        const QByteArray byDialog = TMainFixture::ReadFile(fixture.IniFile());
        QVERIFY(byDialog != before);
        QVERIFY(fixture.Desktop.CallsOf(QStringLiteral("MessageBox")).size() <= 1);
        // The list shows the change.
        QCOMPARE(rowsAfter, int(StoredSelection(fixture).IndexFiles.size()));

        fixture.WriteFile("Karbules.ini", before);
        RunCli(fixture.IniFile(), cli);
        QCOMPARE(byDialog, TMainFixture::ReadFile(fixture.IniFile()));
    }

    // Only the chosen files' walks start afresh; the question comes first.
    void resetChosen() {
        TMainFixture fixture;
        const QStringList files = ThreeFiles(fixture);
        for (const QString& file : files) {
            karbules::TIniFile ini(PathBytes(fixture.IniFile()));
            ini.WriteInteger(PathBytes(file), "Index", 1);
            ini.WriteInteger(PathBytes(file), "Round", 3);
        }
        auto window = fixture.Open(false);
        fixture.Desktop.Calls.clear();
        for (TMsgAnswer answer : {TMsgAnswer::No, TMsgAnswer::Yes}) {
            fixture.Desktop.MessageAnswers.push_back(answer);
            WithDialog(fixture, window.get(), [&](QDialog& dialog) {
                Choose(dialog, {0, 2});
                Click(dialog, "btnResetChosen");
                if (answer == TMsgAnswer::Yes) {
                    const QList<TRow> rows = RowsOf(dialog);
                    QCOMPARE(rows[0].Round, QStringLiteral("1 of 25"));
                    QCOMPARE(rows[1].Round, QStringLiteral("4 of 25"));
                    // The chosen rows stay chosen.
                    QCOMPARE(FileList(dialog)->selectedItems().size(), 2);
                }
            });
            const karbules::TIniFile ini(PathBytes(fixture.IniFile()));
            const bool reset = answer == TMsgAnswer::Yes;
            QCOMPARE(ini.ValueExists(PathBytes(files[0]), "Round"), !reset);
            QCOMPARE(ini.ValueExists(PathBytes(files[1]), "Round"), true);
            QCOMPARE(ini.ValueExists(PathBytes(files[2]), "Index"), !reset);
        }
        const auto boxes = fixture.Desktop.CallsOf(QStringLiteral("MessageBox"));
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.first().Buttons, TMsgButtons::YesNo);
    }

    // Delete asks and removes; Enter opens the file's folder; Tab goes from
    // the list through the buttons.
    void keyboard() {
        TMainFixture fixture;
        const QStringList files = ThreeFiles(fixture);
        auto window = fixture.Open(false);
        fixture.Desktop.Calls.clear();
        fixture.Desktop.MessageAnswers = {TMsgAnswer::No, TMsgAnswer::Yes};
        QStringList tabOrder;
        WithDialog(fixture, window.get(), [&](QDialog& dialog) {
            QTreeWidget* list = FileList(dialog);
            Choose(dialog, {1});
            for (QWidget* w = list; tabOrder.size() < 8; w = w->nextInFocusChain())
                if (w->focusPolicy() & Qt::TabFocus && w->isEnabled()) tabOrder << w->objectName();
            QTest::keyClick(list, Qt::Key_Delete);
            QCOMPARE(list->topLevelItemCount(), 3);
            QTest::keyClick(list, Qt::Key_Delete);
            QCOMPARE(list->topLevelItemCount(), 2);
            Choose(dialog, {0});
            QTest::keyClick(list, Qt::Key_Return);
            // Enter opened a folder and left the dialog open.
            QVERIFY(dialog.isVisible() || !dialog.isModal());
        });
        QCOMPARE(tabOrder,
                 (QStringList{"lvFiles", "btnAddFiles", "btnAddFolder", "btnRemove",
                              "btnResetChosen", "btnResetAll", "btnOpenFolder", "btnClose"}));
        QCOMPARE(fixture.Desktop.CallsOf(QStringLiteral("MessageBox")).size(), 2);
        const auto opened = fixture.Desktop.CallsOf(QStringLiteral("OpenUrl"));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().Text, fixture.Dir.path());
        QCOMPARE(StoredSelection(fixture).IndexFiles.size(), std::size_t(2));
    }

    // Every control has a name a screen reader can say.
    void accessibleNames() {
        TMainFixture fixture;
        ThreeFiles(fixture);
        auto window = fixture.Open(false);
        WithDialog(fixture, window.get(), [&](QDialog& dialog) {
            for (QWidget* child : dialog.findChildren<QWidget*>()) {
                if (!qobject_cast<QPushButton*>(child) && !qobject_cast<QTreeWidget*>(child))
                    continue;
                QVERIFY2(!child->objectName().isEmpty(), qPrintable(child->accessibleName()));
                QVERIFY2(!child->accessibleName().isEmpty(), qPrintable(child->objectName()));
            }
        });
    }

    // A round and a place are explained at their headings; the result of a
    // change is what a reader hears for the result line, not "Result".
    void wordsAReaderCanFollow() {
        TMainFixture fixture;
        ThreeFiles(fixture);
        auto window = fixture.Open(false);
        fixture.Desktop.MessageAnswers.push_back(TMsgAnswer::Yes);
        QStringList tips;
        QString before, after, shown;
        WithDialog(fixture, window.get(), [&](QDialog& dialog) {
            const QTreeWidgetItem* headings = FileList(dialog)->headerItem();
            for (int column : {3, 4})
                tips << headings->toolTip(column);
            auto* result = Child<QLabel>(&dialog, "lblResult");
            before = QAccessible::queryAccessibleInterface(result)->text(QAccessible::Name);
            Choose(dialog, {0});
            Click(dialog, "btnRemove");
            shown = result->text();
            after = QAccessible::queryAccessibleInterface(result)->text(QAccessible::Name);
        });
        QVERIFY2(tips[0].contains(QStringLiteral("25 rounds")), qPrintable(tips[0]));
        QVERIFY2(tips[1].contains(QStringLiteral("comes next")), qPrintable(tips[1]));
        QCOMPARE(before, QStringLiteral("Result"));
        QCOMPARE(shown, QStringLiteral("Karbule files removed: 1"));
        QCOMPARE(after, shown);
    }

    // Another copy holding the settings lock: the change is refused with a
    // message, and nothing of the settings file is lost.
    void anotherCopyBlocksAChange() {
        TMainFixture fixture;
        ThreeFiles(fixture);
        TOtherCopy other(PathBytes(fixture.IniFile()));
        const QByteArray unpicked = TMainFixture::ReadFile(fixture.IniFile());
        auto window = fixture.Open();
        // The first pick is stored, and its lock let go, once its wait is over.
        QTRY_VERIFY_WITH_TIMEOUT(TMainFixture::ReadFile(fixture.IniFile()) != unpicked, 5000);
        QVERIFY(other.TakeTheLock());
        const QByteArray before = TMainFixture::ReadFile(fixture.IniFile());
        fixture.Desktop.Calls.clear();
        fixture.Desktop.MessageAnswers.push_back(TMsgAnswer::Yes);
        int rowsAfter = -1;
        WithDialog(fixture, window.get(), [&](QDialog& dialog) {
            Choose(dialog, {0});
            Click(dialog, "btnRemove");
            rowsAfter = FileList(dialog)->topLevelItemCount();
        });
        other.End();
        QCOMPARE(TMainFixture::ReadFile(fixture.IniFile()), before);
        QCOMPARE(rowsAfter, 3);
        const auto boxes = fixture.Desktop.CallsOf(QStringLiteral("MessageBox"));
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.last().Icon, TMsgIcon::Error);
        QVERIFY2(boxes.last().Text.contains(QStringLiteral("in use by another program")),
                 qPrintable(boxes.last().Text));
    }
};

QTEST_MAIN(TestCollectionsDialog)
#include "tst_collections_dialog.moc"
