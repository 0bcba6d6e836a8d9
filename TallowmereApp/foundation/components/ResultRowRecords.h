// The stored records a result row can be built from, as the row reads them:
// a pinned file, a recently opened file and a collection entry. The stores
// that keep these records convert their own types into these before they
// ask for rows, so the row depends on no store.
#pragma once

#include <QMap>
#include <QString>
#include <QUuid>
#include <optional>

struct PinnedRowRecord {
    QString filePath;
    QString fileName;
    QString kindRaw;
    double pinnedAt = 0;
    std::optional<QString> segmentRaw;
    std::optional<qint64> segmentID;
    std::optional<double> loc;
    std::optional<double> locEnd;
    std::optional<double> focus;
    std::optional<QString> excerpt;
    std::optional<qint64> cachedSize;
    std::optional<double> cachedModified;
    QMap<QString, QString> info;
    bool isFolder = false;
};

struct RecentRowRecord {
    QString filePath;
    QString fileName;
    QString kindRaw;
    double openedAt = 0;
    std::optional<QString> segmentRaw;
    std::optional<qint64> segmentID;
    std::optional<double> loc;
    std::optional<double> locEnd;
    std::optional<double> focus;
    std::optional<QString> excerpt;
    std::optional<qint64> cachedSize;
    QMap<QString, QString> info;
};

struct CollectionRowRecord {
    QUuid id;
    QString filePath;
    QString fileName;
    QString kind;
    std::optional<double> moment;
    std::optional<double> momentEnd;
    std::optional<qint64> page;
    std::optional<QString> excerpt;
    double addedAt = 0;
    std::optional<qint64> cachedSize;
    std::optional<double> cachedModified;
};
