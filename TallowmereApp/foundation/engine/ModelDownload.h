// Puts the embedding model files into the models folder and keeps an
// observable account of it: for each missing file a copy of the right size in
// the local model cache (or the older models folder) is copied, else the file
// is downloaded with resume, retried after transient failures (2, 5, 15, then
// every 30 s) and waited for while the network is away. Every file is checked
// by size and SHA-256 off the main thread before it takes its final name.
// The models folder carries a CACHEDIR.TAG so backups leave it out. When the
// sentence encoder came with the installation (builtInEmbedder), nothing
// needs downloading and the model counts as present. The user may also hand over files fetched by other
// means; they are recognised by size and get the same check as a download.
// One instance; main thread only.
#pragma once

#include "index/FileFetcher.h"
#include "index/ModelFiles.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

class ModelDownload : public QObject {
    Q_OBJECT
public:
    struct Phase {
        enum class Case { retrying, failed, needed, downloading, verifying, ready };
        Case kind = Case::ready;
        QString reason;  // retrying, failed
        bool operator==(const Phase&) const = default;
    };

    // What the download works with; the defaults are the real ones.
    struct Config {
        QString folder;
        bool builtInEmbedder = true;
        std::vector<ModelFiles::File> files = ModelFiles::all();
        std::function<std::optional<QString>(const ModelFiles::File&)> cachedCopy = ModelFiles::cachedCopy;
        std::function<std::optional<QString>(const ModelFiles::File&)> legacyCopy = ModelFiles::legacyCopy;
        // Bytes the folder's volume has for us; none when unknown.
        std::function<std::optional<qint64>(const QString& folder)> freeSpace;
        FileFetcher::Options fetcher;
        std::function<QString(const ModelFiles::File&)> urlFor;  // tests: a local server
        double retryScale = 1.0;                                  // tests shorten the delays
        std::function<void(const QString&)> log;
    };

    explicit ModelDownload(Config config);
    ~ModelDownload() override;

    void start();
    void cancelForReset();
    void refreshStateAfterDeletion();
    // Asks for model files downloaded by other means (a sheet on `window`, or
    // a modal panel without one) and hands the chosen ones to use().
    void chooseFiles(QWidget* window);
    // Imports those of `paths` that are model files, recognised by size; each
    // is checked like a download before it is installed.
    void use(const QStringList& paths);
    // Both name the same file: equal once cleaned and with links resolved, or
    // the same device and inode; false when either cannot be examined.
    static bool isSameFile(const QString& a, const QString& b);

    // The models folder the files go into.
    const QString& folder() const { return m_config.folder; }
    Phase phase() const { return m_phase; }
    qint64 received() const { return m_received; }
    qint64 total() const { return m_total; }
    double bytesPerSecond() const { return m_bytesPerSecond; }
    std::optional<double> secondsLeft() const;
    QString progressText() const;

    std::function<void()> onReady;

    static constexpr qint64 freeSpaceMargin = 200'000'000;

Q_SIGNALS:
    void changed();

private:
    std::vector<ModelFiles::File> missing() const;
    qint64 completedBytes() const;
    qint64 bytesOnDisk() const;
    void setPhase(Phase phase);
    void next();
    void download(const ModelFiles::File& file);
    void progress(qint64 bytes);
    void finished(const ModelFiles::File& file, const FileFetcher::Outcome& outcome, int token);
    void verify(const ModelFiles::File& file, const QString& staged, double elapsed, int token);
    void log(const QString& line) const;
    QString path(const QString& name) const { return m_config.folder + QLatin1Char('/') + name; }

    Config m_config;
    Phase m_phase;
    qint64 m_received = 0;
    qint64 m_total = 0;
    double m_bytesPerSecond = 0;
    std::unique_ptr<FileFetcher> m_fetcher;
    QTimer m_retry;
    int m_failuresInARow = 0;
    int m_failedChecks = 0;
    std::deque<std::pair<double, qint64>> m_samples;
    double m_fileStarted = 0;
    double m_lastLogged = -1e18;
    int m_attempt = 0;
    QSet<QString> m_chosen;
    std::shared_ptr<bool> m_alive;
};
