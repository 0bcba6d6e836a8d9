// The model behind the first-run window: the step of the four-step walk
// (welcome, folders, model, ready), the folder choice being edited with its
// skipped file types, whether each chosen folder can be read, and the
// hot-key test. The window's views read it and call its operations; the
// last step hands the choice to the application (OnboardingLink) and opens the library.
// Main thread; every delayed step and completion holds the state weakly.
#pragma once

#include "folders/FolderChoices.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class OnboardingLink;
class QWidget;

enum class FolderAccessStatus { granted, pending, denied };

// One chosen folder and whether it can be listed; `id` is its canonical path.
struct FolderAccessRow {
    QString id;
    QString url;
    FolderAccessStatus status = FolderAccessStatus::pending;
    bool operator==(const FolderAccessRow&) const = default;
};

class OnboardingState : public QObject {
    Q_OBJECT
public:
    enum class Step { welcome = 0, folders = 1, model = 2, ready = 3 };
    enum class FolderScope { all, custom };
    static QList<Step> allSteps() { return {Step::welcome, Step::folders, Step::model, Step::ready}; }
    // None outside 0 to 3.
    static std::optional<Step> stepFromRaw(int raw);
    // "welcome", "folders", "model", "ready".
    static QString stepName(Step step);
    static std::optional<Step> stepNamed(const QString& name);

    explicit OnboardingState(OnboardingLink& app, QObject* parent = nullptr);
    ~OnboardingState() override;

    // Observed state: every change emits changed().
    Step step() const { return m_step; }
    bool isMovingForward() const { return m_isMovingForward; }
    FolderScope folderScope() const { return m_folderScope; }
    FolderChoices& folders() { return *m_folders; }
    const FolderChoices& folders() const { return *m_folders; }
    const QString& skippedTypesText() const { return m_skippedTypesText; }
    void setSkippedTypesText(const QString& text);
    const QList<FolderAccessRow>& accessRows() const { return m_accessRows; }
    bool isVerifying() const { return m_isVerifying; }
    bool hasFullDiskAccess() const { return m_hasFullDiskAccess; }
    bool isCheckingFullDisk() const { return m_isCheckingFullDisk; }
    bool hotkeyTested() const { return m_hotkeyTested; }
    const QImage& appIcon() const { return m_appIcon; }
    qint64 verificationGeneration() const { return m_verificationGeneration; }
    OnboardingLink& app() const { return m_app; }

    // Installed by OnboardingController: closes the window; hands it out.
    std::function<void()> close = [] {};
    std::function<QWidget*()> windowProvider = [] { return nullptr; };

    // The step machine.
    void go(Step target);
    void next();
    void back();
    void finish();

    // Folder access.
    static QStringList candidates();
    // The same choice from its inputs: the "onboardingLocations" text, the
    // "defaultsSuite" text and the standard folders (kept only when they
    // exist as folders).
    static QStringList candidates(const std::optional<QString>& locations, const std::optional<QString>& suite,
                                  const QStringList& standard);
    static QStringList standardFolders(const QString& home);
    // The user's standard folders as the desktop names them (XDG user
    // folders: Desktop, Documents, Downloads, Pictures, Videos, Music), in
    // canonical form; a kind the desktop points at the home folder itself is
    // left out.
    static QStringList userStandardFolders();
    static FolderSelection initialSelection(const QStringList& candidates, const QStringList& existing,
                                            const QStringList& excluded);
    void prepareAccessRows();
    FolderAccessStatus status(const QString& url) const;
    bool hasPendingSelectedFolders() const;
    int pendingSelectedCount() const;
    void toggleFolder(const QString& url);
    void unlockFolderRow(const FolderAccessRow& row, QWidget* window);
    void unlockURL(const QString& url);
    void allowAllFolders();
    void addFolders(QWidget* window);
    // Full Disk Access has no counterpart on Linux: the probe reads folders
    // that may exist under a home folder and nothing here asks for more.
    static bool checkFullDiskAccess();
    static bool checkFullDiskAccess(const QString& home);
    // Whether the system has a Full Disk Access grant at all: not on Linux,
    // so the views leave its card out and nothing reports it as given.
    static constexpr bool fullDiskAccessExists() { return false; }
    void recheckFullDiskAccess();
    static void openFullDiskSettings();

    // Window, icons and the hot-key tester.
    void setupHotkeyTester();
    QString hotkeyDisplay() const;
    QImage icon(const QString& url);
    static QImage rasterized(const QImage& image, double points, double scale);
    // The main screen's pixel density, or 2 without a screen.
    static double screenScale();
    // How many folder icons were drawn (each path once).
    int iconRenders() const { return m_iconRenders; }

Q_SIGNALS:
    void changed();

private:
    void setStatus(FolderAccessStatus status, const QString& id);
    void allowNext(QList<FolderAccessRow> rows);
    void setFullDiskAccess(bool value);

    OnboardingLink& m_app;
    Step m_step = Step::welcome;
    bool m_isMovingForward = true;
    FolderScope m_folderScope = FolderScope::all;
    std::unique_ptr<FolderChoices> m_folders;
    QString m_skippedTypesText;
    QList<FolderAccessRow> m_accessRows;
    bool m_isVerifying = false;
    bool m_hasFullDiskAccess = false;
    bool m_isCheckingFullDisk = false;
    bool m_hotkeyTested = false;
    QImage m_appIcon;
    QHash<QString, QImage> m_folderIcons;
    qint64 m_verificationGeneration = 0;
    int m_iconRenders = 0;
};
