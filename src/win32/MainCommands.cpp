/*
 * Passes the window's commands to one TSession, which is kept for the object's life together with
 * one random generator. Next leaves a pick pending, to be settled by StorePending or DropPending;
 * writing options, selecting and resetting store it first. Favourites and saved karbules go to
 * their files without the session.
 */
#include "win32/MainCommands.h"

#include "pick/IndexFile.h"
#include "session/Favorites.h"
#include "session/SettingsLocation.h"
#include "store/AtomicFile.h"
#include "win32/StatusTexts.h"
#include "win32/Wide.h"

using namespace karbules;

TMainCommands::TMainCommands(std::string iniFileName, std::string executablePath)
    : FSession(std::move(iniFileName)), FExecutablePath(std::move(executablePath)),
      FRandom(SeedFromClock()) {}

std::int32_t TMainCommands::StoredStartupDelay(const std::string& iniFileName) {
    // A session of its own, so the delay can be read before a TMainCommands exists.
    TSession session(iniFileName);
    TStoredOptions options;
    session.ReadOptions(options);
    return options.Settings.StartupDelay;
}

TStoredOptions TMainCommands::ReadOptions(const TStoredOptions& defaults, std::string& warning) {
    TStoredOptions options = defaults;
    FSession.ReadOptions(options);
    warning = FSession.SelectionWarning();
    return options;
}

void TMainCommands::WriteOptions(const TStoredOptions& options) {
    FSession.StorePending();
    FSession.WriteOptions(options);
}

std::string TMainCommands::DefaultFavoritesFile() const {
    return karbules::DefaultFavoritesFile(FExecutablePath, FSession.FileName());
}

std::optional<TPickResult> TMainCommands::Next(bool pondered) {
    TNextRequest request;
    request.Pondered = pondered;
    TNextOutcome outcome = FSession.Next(request, FRandom);
    if (outcome.Status != TNextStatus::Picked) return std::nullopt;
    // Pick is a member of a local, which a plain return would copy.
    return std::move(outcome.Pick);
}

void TMainCommands::StorePending() {
    FSession.StorePending();
}

void TMainCommands::DropPending() {
    FSession.DropPending();
}

void TMainCommands::RecordShown(TStringList lines) {
    FSession.RecordShown(std::move(lines));
}

const TStringList& TMainCommands::ShowPrevious() {
    return FSession.ShowPrevious();
}

int TMainCommands::CreateIndexes(const std::vector<std::string>& karbuleFiles,
                                 const std::function<void(const std::string&)>& notAKarbuleFile) {
    return TSession::CreateIndexes(karbuleFiles, notAKarbuleFile);
}

void TMainCommands::Select(const std::vector<std::string>& indexFiles) {
    // A pick still pending is stored before the selection it came from is replaced.
    FSession.StorePending();
    FSession.Select(indexFiles);
}

void TMainCommands::Reset() {
    FSession.StorePending();
    FSession.Reset();
}

void TMainCommands::AppendToFavorites(const std::string& favoritesFile, const TStringList& lines) {
    // The namespace is needed: the bare name would find this member, which would call itself
    // without end.
    karbules::AppendToFavorites(favoritesFile, lines);
}

TStringList TMainCommands::ReadFavorites(const std::string& favoritesFile) {
    TFavoritesView view = karbules::ReadFavorites(favoritesFile);
    // Of 1000 bytes with 300 left out, the note gets 700 and 1000; the empty line parts it from
    // the entries.
    if (view.LeftOutBytes > 0)
        view.Lines.insert(
            view.Lines.begin(),
            {Narrow(FavoritesLeftOutText(view.FileBytes - view.LeftOutBytes, view.FileBytes)), ""});
    return std::move(view.Lines);
}

void TMainCommands::SaveKarbule(const std::string& file, const std::string& bytes) {
    WriteFileAtomically(file, bytes, "Cannot create file");
}
