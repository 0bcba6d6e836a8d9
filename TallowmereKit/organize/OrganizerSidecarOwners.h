// Which main files a sidecar may belong to, by kind: subtitles and edit lists
// go with videos and sounds, lyrics and cue sheets with sounds, XMP and XML
// with videos and pictures. The scan offers a sidecar only to the files of
// its stem that fit. Static tables; any thread.
#pragma once

#include <QString>
#include <QStringList>

class OrganizerSidecarOwners {
public:
    // The files of `candidates` that may own `sidecar` by their kinds; all of
    // them when none fits or the sidecar's kind is unknown. Order kept.
    static QStringList compatibleOwners(const QString& sidecar, const QStringList& candidates);
};
