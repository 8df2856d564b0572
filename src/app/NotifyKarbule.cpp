#include "NotifyKarbule.h"

#include "ByteText.h"
#include "FileList.h"
#include "Picking.h"
#include "Settings.h"
#include "SettingsLock.h"
#include "StaleIndex.h"

#include <ostream>

namespace karbules {

int NotifyKarbule(TNotifier& notifier, const std::string& iniFileName, TRandom& random,
                  std::ostream& err) {
    try {
        // The whole pick, stale indexes rebuilt on the way, as one step
        // among other copies of the program.
        const TSettingsLock lock(iniFileName);
        const TIniFile ini(iniFileName);
        TStoredOptions options;
        LoadOptions(ini, options);
        const TFileList list = LoadFileList(ini, nullptr);
        if (list.IndexFiles.empty()) {
            notifier.Notify(QString::fromUtf8(NoKarbuleFilesCaption),
                            QString::fromUtf8(NoKarbuleFilesText));
            return 1;
        }
        RefreshStaleIndexes(list);
        const TPickResult pick = PickKarbule(iniFileName, list, options.Settings.Pondered, random);
        notifier.Notify(QStringLiteral("Karbules"), DecodeLines(pick.Lines).Lines.join(u'\n'));
        StoreProgress(iniFileName, pick);
        return 0;
    } catch (const std::exception& error) {
        err << "karbules: " << error.what() << '\n';
        return 1;
    }
}

} // namespace karbules
