// The favourites commands of the main window: what the append writes, what
// "Show favorites" shows, which program "Edit favorites" asks for, and the
// choice of the file.

#include "ScopedVariable.h"
#include "session/Favorites.h"
#include "tst_main_fixture.h"
#include "ui/TextAreaLines.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

using karbules::TMsgIcon;

namespace {

// Three bare line ends, six bytes, that the append puts after the text. The last shown line has
// its own line end before them, so a karbule of "once" gives "once\r\n" and then the gap.
const QByteArray Gap = "\r\n\r\n\r\n";

// Shows `karbule` as the first karbule (nothing selected when it is empty)
// with the favourites file at `favorites`.
std::unique_ptr<TfMain> OpenShowing(TMainFixture& fixture, const QByteArray& karbule,
                                    const QString& favorites) {
    // The "%" line ends the first karbule, so only the text before it is shown; "rest" belongs to
    // the next one. With an empty `karbule` no file is selected and the text area stays empty.
    if (!karbule.isEmpty())
        fixture.Select({fixture.WriteFile(QStringLiteral("k.txt"), karbule + "\r\n%\r\nrest\r\n")});
    // Must come before Open, since the window takes its settings from the file as it starts.
    fixture.WriteSetting("Favorites", PathBytes(favorites));
    auto window = fixture.Open();
    // Forgets whatever was recorded while the window started, so that the tests can count calls
    // from zero.
    fixture.Desktop.Calls.clear();
    return window;
}

// Puts the working folder back however a test ends.
class TCurrentDirectory {
public:
    // The saved folder is read in the initialiser, before the body changes it. Tests declare this
    // object after the fixture, so it is destroyed first and the process has left the fixture's
    // folder by the time that goes away.
    explicit TCurrentDirectory(const QString& path) : FSaved(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~TCurrentDirectory() { QDir::setCurrent(FSaved); }
    // A copy would put the folder back a second time, perhaps after a later change, so there are
    // no copies.
    TCurrentDirectory(const TCurrentDirectory&) = delete;
    TCurrentDirectory& operator=(const TCurrentDirectory&) = delete;

private:
    QString FSaved;
};

// Exit codes of the refused append, checked in a child process as well.
enum TRefusedOutcome {
    Refused = 0,
    NoErrorBox = 1,
    ErrorBoxWithoutPathOrReason = 2,
    StatusChanged = 3,
    CannotDropRoot = 4,
};

// Runs an append that must fail and reports the first thing found wrong as a TRefusedOutcome. It
// returns a code instead of using QCOMPARE because it may run in a forked child, where a failed
// check would be noted only in the child's copy of the test state; an exit code does reach the
// parent.
int AppendRefused(TMainFixture& fixture, TfMain& window, const QString& favorites,
                  const char* reason) {
    const QString status = Status(&window);
    fixture.Desktop.Calls.clear();
    Run(&window, "mnAppendKarbule");
    // A missing box, a second box, a wrong caption and a wrong icon all come back as NoErrorBox.
    // The size is tested first, so first() is not reached on an empty list.
    const auto boxes = fixture.Desktop.CallsOf(QStringLiteral("MessageBox"));
    if (boxes.size() != 1 || boxes.first().Caption != QLatin1String("Karbules") ||
        boxes.first().Icon != TMsgIcon::Error)
        return NoErrorBox;
    if (!boxes.first().Text.contains(favorites) ||
        !boxes.first().Text.contains(QString::fromLocal8Bit(reason)))
        return ErrorBoxWithoutPathOrReason;
    // The status line must not claim an append that did not happen, so it has to read as it did
    // before the command.
    if (Status(&window) != status) return StatusChanged;
    return Refused;
}

} // namespace

// Each test builds its own fixture, puts files and settings in that fixture's folder, opens a
// window and drives it by action name through Run. What happened is then read from the files, the
// text area, the status line and the calls recorded by the fixture's desktop. Settings, and
// answers to dialogs, have to be in place before the step that uses them.
class TestMainFavorites : public QObject {
    Q_OBJECT

private slots:
    void appendWritesShownLines_data() {
        QTest::addColumn<QByteArray>("karbule");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QByteArray>("after");
        const QStringList append{"mnAppendKarbule"};

        // An empty text area is not refused: the gap alone is written, and the file is made for
        // it.
        QTest::newRow("empty text area, new file") << QByteArray() << QByteArray() << append << Gap;
        QTest::newRow("two lines onto an existing file")
            << QByteArray("first line\r\nsecond line") << QByteArray("old\r\n" + Gap) << append
            << QByteArray("old\r\n" + Gap + "first line\r\nsecond line\r\n" + Gap);
        QTest::newRow("empty lines inside the karbule")
            << QByteArray("a\r\n\r\nb") << QByteArray() << append
            << QByteArray("a\r\n\r\nb\r\n" + Gap);
        QTest::newRow("twice in a row") << QByteArray("once") << QByteArray()
                                        << QStringList{"mnAppendKarbule", "mnAppendKarbule"}
                                        << QByteArray("once\r\n" + Gap + "once\r\n" + Gap);
        // What is appended is the text now shown, not the karbule shown earlier. The file shows as
        // "kept" and three empty lines; these go back as "kept\r\n" plus three line ends, and the
        // append adds its own gap, hence two gaps at the end.
        QTest::newRow("right after show favorites")
            << QByteArray("karbule") << QByteArray("kept\r\n" + Gap)
            << QStringList{"mnShowFavorites", "mnAppendKarbule"}
            << QByteArray("kept\r\n" + Gap + "kept\r\n" + Gap + Gap);
        // The byte e9 followed by a blank is not valid UTF-8, so this text can come back unchanged
        // only if it is not forced through UTF-8.
        QTest::newRow("Latin-1 bytes go back unchanged")
            << QByteArray("caf\xe9 na\xefve") << QByteArray() << append
            << QByteArray("caf\xe9 na\xefve\r\n" + Gap);
        QTest::newRow("UTF-8 bytes go back unchanged")
            << QByteArray("caf\xc3\xa9 \xe2\x82\xac") << QByteArray() << append
            << QByteArray("caf\xc3\xa9 \xe2\x82\xac\r\n" + Gap);
    }

    void appendWritesShownLines() {
        QFETCH(QByteArray, karbule);
        QFETCH(QByteArray, before);
        QFETCH(QStringList, commands);
        QFETCH(QByteArray, after);
        TMainFixture fixture;
        const QString favorites = fixture.Dir.filePath(QStringLiteral("my favorites.txt"));
        // An empty `before` stands for a file that does not exist yet, not for an empty one; the
        // append has to create it.
        if (!before.isEmpty()) fixture.WriteFile(QStringLiteral("my favorites.txt"), before);
        auto window = OpenShowing(fixture, karbule, favorites);

        for (const QString& command : commands)
            Run(window.get(), qPrintable(command));
        QCOMPARE(TMainFixture::ReadFile(favorites), after);
        QVERIFY(fixture.Desktop.Calls.isEmpty());
        QCOMPARE(Status(window.get()), QStringLiteral("Current karbule appended to ") + favorites);
    }

    // A line wider than the text area goes to the file as the lines the
    // text area shows, broken where it breaks them.
    void appendBreaksWideLineAsShown() {
        TMainFixture fixture;
        // 60 times five characters plus "end" makes 303 characters, meant to be wider than the
        // text area. Line breaks can fall at the blanks.
        const QByteArray wide = QByteArray("word ").repeated(60) + "end";
        const QString favorites = fixture.Dir.filePath(QStringLiteral("fav.txt"));
        auto window = OpenShowing(fixture, "short\r\n" + wide, favorites);
        Run(window.get(), "mnAppendKarbule");

        const QByteArray written = TMainFixture::ReadFile(favorites);
        QVERIFY(written.endsWith("end\r\n" + Gap));
        // Takes off eight bytes, the six of the gap and the two of the last line's own end, so
        // that splitting leaves no empty pieces at the end.
        const QByteArray body = written.chopped(Gap.size() + 2);
        // Equal counts mean that no "\n" stands without its "\r", also where a wrap was turned
        // into a line end. Checked before the next step removes the "\r" bytes.
        QCOMPARE(body.count("\r\n"), body.count('\n'));
        QList<QByteArray> lines = QByteArray(body).replace('\r', QByteArray()).split('\n');
        QCOMPARE(lines.first(), QByteArray("short"));
        lines.removeFirst();
        QVERIFY2(lines.size() >= 2, "the wide line should have wrapped");
        // Joined without anything between them, the pieces must give back the whole line: a wrap
        // adds no character and drops none, so the blank at a break stays with its piece.
        QCOMPARE(lines.join(QByteArray()), wide);
        // Each piece fits the width that the text area gives its lines.
        const QFontMetrics metrics(TextArea(window.get())->font());
        const int width = TextArea(window.get())->viewport()->width();
        // Trimmed because the blank at a break may hang over the edge without causing a wrap; only
        // the visible part has to fit.
        for (const QByteArray& line : lines)
            QVERIFY(metrics.horizontalAdvance(QString::fromLatin1(line).trimmed()) <= width);
    }

    // A relative path is taken from the working folder at the moment of use,
    // and the status line shows it as it is held.
    void relativePathResolvedWhenUsed() {
        TMainFixture fixture;
        auto window = OpenShowing(fixture, "here", QStringLiteral("favs/rel.txt"));
        QVERIFY(QDir(fixture.Dir.path()).mkdir(QStringLiteral("favs")));
        // Changed only after the window has opened. Had the path been made absolute at the start,
        // the append would go to a folder under the old working folder and the next check would
        // fail.
        const TCurrentDirectory current(fixture.Dir.path());
        Run(window.get(), "mnAppendKarbule");
        QCOMPARE(TMainFixture::ReadFile(fixture.Dir.filePath(QStringLiteral("favs/rel.txt"))),
                 QByteArray("here\r\n" + Gap));
        QCOMPARE(Status(window.get()), QStringLiteral("Current karbule appended to favs/rel.txt"));
        // Using the path must not replace it: it is still held as the relative text, not as the
        // absolute path it led to.
        QCOMPARE(FavoritesFileOf(fixture, window.get()), QStringLiteral("favs/rel.txt"));
    }

    // No stored path, started from some other folder (as a desktop's menu
    // may): the first append makes the file in the user's data folder, and
    // the folder the program was started from stays untouched.
    void firstAppendWithoutStoredPath() {
        TMainFixture fixture;
        // The window is opened here without OpenShowing, which would store a favourites path and
        // so hide the default being tested.
        fixture.Select({fixture.WriteFile(QStringLiteral("k.txt"), "kept\r\n%\r\nrest\r\n")});
        // Set before the window opens, because the default path is already expected right after
        // the start.
        const TVariable data("XDG_DATA_HOME",
                             QFile::encodeName(fixture.Dir.filePath(QStringLiteral("data"))));
        QVERIFY(QDir(fixture.Dir.path()).mkdir(QStringLiteral("started here")));
        const TCurrentDirectory current(fixture.Dir.filePath(QStringLiteral("started here")));
        auto window = fixture.Open();
        const QString expected =
            fixture.Dir.filePath(QStringLiteral("data/karbules/Favorites.txt"));
        QCOMPARE(FavoritesFileOf(fixture, window.get()), expected);
        // Opening the window only works out the path. The folders "data" and "karbules" first
        // appear with the append, which has to make both.
        QVERIFY(!QFile::exists(fixture.Dir.filePath(QStringLiteral("data"))));

        Run(window.get(), "mnAppendKarbule");
        QCOMPARE(TMainFixture::ReadFile(expected), QByteArray("kept\r\n" + Gap));
        QCOMPARE(QDir(fixture.Dir.filePath(QStringLiteral("started here")))
                     .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    void appendToUnwritablePath() {
        TMainFixture fixture;
        const QString blocker = fixture.WriteFile(QStringLiteral("blocker"), "x");
        // The path goes through a plain file as if it were a folder, so opening it fails with
        // ENOTDIR for every user. Unlike missing permissions, this also stops root, and no child
        // process is needed.
        const QString favorites = blocker + QStringLiteral("/fav.txt");
        auto window = OpenShowing(fixture, "text", favorites);
        QCOMPARE(AppendRefused(fixture, *window, favorites, std::strerror(ENOTDIR)), int(Refused));
        QCOMPARE(TMainFixture::ReadFile(blocker), QByteArray("x"));
    }

    // Root writes wherever it likes, so the append runs in a child process
    // that has dropped to the user nobody.
    void appendToReadOnlyFileWritesNothing() {
        if (::geteuid() != 0) QSKIP("needs root to drop to the user nobody");
        TMainFixture fixture;
        // Lets other users read and enter the fixture's folder. Without that, nobody would be
        // stopped at the folder with the same EACCES, and the test would pass without trying the
        // file's own permissions.
        QVERIFY(QFile::setPermissions(fixture.Dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                              QFile::ExeOwner | QFile::ReadOther |
                                                              QFile::ExeOther));
        const QByteArray before = "kept\r\n" + Gap;
        const QString favorites = fixture.WriteFile(QStringLiteral("fav.txt"), before);
        QVERIFY(QFile::setPermissions(favorites, QFile::ReadOwner | QFile::ReadOther));
        auto window = OpenShowing(fixture, "not to be written", favorites);

        // The window is opened before the fork, so the child works on its own copy of it. The
        // child's calls and status changes are not seen in the parent; only the exit code and the
        // file are.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The group goes first: once the user id is dropped, the process no longer has the
            // right to change its group. _exit leaves without running destructors or exit
            // handlers, so the fixture is taken down once, by the parent.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(CannotDropRoot);
            ::_exit(AppendRefused(fixture, *window, favorites, std::strerror(EACCES)));
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit code, so this is checked before WEXITSTATUS is
        // read.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), int(Refused));
        QCOMPARE(TMainFixture::ReadFile(favorites), before);
    }

    void showFavoritesReadsEveryLineEnd() {
        TMainFixture fixture;
        // Holds all three line ends: "\r\n" counts as one break, and a lone "\r" or "\n" as one
        // each. The gap after "four" adds exactly three empty lines.
        const QString favorites =
            fixture.WriteFile(QStringLiteral("fav.txt"), "one\r\ntwo\rthree\nfour\r\n" + Gap);
        auto window = OpenShowing(fixture, "shown before", favorites);
        Run(window.get(), "mnShowFavorites");
        QCOMPARE(HardLines(*TextArea(window.get())),
                 (QStringList{"one", "two", "three", "four", "", "", ""}));
        QCOMPARE(Status(window.get()),
                 QStringLiteral("Showing favorites file (") + favorites + QStringLiteral(")"));
        QVERIFY(fixture.Desktop.Calls.isEmpty());
        // The caret is at the top, where reading and the next search begin.
        QCOMPARE(TextArea(window.get())->textCursor().position(), 0);
        // Showing the favourites puts the karbule they replace among the previous ones, so it can
        // be brought back.
        QCOMPARE(PreviousOf(window.get()), QStringList{"shown before"});
    }

    // A favourites file larger than what is shown at most: the latest
    // entries, from the start of one, under a note that earlier ones were
    // left out; never the whole file.
    void showHugeFavoritesShowsTheLatestEntries() {
        TMainFixture fixture;
        QByteArray bytes;
        const QByteArray filler(1000, 'x');
        // Adds whole entries of a little over 1000 bytes until the file is more than 100000 bytes
        // over the limit, so that many entries, not just one, have to be left out.
        for (int i = 0; bytes.size() <= qsizetype(karbules::FavoritesShownBytes) + 100000; ++i)
            bytes += "entry " + QByteArray::number(i) + "\r\n" + filler + "\r\n" + Gap;
        const QString favorites = fixture.WriteFile(QStringLiteral("fav.txt"), bytes);
        auto window = OpenShowing(fixture, "shown before", favorites);
        Run(window.get(), "mnShowFavorites");
        const QStringList lines = HardLines(*TextArea(window.get()));
        // Makes sure that the indexes below, and the last four lines, exist.
        QVERIFY(lines.size() > 4);
        // Sizes are given in whole megabytes: a file only some 100000 bytes over the limit already
        // reads as 5 MB beside the 4 MB shown.
        QCOMPARE(lines[0], QStringLiteral("(Earlier favorites left out: the last 4 MB of a 5 MB "
                                          "file are shown.)"));
        QCOMPARE(lines[1], QString());
        // A cut at a fixed number of bytes could fall inside the filler; the text must start at an
        // entry's first line instead.
        QVERIFY2(lines[2].startsWith(QStringLiteral("entry ")), qPrintable(lines[2]));
        // contains() compares whole lines, so "entry 10" would not count as "entry 0".
        QVERIFY(!lines.contains(QStringLiteral("entry 0")));
        QCOMPARE(lines.mid(lines.size() - 4), (QStringList{filler, "", "", ""}));
        QCOMPARE(Status(window.get()),
                 QStringLiteral("Showing favorites file (") + favorites + QStringLiteral(")"));
        QVERIFY(fixture.Desktop.Calls.isEmpty());
    }

    // A Latin-1 karbule appended to UTF-8 favourites: each line shows in its
    // own encoding, and the bytes go back unchanged through save, append
    // and "Show previous karbule".
    void favoritesInMixedEncodings() {
        TMainFixture fixture;
        // UTF-8, then Latin-1, then UTF-8 again, so one encoding for the whole file cannot be
        // right. "ber" is a separate literal because its "b" and "e" are hex digits and would be
        // read as part of the escape before them.
        const QByteArray bytes = "caf\xc3\xa9 \xe2\x82\xac\r\n" + Gap + "na\xefve \xe9t\xe9\r\n" +
                                 Gap + "\xc3\xbc" + "ber\r\n" + Gap;
        const QString favorites = fixture.WriteFile(QStringLiteral("fav.txt"), bytes);
        const QString saved = fixture.Dir.filePath(QStringLiteral("saved.txt"));
        auto window = OpenShowing(fixture, "shown before", favorites);

        Run(window.get(), "mnShowFavorites");
        QCOMPARE(
            HardLines(*TextArea(window.get())),
            (QStringList{QString::fromUtf8("café €"), "", "", "", QString::fromUtf8("naïve été"),
                         "", "", "", QString::fromUtf8("über"), "", "", ""}));

        fixture.Desktop.SaveAnswers.push_back(saved);
        Run(window.get(), "mnSaveKarbule");
        QCOMPARE(TMainFixture::ReadFile(saved), bytes);

        // Moves away and back, so that the next save works on text restored from the previous ones
        // and not on text just read from the file.
        Run(window.get(), "mnShowAnother");
        Run(window.get(), "mnShowPrevious");
        // With the first copy gone, the bytes compared below can only come from the second save.
        QVERIFY(QFile::remove(saved));
        fixture.Desktop.SaveAnswers.push_back(saved);
        Run(window.get(), "mnSaveKarbule");
        QCOMPARE(TMainFixture::ReadFile(saved), bytes);

        Run(window.get(), "mnAppendKarbule");
        // The shown text already ends in the file's last gap, so the append writes all of `bytes`
        // again and then one more gap.
        QCOMPARE(TMainFixture::ReadFile(favorites), bytes + bytes + Gap);
        QVERIFY(fixture.Desktop.CallsOf(QStringLiteral("MessageBox")).isEmpty());
    }

    void showMissingFavoritesThenPrevious() {
        TMainFixture fixture;
        const QString favorites = fixture.Dir.filePath(QStringLiteral("none yet.txt"));
        auto window = OpenShowing(fixture, "the karbule", favorites);
        const QString status = Status(window.get());

        Run(window.get(), "mnShowFavorites");
        const auto boxes = fixture.Desktop.CallsOf(QStringLiteral("MessageBox"));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().Caption, QStringLiteral("Karbules"));
        QCOMPARE(boxes.first().Icon, TMsgIcon::Error);
        QVERIFY(boxes.first().Text.startsWith(QStringLiteral("Cannot open file ") + favorites));
        // A failed show still empties the text area, but leaves the status line alone and does not
        // create the file. The karbule shown before is not lost: "Show previous karbule" below
        // brings it back.
        QVERIFY(TextArea(window.get())->toPlainText().isEmpty());
        QCOMPARE(Status(window.get()), status);
        QVERIFY(!QFile::exists(favorites));

        Run(window.get(), "mnShowPrevious");
        QCOMPARE(HardLines(*TextArea(window.get())), QStringList{"the karbule"});
    }

    // Only a final ".txt", in any case, goes to OpenUrl; other names go to the text editor. So
    // "favorites.txt.bak" goes to the editor, and so does "my.docs/favorites", whose only dot is
    // in the folder's name.
    void editFavoritesStartsProgram_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("succeeds");
        const QString open = QStringLiteral("OpenUrl");
        const QString editor = QStringLiteral("StartTextEditor");
        QTest::newRow(".txt") << "Favorites.txt" << open << true;
        QTest::newRow(".TXT") << "FAVORITES.TXT" << open << true;
        QTest::newRow(".Txt") << "Favorites.Txt" << open << true;
        QTest::newRow(".txt, nothing to open it") << "missing.txt" << open << false;
        QTest::newRow(".log") << "favorites.log" << editor << true;
        QTest::newRow("no extension") << "favorites" << editor << true;
        QTest::newRow("dot only in a folder") << "my.docs/favorites" << editor << true;
        QTest::newRow(".txt.bak") << "favorites.txt.bak" << editor << true;
        QTest::newRow("blanks and shell characters")
            << "my favs; rm -rf $HOME `x` 'q'.log" << editor << true;
        QTest::newRow("no editor installed") << "favorites.log" << editor << false;
    }

    // The request names the file as one whole argument, and the window is
    // minimised whatever became of it.
    void editFavoritesStartsProgram() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, succeeds);
        TMainFixture fixture;
        const QString favorites = fixture.Dir.filePath(name);
        auto window = OpenShowing(fixture, "text", favorites);
        // Both get the same result, so a row with `succeeds` false fails whichever way is taken.
        // The single recorded call below then also shows that neither the other program nor a
        // message box follows a failure.
        fixture.Desktop.OpenUrlSucceeds = succeeds;
        fixture.Desktop.StartTextEditorSucceeds = succeeds;

        Run(window.get(), "mnEditFavorites");
        QCOMPARE(fixture.Desktop.Calls.size(), 1);
        QCOMPARE(fixture.Desktop.Calls.first().Kind, kind);
        QCOMPARE(fixture.Desktop.Calls.first().Text, favorites);
        QVERIFY(window->windowState().testFlag(Qt::WindowMinimized));
        QCOMPARE(FavoritesFileOf(fixture, window.get()), favorites);
    }

    void selectFavoritesFile_data() {
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("result");
        for (bool onTop : {true, false}) {
            const char* layer = onTop ? "on top" : "not on top";
            QTest::addRow("%s, cancelled", layer) << onTop << QStringList() << false << "old.txt";
            QTest::addRow("%s, one file", layer)
                << onTop << QStringList{"new.txt"} << true << "new.txt";
            // The names are out of alphabetical order on purpose: "b.txt" wins as the first in the
            // dialog's answer, while "a.txt" would win if they were sorted.
            QTest::addRow("%s, several files", layer)
                << onTop << QStringList{"b.txt", "a.txt", "c.log"} << true << "b.txt";
        }
    }

    void selectFavoritesFile() {
        QFETCH(bool, onTop);
        QFETCH(QStringList, chosen);
        QFETCH(bool, confirmed);
        QFETCH(QString, result);
        TMainFixture fixture;
        fixture.WriteSetting("Always on top", onTop ? "1" : "0");
        const QString old = fixture.Dir.filePath(QStringLiteral("old.txt"));
        auto window = OpenShowing(fixture, "text", old);
        const QString status = Status(window.get());
        QStringList answer;
        for (const QString& name : chosen)
            answer << fixture.Dir.filePath(name);
        // An empty optional stands for a cancelled dialog, which is not the same as an answer with
        // no files in it. It is queued before the command runs, since the command asks for it at
        // once.
        fixture.Desktop.OpenAnswers.push_back(confirmed ? std::optional(answer) : std::nullopt);

        Run(window.get(), "mnSelectFavoritesFile");
        QCOMPARE(fixture.Desktop.Calls.size(), 1);
        const auto dialog = fixture.Desktop.Calls.first();
        QCOMPARE(dialog.Kind, QStringLiteral("OpenFiles"));
        QCOMPARE(dialog.Caption, QStringLiteral("Select favorites file"));
        QCOMPARE(dialog.Filter, QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"));
        QCOMPARE(dialog.FileName, old);
        // The window leaves the top layer while the dialog is open, even when "Always on top" is
        // set; the next check shows that it is back in its layer afterwards, cancelled or not.
        QVERIFY(!dialog.OwnerTopmost);
        QCOMPARE(IsTopmost(*window), onTop);
        QVERIFY(window->isVisible());
        // Neither opened nor created, and nothing reported.
        QCOMPARE(Status(window.get()), status);
        // Choosing only changes the held path. None of the named files was created by the test, so
        // one that exists here would have been made by the command.
        QVERIFY(!QFile::exists(fixture.Dir.filePath(result)));
        QCOMPARE(FavoritesFileOf(fixture, window.get()), fixture.Dir.filePath(result));

        // The other commands' dialogs keep their own title.
        for (const char* item : {"mnCreateIndexes", "mnSelectKarbuleFile"}) {
            Run(window.get(), item);
            QCOMPARE(fixture.Desktop.Calls.last().Caption, QStringLiteral("Select files"));
        }
    }
};

QTEST_MAIN(TestMainFavorites)
#include "tst_main_favorites.moc"
