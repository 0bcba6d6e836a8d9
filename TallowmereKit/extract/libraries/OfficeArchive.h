// Reads named entries out of the zip container of an Office Open XML or
// OpenDocument file through libarchive. Used by the document reader; one
// instance per read, on the caller's thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class ReadableFile;

class OfficeArchive {
public:
    explicit OfficeArchive(QString path);
    ~OfficeArchive();

    // False when the file is missing, unreadable or not a zip; error() says why.
    bool isOpen() const { return m_open; }
    const QString& error() const { return m_error; }
    QStringList entryNames() const { return m_names; }

    // The whole entry, or nothing (with error()) when it is absent, damaged or
    // larger than the cap that guards against decompression bombs.
    std::optional<QByteArray> read(const QString& entry);

    static constexpr qint64 largestEntry = 64LL * 1024 * 1024;

private:
    QString m_path;
    std::unique_ptr<ReadableFile> m_file;
    bool m_open = false;
    QString m_error;
    QStringList m_names;
};
