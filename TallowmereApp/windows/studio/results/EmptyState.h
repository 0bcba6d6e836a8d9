// The centred placeholder of a result area with nothing to show: a large
// symbol, a title of at most two lines, a message, at most one row of
// buttons (a secondary button only beside a primary one), the folders that
// were searched, then either the paused-indexing notice or, while indexing
// runs, its progress ("Indexing your Mac (99% complete)…"; the paused
// notice wins), and last the banner of folders that need permission. The
// content area makes a new one whenever what it shows changes, so the
// notice, the progress and the banner follow the index live. GUI thread.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class SearchModel;
class AppModel;
class StudioAppLink;

struct EmptyStateContent {
    QString symbol;
    QString title;
    QString message;
    QStringList unavailableRoots;
    std::optional<double> progress;
    bool isIndexingPaused = false;
    std::optional<QString> includedFoldersDescription;
    std::optional<QString> actionTitle;
    std::function<void()> onAction;
    std::optional<QString> secondaryActionTitle;
    std::function<void()> onSecondaryAction;
    // The banner's unlock and settings actions (none: the banner's buttons do nothing).
    std::function<void(const QString& folder)> unlockFolder;
    std::function<void()> openPermissions;

    // The no-results state of a finished search: texts from the window
    // model, the index state from the application model, no buttons.
    static EmptyStateContent noResults(const SearchModel& search, const AppModel& model);
};

class EmptyState : public QWidget {
    Q_OBJECT
public:
    explicit EmptyState(EmptyStateContent content, QWidget* parent = nullptr);

    // "Indexing your Mac (99% complete)…": the fraction times 100, cut toward zero.
    static QString progressLine(double progress);
    static QString pausedNotice();
    static QString progressHint();
    // Whether the buttons' row shows, and whether its second button does.
    static bool showsPrimary(const EmptyStateContent& content);
    static bool showsSecondary(const EmptyStateContent& content);

    // The texts the state shows for `content`, top to bottom (the symbol's
    // name is no text): title, message, buttons, folders, notice or progress, banner.
    static QStringList textsOf(const EmptyStateContent& content);

    const EmptyStateContent& content() const { return m_content; }
    QStringList shownTexts() const { return m_texts; }

private:
    EmptyStateContent m_content;
    QStringList m_texts;
};
