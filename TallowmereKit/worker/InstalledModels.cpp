// The installed models and their size on disk.
#include "worker/InstalledModels.h"

#include "worker/DetectorModelFiles.h"
#include "worker/TextModelFiles.h"
#include "Platform/StringTable.h"

#include <QDirIterator>
#include <QFileInfo>
#include <cmath>

namespace InstalledModels {

std::vector<Model> found() {
    std::vector<Model> models;
    const auto add = [&models](const char* name, const std::optional<QString>& folder) {
        if (folder) models.push_back({StringTable::localized(QString::fromUtf8(name)), *folder, bytesOnDisk(*folder)});
    };
    add("Sentence encoder", TextModelFiles::locate());
    add("Object detector", DetectorModelFiles::locate());
    return models;
}

qint64 bytesOnDisk(const QString& folder) {
    qint64 bytes = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) bytes += files.nextFileInfo().size();
    return bytes;
}

QString names(const std::vector<Model>& models) {
    QStringList shown;
    for (const Model& model : models) shown << (shown.isEmpty() ? model.name : model.name.toLower());
    if (shown.size() < 2) return shown.join(QString());
    const QString last = shown.takeLast();
    return StringTable::formatted(QStringLiteral("%@ and %@"), {shown.join(QStringLiteral(", ")), last});
}

qint64 totalBytes(const std::vector<Model>& models) {
    qint64 bytes = 0;
    for (const Model& model : models) bytes += model.bytes;
    return bytes;
}

QString sizeText(qint64 bytes) {
    return QString::number(std::llround(double(bytes) / 1'000'000.0)) + QStringLiteral(" MB");
}

QString statusLine(const std::vector<Model>& models) {
    if (models.empty())
        return StringTable::localized(
            QStringLiteral("Not installed · search matches words and picture features only"));
    return StringTable::formatted(QStringLiteral("Installed with Tallow · %@ on disk · works offline"),
                                  {sizeText(totalBytes(models))});
}

} // namespace InstalledModels
