// One file kept in the private collection, as the registry
// "vault_registry.json" records it, with the registry's JSON form: an array
// of objects with exactly the keys "id" (upper-case UUID text),
// "originalPath", "fileName", "fileSize", "kind", "vaultRelativePath" and
// "addedAt" (seconds since 2001-01-01 UTC), written compact with "/" escaped.
// Plain values, no I/O.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

struct VaultItem {
    QUuid id;
    QString originalPath;
    QString fileName;
    qint64 fileSize = 0;
    QString kind;
    QString vaultRelativePath;
    double addedAt = 0;  // seconds since 1970

    bool operator==(const VaultItem&) const = default;

    static inline const QString recoveredOrigin = QStringLiteral("Unknown (Recovered)");
    static inline const QString recoveredPrefix = QStringLiteral("Recovered - ");

    // `originalPath` is absolute and not the placeholder of an adopted file.
    bool isOriginalPathKnown() const;
    // "image", "video", "audio", "pdf" or "doc", by the lower-cased extension.
    static QString kindOf(const QString& fileName);
    // The id as canonical upper-case text (8-4-4-4-12).
    static QString idText(const QUuid& id);
    // A stored name is one plain file name: not empty, not "." or "..", no "/"
    // and no NUL. Anything else could reach outside the collection folder.
    static bool isPlainFileName(const QString& name);

    // Throws TallowmereError for text that is not such an array (a missing
    // key, a wrong type, an id that is no UUID).
    static QList<VaultItem> decodeRegistry(const QByteArray& json);
    static QByteArray encodeRegistry(const QList<VaultItem>& items);
};

size_t qHash(const VaultItem& item, size_t seed = 0);
