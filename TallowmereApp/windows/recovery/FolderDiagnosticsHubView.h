// The recovery hub shown in place of results when every chosen folder is
// unavailable: a header, one row per folder with its problem and the actions
// that repair it, and a row of quick recovery actions. The problems come
// from FolderHealth (checked off the main thread), so drawing the hub never
// touches a dead mount. Rebuilt when the settings, the status or the checks
// change. Compact form for the search panel, regular for the window.
#pragma once

#include "appcore/FolderDiagnostic.h"

#include <QWidget>

class AppModel;
class FolderRecoveryLink;
class FolderHealth;
class QVBoxLayout;

class FolderDiagnosticsHubView : public QWidget {
    Q_OBJECT
public:
    FolderDiagnosticsHubView(const AppModel& model, FolderRecoveryLink& app, bool compact, FolderHealth* health = nullptr,
                             QWidget* parent = nullptr);

    // The rows shown, in the order of the chosen folders (tests read it).
    QList<FolderDiagnostic> diagnostics() const;

private:
    void rebuild();
    QWidget* row(const FolderDiagnostic& item);

    const AppModel& m_model;
    FolderRecoveryLink& m_app;
    bool m_compact;
    FolderHealth* m_health;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_clean = nullptr;
};
