// Stand-ins for the subsystems the shell calls that are not built yet: each
// call is logged ("stand-in: engine setFolders [...]") and kept in `calls`,
// which the tests read. Questions get the calm answer (nothing visible,
// registration succeeded, confirmation refused unless told otherwise).
// Toasts, screen captures and settings refreshes are recorded too, then go
// on to the real objects through the hooks the assembly hands.
#pragma once

#include "appcore/ShellLinks.h"

#include <QStringList>
#include <functional>

class LoggingStandIns : public EngineLink, public PanelLink, public BrowsingWindowLink, public ShellUI {
public:
    explicit LoggingStandIns(bool log = true) : m_log(log) {}

    ShellServices services() { return {this, this, this, this}; }

    QStringList calls;
    bool confirmAnswer = false;
    // The application asks the user here; without it the answer is confirmAnswer.
    std::function<bool(const QString&, const QString&)> confirmer;
    QString panelQuery;
    bool panelVisible = false;
    bool windowVisible = false;

    // EngineLink
    void start() override;
    void setPaused(bool paused) override;
    void setFolders(const QStringList& roots, const QStringList& excluded, const QStringList& excludedTypes) override;
    void setCodeFolders(const QStringList& roots, const QStringList& excluded) override;
    void volumesChanged() override;
    void setBackfillBlocker(const std::optional<QString>& blocker) override;
    void setHeldUntil(const std::optional<double>& date) override;
    void modelArrived() override;
    void rescan() override;
    void moveFileInIndex(const QString& from, const QString& to) override;
    void deleteFileFromIndex(const QString& path) override;
    void open(const QString& path, const QString& kind, std::optional<double> location,
              const std::optional<QString>& excerpt) override;
    // PanelLink
    void show(bool preservingQuery) override;
    void hide() override;
    void toggle() override;
    QString query() const override { return panelQuery; }
    void setQuery(const QString& query) override;
    bool isVisible() const override { return panelVisible; }
    // BrowsingWindowLink
    void show(const std::optional<QString>& query, const std::optional<QString>& kind) override;
    void browse(const QString& section) override;
    void inspect(const QString& path, const QString& kind) override;
    void findRelated(const QString& path) override;
    bool isWindowVisible() const override { return windowVisible; }
    QWidget* window() const override { return nullptr; }
    // ShellUI
    void toast(const QString& message, const QString& icon) override;
    void quotingToast(const QString& message, const QString& ruleText, const QString& icon) override;
    void captureScreenshot(const QString& prefix, const QStringList& flags) override;
    bool confirm(const QString& message, const QString& detail) override;
    void refreshSettings() override;
    // Runs after the record (the assembly hands the settings model's refresh).
    std::function<void()> onRefreshSettings;
    // Runs after the record (the assembly hands the toast presenter); the
    // rule text is the message itself unless the message quotes a name.
    std::function<void(const QString& message, const QString& ruleText, const QString& icon)> onToast;
    // Runs after the record (the assembly hands the real capture).
    std::function<void(const QString& prefix, const QStringList& flags)> onCaptureScreenshot;

private:
    void record(const QString& call);
    bool m_log;
};
