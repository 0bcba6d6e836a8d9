// Thumbnail files on disk, named by digest, trimmed oldest first.
#include "components/ThumbnailDiskCache.h"
#include "Platform/FileSystem.h"

#include "Platform/AppPaths.h"
#include "components/Formatters.h"
#include "extract/libraries/FittedPicture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <sys/stat.h>
#include <vector>

ThumbnailDiskCache& ThumbnailDiskCache::shared() {
    static ThumbnailDiskCache cache(AppPaths::caches() + QStringLiteral("/Thumbnails"));
    return cache;
}

ThumbnailDiskCache::ThumbnailDiskCache(QString folder, qint64 capBytes) : m_folder(std::move(folder)), m_cap(capBytes) {
    ensureFolder();
}

void ThumbnailDiskCache::ensureFolder() const {
    QDir().mkpath(m_folder);
    // Pictures of private files may be in here: only the user reads them.
    ::chmod(QFile::encodeName(m_folder).constData(), 0700);
}

QString ThumbnailDiskCache::revision(const QString& path) {
    return revision(path, path);
}

QString ThumbnailDiskCache::revision(const QString& statPath, const QString& path) {
    const QFileInfo info(statPath);
    qint64 size = 0;
    double time = 0;
    if (info.exists()) {
        size = info.size();
        const QDateTime modified = info.lastModified();
        if (modified.isValid())
            time = modified.toMSecsSinceEpoch() / 1000.0;
    }
    // v3: pictures with a colour table were drawn black and white before.
    return QStringLiteral("v3:") + path + u':' + QString::number(size) + u':' + Formatters::shortestDouble(time);
}

QString ThumbnailDiskCache::key(const QString& revision, int bucket) {
    const QByteArray text = (revision + u':' + QString::number(bucket)).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

QImage ThumbnailDiskCache::load(const QString& key) const {
    QString file = m_folder + u'/' + key + QStringLiteral(".jpg");
    if (!QFileInfo::exists(file)) {
        file = m_folder + u'/' + key + QStringLiteral(".png");
        if (!QFileInfo::exists(file))
            return {};
    }
    return FittedPicture::read(file, 0);
}

bool ThumbnailDiskCache::hasAlpha(const QImage& image) {
    return image.hasAlphaChannel();
}

void ThumbnailDiskCache::save(const QImage& image, const QString& key, bool isPNG) {
    if (image.isNull())
        return;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, isPNG ? "PNG" : "JPEG", isPNG ? -1 : 85))
            return;
    }
    ensureFolder();
    QSaveFile file(m_folder + u'/' + key + (isPNG ? QStringLiteral(".png") : QStringLiteral(".jpg")));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return;
    trimIfNeeded(bytes.size());
}

void ThumbnailDiskCache::clear() {
    {
        std::lock_guard guard(m_lock);
        m_estimate = 0;
    }
    FileSystem::tryRemoveTree(m_folder);
    ensureFolder();
}

void ThumbnailDiskCache::remove(const QString& key) {
    bool removed = false;
    for (const char* extension : {".jpg", ".png"})
        removed = QFile::remove(m_folder + u'/' + key + QLatin1String(extension)) || removed;
    if (!removed)
        return;
    // Counted again at the next save.
    std::lock_guard guard(m_lock);
    m_estimate.reset();
}

qint64 ThumbnailDiskCache::currentBytes() const {
    qint64 total = 0;
    for (const QFileInfo& info : QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden))
        total += info.size();
    return total;
}

void ThumbnailDiskCache::trimIfNeeded(qint64 added) {
    std::lock_guard guard(m_lock);
    // The folder is listed once per run and then followed by the saves; a
    // listing happens again only when the estimate passes the cap.
    if (!m_estimate)
        m_estimate = currentBytes();
    else
        *m_estimate += added;
    if (*m_estimate <= m_cap)
        return;
    QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden);
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() < b.lastModified();
    });
    qint64 total = 0;
    for (const QFileInfo& info : files)
        total += info.size();
    const qint64 goal = m_cap / 10 * 9;
    for (const QFileInfo& info : files) {
        if (total <= goal)
            break;
        if (QFile::remove(info.absoluteFilePath()))
            total -= info.size();
    }
    m_estimate = total;
}
