// What the application shows in place of the browsing window until that
// window is built: the status line, the chosen folders (or the recovery hub
// when none of them can be reached), and buttons to add folders and quit.
// It answers the shell's window requests and logs the ones it can't serve
// (sections, inspecting a file). Main thread.
#pragma once

#include "shell/IndexStatus.h"
#include "shell/ShellLinks.h"

#include <QWidget>

class AppController;
class QLabel;
class QListWidget;
class QStackedWidget;
class QVBoxLayout;
class SearchModel;
class StudioStandInView;

class StandInWindow : public QWidget, public BrowsingWindowLink {
    Q_OBJECT
public:
    StandInWindow();
    // The controller exists after the window; the delegate connects them.
    void attach(AppController& app);
    // Shows the browsing model's search field and rows above the folders.
    void attachStudio(SearchModel& model);
    StudioStandInView* studioView() const { return m_studio; }

    void show(const std::optional<QString>& query, const std::optional<QString>& kind) override;
    void browse(const QString& section) override;
    void inspect(const QString& path, const QString& kind) override;
    void findRelated(const QString& path) override;
    bool isWindowVisible() const override { return isVisible(); }
    QWidget* window() const override { return const_cast<StandInWindow*>(this); }

private:
    void refresh();

    AppController* m_app = nullptr;
    QLabel* m_status;
    QListWidget* m_folders;
    QStackedWidget* m_pages;
    QVBoxLayout* m_column = nullptr;
    SearchModel* m_model = nullptr;
    StudioStandInView* m_studio = nullptr;
    IndexStatus m_lastStatus;
};
