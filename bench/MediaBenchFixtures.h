// The media benchmarks' fixtures: a private temporary folder for the run and
// ffmpeg to make videos and sounds in it (quiet, never waiting on input).
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace MediaBenchFixtures {

inline QTemporaryDir& scratch() {
    static QTemporaryDir folder;
    return folder;
}

// Runs ffmpeg with `arguments`; true when it finished without an error within 30 minutes.
inline bool ffmpeg(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-nostdin", "-y"} + arguments);
    return process.waitForFinished(1800000) && process.exitCode() == 0;
}

} // namespace MediaBenchFixtures
