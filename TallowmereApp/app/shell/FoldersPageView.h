// The folders page of the browsing window: the indexer's status line, the
// chosen folders and a button to add more, or the recovery hub in their
// place when none of the chosen folders can be reached. The window's
// content area shows it for the folders settings. Main thread.
#pragma once

#include <QWidget>

class AppController;
class QLabel;
class QListWidget;
class QStackedWidget;

class FoldersPageView : public QWidget {
    Q_OBJECT
public:
    explicit FoldersPageView(AppController& app, QWidget* parent = nullptr);

    // 0: the folder list; 1: the recovery hub (tests read it).
    int shownPage() const;
    QListWidget* folderList() const { return m_folders; }

private:
    void refresh();

    AppController& m_app;
    QLabel* m_status;
    QListWidget* m_folders;
    QStackedWidget* m_pages;
};
