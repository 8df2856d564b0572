#include "app/NotifyKarbule.h"

#include "format/TextEncoding.h"
#include "pick/Picking.h"
#include "session/Session.h"
#include "text/Translate.h"

#include <QStringList>
#include <ostream>

namespace karbules {

namespace {

const QString Ellipsis = QStringLiteral("\u2026");

// The first line cut to leave room for the ellipsis, at a space in its later
// half where there is one, never inside a character that takes two units.
QString CutLine(const QString& line) {
    QString cut = line.left(NotificationMaxChars - Ellipsis.size());
    if (!cut.isEmpty() && cut.back().isHighSurrogate()) cut.chop(1);
    const qsizetype space = cut.lastIndexOf(u' ');
    if (space > cut.size() / 2) cut.truncate(space);
    return cut + Ellipsis;
}

} // namespace

QString NotificationBody(const QString& karbule) {
    if (karbule.size() <= NotificationMaxChars && karbule.count(u'\n') < NotificationMaxLines)
        return karbule;
    const QStringList lines = karbule.split(u'\n');
    // Room for the line the ellipsis takes.
    const qsizetype room = NotificationMaxChars - 1 - Ellipsis.size();
    QString body;
    int kept = 0;
    for (const QString& line : lines) {
        const qsizetype added = (kept > 0 ? 1 : 0) + line.size();
        if (kept == NotificationMaxLines - 1 || body.size() + added > room) break;
        if (kept > 0) body += u'\n';
        body += line;
        ++kept;
    }
    if (kept == 0) return CutLine(lines.first());
    return body + u'\n' + Ellipsis;
}

int NotifyKarbule(TNotifier& notifier, const std::string& iniFileName, TRandom& random,
                  std::ostream& err) {
    try {
        TSession session(iniFileName);
        const TNextOutcome next = session.Next({}, random);
        if (next.Status != TNextStatus::Picked) {
            // The program's catalogue gives UTF-8, as the notice needs.
            notifier.Notify(QString::fromUtf8(TranslateCore(NoKarbuleFilesCaption)),
                            QString::fromUtf8(TranslateCore(NoKarbuleFilesText)));
            return 1;
        }
        // Stored once the service took it; a failure leaves the walk as it was.
        notifier.Notify(QStringLiteral("Karbules"),
                        NotificationBody(QString::fromStdString(KarbuleToUtf8(next.Pick.Lines))));
        session.StorePending();
        return 0;
    } catch (const std::exception& error) {
        err << "karbules: " << error.what() << '\n';
        return 1;
    }
}

} // namespace karbules
