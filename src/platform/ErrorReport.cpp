#include "platform/ErrorReport.h"

#include <QCoreApplication>

namespace karbules {

QString ErrorReportText(const QString& message) {
    if (message.endsWith(QLatin1Char('.'))) return message;
    return message + QLatin1Char('.');
}

void ShowErrorReport(QWidget* owner, TDesktop& desktop, const QString& message) {
    try {
        desktop.MessageBox(owner, QCoreApplication::translate("TfMain", "Karbules"),
                           ErrorReportText(message), TMsgIcon::Error, TMsgButtons::Ok);
    } catch (...) {
        // Nothing is left to report with; the program goes on.
    }
}

} // namespace karbules
