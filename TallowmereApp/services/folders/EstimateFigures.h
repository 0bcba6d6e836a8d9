// The folder chooser's reading of one estimate line of the helper ("furrow
// estimate --json"): seconds of the first pass, seconds of later work on long
// files, bytes (the room a code index needs), file counts by kind, and the
// same for each direct subfolder. `failed` marks a folder the helper never
// reported; `readable` false one it could not look into.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

struct FolderEstimate;

struct EstimateFigures {
    QString folder;
    double seconds = 0;
    double laterSeconds = 0;
    double bytes = 0;
    QMap<QString, qint64> files;  // kind ("image", "pdf", "doc", "audio", "video", "code") -> count
    bool readable = true;
    bool failed = false;
    QList<EstimateFigures> subfolders;
    bool operator==(const EstimateFigures&) const = default;

    // One JSON line of the helper; none when it is not an estimate.
    static std::optional<EstimateFigures> fromJSONLine(const QByteArray& line);
    static EstimateFigures failedFor(const QString& folder);
    // The figures of one of the engine's estimates.
    static EstimateFigures from(const FolderEstimate& estimate);
};
