#include "app/NotifyKarbule.h"

#include "format/TextEncoding.h"
#include "pick/Picking.h"
#include "session/Session.h"
#include "text/Translate.h"

#include <QStringList>
#include <ostream>

namespace karbules {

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
