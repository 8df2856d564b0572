#include "platform/DialogFilter.h"

namespace karbules {

namespace {

QStringList GlobsOf(const QString& pattern) {
    QStringList globs;
    for (const QString& part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString glob = part.trimmed();
        if (glob.isEmpty()) continue;
        globs.append(glob == QLatin1String("*.*") ? QStringLiteral("*") : glob);
    }
    return globs;
}

// Descriptions usually repeat their pattern, as in "Text files (*.txt)". Qt
// reads the globs from the last parenthesised group, so that group is
// replaced by the translated globs rather than repeated after it.
QString DescriptionWithoutPattern(const QString& description, const QString& pattern) {
    const QString trimmed = description.trimmed();
    if (!trimmed.endsWith(QLatin1Char(')'))) return trimmed;
    const qsizetype open = trimmed.lastIndexOf(QLatin1Char('('));
    if (open < 0) return trimmed;
    const QString inner = trimmed.mid(open + 1, trimmed.size() - open - 2);
    if (GlobsOf(inner) != GlobsOf(pattern)) return trimmed;
    return trimmed.left(open).trimmed();
}

} // namespace

QStringList ToQtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList globs = GlobsOf(parts[i + 1]);
        if (globs.isEmpty()) continue;
        QString description = DescriptionWithoutPattern(parts[i], parts[i + 1]);
        if (description.isEmpty()) description = globs.join(QLatin1Char(' '));
        result.append(description + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) +
                      QLatin1Char(')'));
    }
    return result;
}

} // namespace karbules
