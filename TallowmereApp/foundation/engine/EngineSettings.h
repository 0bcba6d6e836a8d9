// What the engine takes from the application shell when it is created: the
// folders and values of the settings record, and the services it reports to
// (the log, the status receiver on the main thread, the clock). The
// application controller fills these from AppSettings and AppLog; tests fill
// them by hand and may shorten the time-outs.
#pragma once

#include "engine/EngineStatus.h"
#include "index/Worker.h"

#include <QStringList>
#include <functional>
#include <optional>

struct EngineSettings {
    QString indexDirectory;
    QString modelsDirectory;
    double encoderIdleSeconds = 600;
    QStringList roots;
    QStringList excludedFolders;
    QStringList excludedTypes;  // lower case, no dot
    QStringList codeRoots;
    QStringList codeExcluded;
    double codeQuietSeconds = 60;
    // The indexing helper `furrow`, found beside the application.
    QString helperExecutable;
    // The helper embeds with the models that came with the installation (or
    // needs none): the downloadable model files then count as present.
    bool builtInEmbedder = true;
    // Extra helper arguments of a development run (the "debugHelperArgs"
    // words, given only when a development defaults suite is active).
    QStringList developmentWords;
};

struct EngineHost {
    // One log line (AppLog::write); called on the engine's queues.
    std::function<void(const QString& line)> log;
    // Wall-clock seconds since 1970; tests step it.
    std::function<double()> now;
    // How long a helper told "stop" may take before it is ended.
    double helperStopGrace = 15;
    // The query encoder's client time-outs.
    WorkerTimeouts encoderTimeouts;
    // Quiet and longest waits of the folder watcher (tests shorten them).
    double foldersQuietSeconds = 2.5;
    double foldersLongestWait = 20;
    double foldersLatency = 1.0;
    double codeLatency = 2.0;
    // Where old screenshots are looked for besides the index; none: the
    // usual screenshot folders (tests give their own).
    std::optional<QStringList> screenshotFolders;
};
