// What a drop on the tray item does: the URLs are sorted into one folder,
// one file or several, and each case goes to the application through the
// links. A drop is a handful of paths, so their few stat calls run here on
// the main thread.
#include "companion/MenuBarDropHandler.h"

#include "Platform/PathText.h"
#include "components/StringTable.h"
#include "folders/TooBroadFolders.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// The local files and folders among the URLs, in their order, each with its
// symbolic links resolved. Web links never count, even when their path
// happens to name something on this disk.
QStringList existingLocalPaths(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        const QString canonical = QFileInfo(url.toLocalFile()).canonicalFilePath();
        if (!canonical.isEmpty()) paths << canonical;
    }
    return paths;
}

// Paths compare as texts, canonically equivalent Unicode forms counting as
// equal: a folder name typed decomposed matches the same name stored composed.
bool samePath(const QString& a, const QString& b) {
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

} // namespace

MenuBarDropHandler::MenuBarDropHandler(Links links) : m_links(std::move(links)) {}

const QStringList& MenuBarDropHandler::pictureExtensions() {
    static const QStringList list{QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                  QStringLiteral("heic"), QStringLiteral("webp"), QStringLiteral("gif"),
                                  QStringLiteral("tiff"), QStringLiteral("bmp"),  QStringLiteral("avif")};
    return list;
}

const QStringList& MenuBarDropHandler::videoExtensions() {
    static const QStringList list{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
                                  QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("webm")};
    return list;
}

const QStringList& MenuBarDropHandler::codeExtensions() {
    static const QStringList list{QStringLiteral("swift"), QStringLiteral("ts"), QStringLiteral("js"),
                                  QStringLiteral("py"),    QStringLiteral("rs"), QStringLiteral("go"),
                                  QStringLiteral("cpp"),   QStringLiteral("c"),  QStringLiteral("h")};
    return list;
}

void MenuBarDropHandler::handleDroppedUrls(const QList<QUrl>& urls) {
    const QStringList paths = existingLocalPaths(urls);
    if (paths.isEmpty()) return;
    if (paths.size() >= 2) {
        stageAll(paths);
        return;
    }
    if (QFileInfo(paths.first()).isDir())
        handleDroppedFolder(paths.first());
    else
        handleDroppedFile(paths.first());
}

void MenuBarDropHandler::handleDroppedFolder(const QString& folder) {
    const QStringList roots = m_links.indexedFolders ? m_links.indexedFolders() : QStringList{};
    const bool indexed = std::any_of(roots.begin(), roots.end(), [&](const QString& root) { return samePath(root, folder); });
    if (indexed) {
        if (m_links.openBrowsingWindow) m_links.openBrowsingWindow();
        if (m_links.setBrowsingQuery) m_links.setBrowsingQuery(QStringLiteral("path:\"") + folder + u'"');
        toastQuoting(QStringLiteral("Viewing index for %@"), PathText::lastComponent(folder), QStringLiteral("folder"));
        return;
    }
    // A drop adds without asking, so the root and the home folder are
    // refused here rather than indexed whole.
    if (const auto refusal = TooBroadFolders::refusal(folder)) {
        toast(*refusal, TooBroadFolders::refusalIcon);
        return;
    }
    if (m_links.addFolder) m_links.addFolder(folder);
}

void MenuBarDropHandler::handleDroppedFile(const QString& path) {
    const QString extension = PathText::extensionOf(path).toLower();
    const QString name = PathText::lastComponent(path);
    if (m_links.openBrowsingWindow) m_links.openBrowsingWindow();
    if (pictureExtensions().contains(extension)) {
        if (m_links.searchByPicture) m_links.searchByPicture(path);
        toastQuoting(QStringLiteral("Searching similar to %@"), name, QStringLiteral("camera.metering.spot"));
        return;
    }
    if (videoExtensions().contains(extension)) {
        if (m_links.showFileInfo) m_links.showFileInfo(ResultRow::fromFile(path, FileKind::video));
        toastQuoting(QStringLiteral("Loaded video %@"), name, QStringLiteral("play.rectangle"));
        return;
    }
    const FileKind kind = extension == QLatin1String("pdf")       ? FileKind::pdf
                          : codeExtensions().contains(extension) ? FileKind::code
                                                                 : FileKind::doc;
    if (m_links.showFileInfo) m_links.showFileInfo(ResultRow::fromFile(path, kind));
    toastQuoting(QStringLiteral("Inspecting %@"), name, QStringLiteral("info.circle"));
}

void MenuBarDropHandler::stageAll(const QStringList& paths) {
    if (m_links.stage)
        for (const QString& path : paths) m_links.stage(path);
    if (m_links.showStagingShelf) m_links.showStagingShelf(4.0);
    toast(StringTable::formatted(QStringLiteral("Staged %lld files to Tallow Shelf"), {qint64(paths.size())}),
          QStringLiteral("tray.and.arrow.down.fill"));
}

void MenuBarDropHandler::toast(const QString& message, const QString& icon) const {
    if (m_links.toast) m_links.toast(message, icon);
}

void MenuBarDropHandler::toastQuoting(const QString& key, const QString& name, const QString& icon) const {
    const QString message = StringTable::formatted(key, {name});
    if (m_links.quotingToast)
        m_links.quotingToast(message, StringTable::formatted(key, {QString()}), icon);
    else
        toast(message, icon);
}
