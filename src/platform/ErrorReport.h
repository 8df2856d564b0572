#pragma once

#include "platform/Desktop.h"

#include <QCoreApplication>
#include <QString>
#include <exception>
#include <utility>

class QWidget;

namespace karbules {

// The message as the error box shows it: a full stop added when it lacks one.
QString ErrorReportText(const QString& message);

// The error box: caption "Karbules", the error icon, an OK button.
void ShowErrorReport(QWidget* owner, TDesktop& desktop, const QString& message);

// Runs one command; an error that escapes it ends the command and is shown
// in the error box, and the program goes on. Qt lets no exception pass a
// slot, so every handler runs inside this. True when the work ran to its end.
template <typename Work> bool RunGuarded(QWidget* owner, TDesktop& desktop, Work&& work) noexcept {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const std::exception& error) {
        ShowErrorReport(owner, desktop, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowErrorReport(owner, desktop, QCoreApplication::translate("TfMain", "Unknown error"));
    }
    return false;
}

} // namespace karbules
