#include "NotifyKarbule.h"

#include "Picking.h"
#include "Session.h"
#include "TextEncoding.h"

#include <ostream>

namespace karbules {

int NotifyKarbule(TNotifier& notifier, const std::string& iniFileName, TRandom& random,
                  std::ostream& err) {
    try {
        TSession session(iniFileName);
        const TNextOutcome next = session.Next({}, random);
        if (next.Status != TNextStatus::Picked) {
            notifier.Notify(QString::fromUtf8(NoKarbuleFilesCaption),
                            QString::fromUtf8(NoKarbuleFilesText));
            return 1;
        }
        // Stored once the service took it; a failure leaves the walk as it was.
        notifier.Notify(QStringLiteral("Karbules"),
                        QString::fromStdString(KarbuleToUtf8(next.Pick.Lines)));
        session.StorePending();
        return 0;
    } catch (const std::exception& error) {
        err << "karbules: " << error.what() << '\n';
        return 1;
    }
}

} // namespace karbules
