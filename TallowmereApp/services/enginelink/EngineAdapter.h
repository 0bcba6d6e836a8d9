// The shell's link to the index engine: it makes the Engine from the settings
// record (index folder, models folder, chosen and code folders, exclusions,
// the helper found beside the application), writes the engine's log lines to
// AppLog, keeps indexing to the user's indexing hours through an
// IndexSchedule, and hands each engine status to the shell as an IndexStatus
// on the main thread. Also the conversions of the engine's status and the
// model download's state into the shell's records.
#pragma once

#include "engine/Engine.h"
#include "engine/ModelDownload.h"
#include "appcore/AppSettings.h"
#include "appcore/ShellLinks.h"

#include <memory>

class IndexSchedule;

class UserDefaults;

class EngineAdapter final : public EngineLink {
public:
    // `helper` is the furrow executable (HelperPath::furrow()); `host` lets
    // tests shorten the engine's waits (its log defaults to AppLog).
    EngineAdapter(const AppSettings& settings, const QString& helper, EngineHost host = {});
    ~EngineAdapter() override;

    static IndexStatus indexStatus(const EngineStatus& status);
    static DownloadState downloadState(const ModelDownload::Phase& phase, qint64 received, qint64 total,
                                       std::optional<double> secondsLeft, const QString& progressText);
    static DownloadState downloadState(const ModelDownload& download);
    // The values the engine takes from the settings record (and, for a
    // development run, the helper words of the standard store).
    static EngineSettings engineSettings(const AppSettings& settings, const QString& helper);
    // A development run's extra helper arguments: the "debugHelperArgs" text
    // split at spaces, only while a "defaultsSuite" is named in `standard`.
    static QStringList developmentWords(const UserDefaults& standard);

    Engine& engine() { return *m_engine; }

    // Opener::dryRun under its older name: while on, opening a file only
    // logs what would open, marked as a dry run, and launches nothing.
    static bool dryRun();
    static void setDryRun(bool on);

    // EngineLink
    void start() override;
    void setPaused(bool paused) override;
    void setFolders(const QStringList& roots, const QStringList& excluded, const QStringList& excludedTypes) override;
    void setCodeFolders(const QStringList& roots, const QStringList& excluded) override;
    void volumesChanged() override;
    void setBackfillBlocker(const std::optional<QString>& blocker) override;
    void setHeldUntil(const std::optional<double>& date) override;
    void modelArrived() override;
    void watchChangedFiles(std::function<void(const QStringList&)> listener) override;
    void watchIndexMoves(std::function<void(const MovedPaths&)> listener) override;
    void recentFilePaths(int limit, std::function<void(QStringList)> reply) override;
    void rescan() override;
    void rebuildDamagedIndex(std::function<void(const QString&, const std::optional<QString>&)> done) override;
    void moveFileInIndex(const QString& from, const QString& to) override;
    void deleteFileFromIndex(const QString& path) override;
    // Records and opens the file through the Opener, at the place the kind
    // gives the location (a second, a page or a line).
    void open(const QString& path, const QString& kind, std::optional<double> location,
              const std::optional<QString>& excerpt) override;

private:
    std::unique_ptr<IndexSchedule> m_schedule;
    std::unique_ptr<Engine> m_engine;
};
