// The folders step of the first-run window: the heading and the folder card
// (summary, "Add Folder…", "Allow All" while a chosen folder lacks access,
// and the folder list, shown whole up to 204 high and scrolling beyond).
// Linux has no Full Disk Access to ask for, so the step shows no card for
// it. GUI thread.
#pragma once

#include <QStringList>
#include <QWidget>

class OnboardingFolderRow;
class OnboardingState;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SmoothActionButton;

class FoldersStepView : public QWidget {
    Q_OBJECT
public:
    FoldersStepView(OnboardingState& state, QWidget* parent = nullptr);
    void refresh();

    // "No folders selected", "3 folders", "3 folders · 1 need permission".
    static QString summary(int chosen, int pending);
    // The list's height for its content: rows and the lines between them,
    // at most listLimit.
    static int listHeight(int rows);
    static constexpr int listLimit = 204;

    QScrollArea* list() const { return m_scroll; }
    QList<OnboardingFolderRow*> rows() const { return m_rows; }
    SmoothActionButton* allowAllButton() const { return m_allowAll; }
    QLabel* summaryLabel() const { return m_summary; }

private:
    void rebuildRows();

    OnboardingState& m_state;
    QLabel* m_summary;
    SmoothActionButton* m_allowAll;
    QScrollArea* m_scroll;
    QVBoxLayout* m_listColumn;
    QStringList m_shownRows;
    QList<OnboardingFolderRow*> m_rows;
};
