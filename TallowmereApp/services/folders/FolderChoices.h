// The model behind the folder chooser: candidate folders as rows, the
// FolderSelection being edited, the skipped file types, and the indexing
// helper's estimate of each row, with the sums the sheet shows. Estimate runs
// are numbered; for each folder only the newest run's answer is kept, so an
// old run that finishes late never overwrites a newer one. Main thread.
#pragma once

#include "index/FolderSelection.h"
#include "folders/EstimateFigures.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class FolderChoices : public QObject {
    Q_OBJECT
public:
    // Starts one estimate run for `folders` (with the exclusions, types and
    // code flag) and calls `update` on the main thread once per folder. The
    // returned handle stops the run when destroyed; none when it failed to start.
    using EstimateRunner = std::function<std::shared_ptr<void>(
        const QStringList& folders, const QStringList& excluded, const QStringList& types, bool code,
        std::function<void(const EstimateFigures&)> update)>;

    struct Part {
        double seconds = 0;
        double laterSeconds = 0;
        double bytes = 0;
        QMap<QString, qint64> files;
        void add(const EstimateFigures& estimate, double sign);
        bool operator==(const Part&) const = default;
    };

    FolderChoices(const QStringList& rows, const FolderSelection& selection, const QStringList& types, bool code,
                  EstimateRunner runner = {}, QObject* parent = nullptr);
    ~FolderChoices() override;

    const QStringList& rows() const { return m_rows; }
    const FolderSelection& selection() const { return m_selection; }
    const QStringList& types() const { return m_types; }
    const QHash<QString, EstimateFigures>& estimates() const { return m_estimates; }
    const QSet<QString>& expanded() const { return m_expanded; }
    const std::optional<QString>& note() const { return m_note; }
    bool code() const { return m_code; }
    bool isWaiting(const QString& row) const { return m_runs.contains(row) && !m_estimates.contains(row); }

    void add(const QStringList& folders, bool estimate);
    void skip(const QStringList& folders, bool estimate);
    void unskip(const QString& folder, bool estimate);
    void toggle(const QString& row);
    void toggleSubfolder(const QString& folder);
    void setFolder(const QString& folder, bool on);
    void toggleExpanded(const QString& row);
    void setTypes(const QString& text, bool estimate);
    void startEstimates();
    void estimateAgain(const QString& row) { estimate({row}); }

    std::optional<Part> searchedPart(const QString& row) const;
    QStringList roots() const;
    QStringList skipped() const;
    bool changesSomething() const;
    double totalSeconds() const;
    double totalLaterSeconds() const;
    double totalBytes() const;
    int lastRun() const { return m_run; }
    int runsUnderWay() const { return int(m_helpers.size()); }

    // The default runner: the engine's estimate runs (Estimates).
    static EstimateRunner helperRunner();
    // Ends the runs still under way; their answers are dropped.
    void stopEstimates();

Q_SIGNALS:
    void changed();

private:
    void estimate(const QStringList& folders);
    void accept(const EstimateFigures& estimate, int token);
    void setNote(const std::optional<QString>& note);
    void dropFinishedRuns();

    QStringList m_rows;
    FolderSelection m_selection;
    QStringList m_types;
    QHash<QString, EstimateFigures> m_estimates;
    QSet<QString> m_expanded;
    std::optional<QString> m_note;
    bool m_code;
    FolderSelection m_initial;
    QHash<QString, int> m_runs;
    int m_run = 0;
    // The runs under way by number; a run whose folders have all answered
    // (or been asked again) is dropped, which ends its helper.
    QHash<int, std::shared_ptr<void>> m_helpers;
    EstimateRunner m_runner;
    std::shared_ptr<bool> m_alive;
};
