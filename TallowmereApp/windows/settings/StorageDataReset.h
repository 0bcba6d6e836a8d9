// The Storage pane's "Remove models and index": stops the duplicate scan, the
// model download and the engine, removes the model files and the index's
// files on a pool thread, then reads the model's state again, empties the
// thumbnail caches, refreshes the settings model and reports one line.
//
// The removal deletes only entries this application made, by name: the model
// files (with their partial and staged downloads and the CACHEDIR.TAG it
// wrote), the index databases with their journals and the logs. It never
// empties a folder wholesale, so a models or index folder the user pointed at
// ~/Documents loses nothing of theirs; the home folder, "/", a relative path
// and anything that is not a folder are refused outright. The folders
// themselves go only when nothing else is left in them.
//
// start() runs on the GUI thread; removeData() is what the pool thread runs
// (blocking, any thread). One reset at a time: the pane disables its buttons.
#pragma once

#include "Platform/AppPaths.h"
#include <QDir>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class AppModel;
class SettingsBackend;
class SettingsState;

class StorageDataReset {
public:
    struct Outcome {
        QString text;
        bool isError = false;
        bool operator==(const Outcome&) const = default;
    };

    // Runs the steps in order and calls `done` on the GUI thread with the
    // result line. Backend, state and model must live until then (they live
    // as long as the application); the caller's pane may go meanwhile.
    static void start(SettingsBackend& backend, SettingsState& state, const AppModel& model,
                      std::function<void(const Outcome&)> done, const QString& home = AppPaths::home());

    // Removes the known entries of both folders, models first; a folder that
    // does not exist is skipped. Gives the first problem's description, or
    // none when everything that existed is gone.
    static std::optional<QString> removeData(const QString& modelsDirectory, const QString& indexDirectory,
                                             const QString& home = AppPaths::home());

    // Why `folder` must not be touched ($HOME, "/", relative, not a folder),
    // or none. A folder that does not exist is no problem.
    static std::optional<QString> refusal(const QString& folder, const QString& home);
    // The names in the models folder that belong to the download.
    static bool isModelEntry(const QString& name);
    // The application's logs, which live in the index folder.
    static const QStringList& logNames();

    // The result lines.
    static Outcome outcome(const std::optional<QString>& problem);
};
