#include "app/CommandLine.h"

#include "app/StartupDelay.h"
#include "text/Translate.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

namespace karbules {

namespace {

// The unknown options in our own words: Qt's translations load only with
// the window, after the command line was answered.
std::string ParserError(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    const std::string names = unknown.join(QStringLiteral(", ")).toLocal8Bit().toStdString();
    if (unknown.size() == 1) return FormatText(TranslateCore("Unknown option '%s'."), {names});
    if (unknown.size() > 1) return FormatText(TranslateCore("Unknown options: %s."), {names});
    return parser.errorText().toLocal8Bit().toStdString();
}

} // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    TCommandLine line;
    line.Delayed = IsDelayedStart(arguments);
    // The parser reads its first word as the program's name.
    QStringList words{QStringLiteral("karbules")};
    for (std::size_t i = line.Delayed ? 1 : 0; i < arguments.size(); ++i)
        words << QString::fromLocal8Bit(arguments[i]);

    QCommandLineParser parser;
    // "-delay" is one word, not five letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption notify(QStringLiteral("notify"));
    const QCommandLineOption next(QStringLiteral("next"));
    const QCommandLineOption delay(QStringLiteral("delay"));
    // A desktop's session manager starts the program again with the session
    // Qt gave it; QApplication takes that option itself.
    QCommandLineOption session(QStringLiteral("session"), QString(), QStringLiteral("id"));
    session.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({help, version, notify, next, delay, session});
    if (!parser.parse(words)) {
        line.Error = ParserError(parser);
        return line;
    }
    if (parser.isSet(delay)) {
        line.Error = TranslateCore("-delay counts only as the first argument.");
        return line;
    }
    line.Notify = parser.isSet(notify);
    line.Next = parser.isSet(next);
    line.Help = parser.isSet(help);
    line.Version = parser.isSet(version);
    return line;
}

} // namespace karbules
