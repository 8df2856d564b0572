// What the window program reads from its command line: "-delay" only as the
// exact first argument, the other options anywhere, and what is not
// understood named for the error line.
#include "app/CommandLine.h"

#include <QTest>

namespace {

// The parser takes standard strings, the test table holds Qt ones; the words cross over as UTF-8,
// in their order.
std::vector<std::string> Words(const QStringList& words) {
    std::vector<std::string> result;
    for (const QString& word : words)
        result.push_back(word.toStdString());
    return result;
}

} // namespace

// Qt Test calls parse once for each row of parse_data, so a new case needs a new row and no new
// code.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        // What is asked, one letter each: Delayed, Notify, Help, Version.
        QTest::addColumn<QString>("asked");
        // A row with an error leaves "asked" empty, because parse stops after comparing the
        // message.
        QTest::addColumn<QString>("error");

        QTest::newRow("nothing") << QStringList{} << ""
                                 << "";
        // The plain good case for -delay: first word, one dash, small letters. The rows at the end
        // of the table vary one of these at a time.
        QTest::newRow("-delay, as the autostart entry writes it") << QStringList{"-delay"} << "d"
                                                                  << "";
        QTest::newRow("-delay --notify") << QStringList{"-delay", "--notify"} << "dn"
                                         << "";
        QTest::newRow("--notify") << QStringList{"--notify"} << "n"
                                  << "";
        QTest::newRow("-h") << QStringList{"-h"} << "h"
                            << "";
        QTest::newRow("--help") << QStringList{"--help"} << "h"
                                << "";
        // A single dash followed by a whole name is read as that long option, not as the letters
        // h, e, l and p.
        QTest::newRow("-help") << QStringList{"-help"} << "h"
                               << "";
        QTest::newRow("-v") << QStringList{"-v"} << "v"
                            << "";
        QTest::newRow("--version after another option")
            << QStringList{"--notify", "--version"} << "nv"
            << "";
        QTest::newRow("--version after -delay") << QStringList{"-delay", "--version"} << "dv"
                                                << "";
        // Words without a leading dash are no options and raise no error, the slash form included.
        QTest::newRow("other words are ignored") << QStringList{"/delay", "x"} << ""
                                                 << "";
        // Here -session passes without an error, and so does the value behind it.
        QTest::newRow("a session manager's restore") << QStringList{"-session", "10d2a3e4f5"} << ""
                                                     << "";
        QTest::newRow("after --, an option is a word") << QStringList{"--", "--bogus"} << ""
                                                       << "";
        // The unknown option wins over a valid --version beside it. The message names the option
        // without its dashes.
        QTest::newRow("unknown option before --version")
            << QStringList{"--bogus", "--version"} << ""
            << "Unknown option 'bogus'.";
        // Several unknown options share one message, in the order given, whether written with one
        // dash or two.
        QTest::newRow("two unknown options") << QStringList{"--bogus", "-x"} << ""
                                             << "Unknown options: bogus, x.";
        QTest::newRow("-delay in capitals") << QStringList{"-Delay"} << ""
                                            << "Unknown option 'Delay'.";
        // Follows from reading "-help" as one name: "-hv" is the single name "hv", which does not
        // exist, rather than -h and -v together.
        QTest::newRow("letters run together") << QStringList{"-hv"} << ""
                                              << "Unknown option 'hv'.";
        // The option itself is known, so the message is about the value and keeps the dashes in
        // the name.
        QTest::newRow("a value after a switch") << QStringList{"--notify=yes"} << ""
                                                << "Unexpected value after '--notify'.";
        // Known but out of place: -delay gets a message of its own instead of being listed as
        // unknown. The same message answers the spelling with two dashes and a repetition.
        QTest::newRow("-delay second") << QStringList{"--notify", "-delay"} << ""
                                       << "-delay counts only as the first argument.";
        QTest::newRow("--delay") << QStringList{"--delay"} << ""
                                 << "-delay counts only as the first argument.";
        QTest::newRow("-delay twice") << QStringList{"-delay", "-delay"} << ""
                                      << "-delay counts only as the first argument.";
    }

    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, asked);
        QFETCH(QString, error);
        const karbules::TCommandLine line = karbules::ParseCommandLine(Words(arguments));
        // Compared in every row, so a row without an error also proves that the message stays
        // empty.
        QCOMPARE(QString::fromStdString(line.Error), error);
        if (!error.isEmpty()) return;
        // Each flag must equal the presence of its letter, so a flag set without being asked for
        // fails too: "dn" wants Delayed and Notify true, Help and Version false.
        QCOMPARE(line.Delayed, asked.contains(u'd'));
        QCOMPARE(line.Notify, asked.contains(u'n'));
        QCOMPARE(line.Help, asked.contains(u'h'));
        QCOMPARE(line.Version, asked.contains(u'v'));
    }
};

// No application object is created; the parser gets its words straight from the table.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
