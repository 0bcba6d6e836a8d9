// ChooserText: number formatting for the chooser.
#include "shell/ChooserText.h"

#include "folders/FolderChoices.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

namespace ChooserText {

// Rounding comes before the unit is picked, so 999,600,000 bytes become 1,000,000,000 and read as
// 1.00 GB, not 1000 MB. Below 10,000,000 bytes a megabyte figure keeps one decimal. Digits follow
// the user's locale.
QString sizeText(double bytes) {
    double amount = bytes >= 10'000'000 ? std::round(bytes / 1'000'000) * 1'000'000 : bytes;
    const qint64 whole = qint64(amount);
    if (whole < 1'000'000) return QStringLiteral("%1 KB").arg(QLocale().toString(qint64(std::round(double(whole) / 1000))));
    if (whole < 1'000'000'000) return QStringLiteral("%1 MB").arg(QLocale().toString(double(whole) / 1e6, 'f', whole >= 10'000'000 ? 0 : 1));
    return QStringLiteral("%1 GB").arg(QLocale().toString(double(whole) / 1e9, 'f', 2));
}

QString firstPass(double seconds) {
    if (seconds < 0.5) return QStringLiteral("< 1 s");
    return QStringLiteral("\u2248 ") + roughDuration(seconds);
}

QString summary(const FolderChoices& choices) {
    auto tr = [](const char* text) { return QCoreApplication::translate("AddFolders", text); };
    if (!choices.changesSomething()) return tr("Check the folders to add");
    // One row without an estimate holds back the whole line, so a partial total is never shown as
    // the full one.
    for (const QString& row : choices.rows())
        if (!choices.estimates().contains(row)) return tr("Looking at the folders\u2026");
    const double total = choices.totalSeconds();
    const QString duration = total < 1 ? tr("under a second") : QStringLiteral("about ") + roughDuration(total);
    // Code folders return here, so their line gives the size and never mentions later work.
    if (choices.code()) return tr("Adds %1 of indexing and %2").arg(duration, sizeText(choices.totalBytes()));
    // Later work under 30 seconds is left out: 20 seconds of it gives the plain line below.
    if (choices.totalLaterSeconds() >= 30)
        return tr("Adds %1 of indexing, and %2 more for long files").arg(duration, roughDuration(choices.totalLaterSeconds()));
    return tr("Adds %1 of indexing").arg(duration);
}

} // namespace ChooserText
