#include "platform/AutostartEntry.h"

#include "os/UserFolders.h"
#include "store/AtomicFile.h"
#include "text/KarbuleError.h"

#include <QFile>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace karbules {

namespace {

const char* const WriteFailureText = "Unable to write to";

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Inside a quoted argument these four characters need a backslash.
QString QuoteArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// The escapes of every string value, applied after the Exec quoting; a raw
// line break would otherwise end the value and start a line of its own.
QString EscapeStringValue(const QString& value) {
    QString escaped;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

QString AutostartEntryPath() {
    return QFile::decodeName(QByteArray::fromStdString(ConfigHome())) +
           QStringLiteral("/autostart/karbules.desktop");
}

QString AutostartExecValue(const QString& executablePath, bool notify) {
    // "-delay" stays first: only the first argument asks for the wait.
    QString exec = QuoteArgument(executablePath) + QStringLiteral(" -delay");
    if (notify) exec += QStringLiteral(" --notify");
    exec.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return EscapeStringValue(exec);
}

QString AutostartEntryText(const QString& executablePath, bool notify) {
    // TryExec: the desktop skips the entry once the program is gone (a
    // removed package leaves the entry in the user's home behind).
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Karbules\n"
                          "Comment=Shows a saying, a quotation or a joke at login\n"
                          "Icon=karbules\n"
                          "TryExec=") +
           EscapeStringValue(executablePath) + QStringLiteral("\nExec=") +
           AutostartExecValue(executablePath, notify) +
           QStringLiteral("\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n");
}

void WriteAutostartEntry(const QString& entryPath, const QString& executablePath, bool notify) {
    const std::string path = LocalPath(entryPath);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error) RaiseFileError(WriteFailureText, path, error.value());
    WriteFileAtomically(path, AutostartEntryText(executablePath, notify).toUtf8().toStdString(),
                        WriteFailureText);
}

void RemoveAutostartEntry(const QString& entryPath) {
    const std::string path = LocalPath(entryPath);
    if (::unlink(path.c_str()) == 0) return;
    const int reason = errno;
    // Under a parent that is no folder the entry cannot exist either.
    if (reason == ENOENT || reason == ENOTDIR) return;
    RaiseFileError("Unable to remove", path, reason);
}

} // namespace karbules
