// The drives a user would recognise as their own, for the folders settings:
// one record per entry of a mount folder (on Linux /media/$USER,
// /run/media/$USER and /mnt), leaving out hidden entries, recovery and
// start-up names, backup disks and cloud-storage mounts. Caller's thread;
// the listing can block on a dead mount, so the settings pane calls it off
// the main thread.
#pragma once

#include <QString>
#include <QStringList>

struct DetectedStorageLocation {
    QString id;
    QString name;
    QString detail;
    QString path;
    QString iconSystemName;
    bool operator==(const DetectedStorageLocation&) const = default;
};

namespace ConnectedStorageDetector {

QList<DetectedStorageLocation> detectAvailableLocations(const QString& mountFolder);
// Every mount root of this user, in order.
QList<DetectedStorageLocation> detectAvailableLocations();

} // namespace ConnectedStorageDetector
