// One proposed name for a file, read from its contents: the name without and
// with the file's extension, a ranking score (larger is better) and the
// normalised box (origin lower left) of the text it came from; the zero box
// for a name taken from a PDF's text layer.
#pragma once

#include <QRectF>
#include <QString>
#include <QUuid>

struct SmartRenameCandidate {
    QString id;
    QString baseName;
    QString fullName;
    double score = 0;
    QRectF sourceBox;

    // A fresh id; fullName = baseName + "." + ext, or baseName without one.
    SmartRenameCandidate(const QString& baseName, const QString& ext, double score, const QRectF& sourceBox)
        : id(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()), baseName(baseName),
          fullName(ext.isEmpty() ? baseName : baseName + QLatin1Char('.') + ext), score(score), sourceBox(sourceBox) {}

    bool operator==(const SmartRenameCandidate&) const = default;
};
