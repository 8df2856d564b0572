/*
 * Turns the outcome of adding collections into message boxes, shown one after another in the order
 * the outcome lists the files; with nothing to tell, no box appears.
 */
#include "ui/AddedReport.h"

#include "platform/Desktop.h"
#include "ui/ByteText.h"
#include "ui/MessageCaptions.h"
#include "ui/StatusTexts.h"

#include <QCoreApplication>
#include <QStringList>

using karbules::TMsgButtons;
using karbules::TMsgIcon;

void ReportAddTrouble(karbules::TDesktop& desktop, QWidget* owner,
                      const karbules::TAddOutcome& outcome) {
    for (const auto& file : outcome.NotKarbuleFiles)
        desktop.MessageBox(owner, NotAKarbuleFileCaption(), NotAKarbuleFileText(PathText(file)),
                           TMsgIcon::Warning, TMsgButtons::Ok);
    // Without this, an add that went well would still end in an empty error box.
    if (outcome.Failures.empty()) return;
    QStringList failures;
    for (const auto& failure : outcome.Failures)
        failures << PathText(failure);
    desktop.MessageBox(owner, QCoreApplication::translate("TfMain", "Error"), failures.join(u'\n'),
                       TMsgIcon::Error, TMsgButtons::Ok);
}
