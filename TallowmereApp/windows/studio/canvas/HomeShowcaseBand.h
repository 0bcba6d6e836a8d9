// The home's "Your Files" band: a header with the Recent / Pinned / Related
// switch and a trailing control by mode (the pinned count with Show All /
// Show Less, or the file the related files were found from), above two rows
// of file cards (every pinned file when expanded) or a waiting or empty
// state. The grid reports its width, which decides the columns; until it
// has, five columns are assumed. The band reads the window model, the
// pinned files and the shield each time it is refreshed and starts no
// loading of its own beyond asking the model for the chosen mode.
// GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "components/StatusStateView.h"
#include "components/StudioAnimation.h"
#include "searchstate/HomeShowcase.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>
#include <optional>
#include <vector>

class HomeCardGrid;
class HomePinnedRows;
class HomeSectionHeader;
class HomeShowcaseSwitcher;
class HomeStatePanel;
class PinnedFilesStore;
class PrivacyShieldStore;
class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
struct StudioWindowContext;

class HomeShowcaseBand : public QWidget {
    Q_OBJECT
public:
    HomeShowcaseBand(StudioWindowContext& context, PinnedFilesStore& pinned, PrivacyShieldStore& shield,
                     QWidget* parent = nullptr);

    // Whether the band leaves the home: nothing searchable, no recent and
    // no pinned files, and the mode is Recent.
    static bool isAbsent(qint64 searchable, bool hasRecentRows, bool hasPinnedRows, HomeShowcaseMode mode);

    // Reads everything again and rebuilds what changed.
    void refresh();
    // Whether the launchpad should show the band now.
    bool shouldShow() const { return m_shouldShow; }

    // For tests and the launchpad.
    HomeShowcaseMode mode() const { return m_mode; }
    double gridWidth() const { return m_gridWidth; }
    bool isPinnedShowcaseExpanded() const { return m_pinnedExpanded; }
    const std::vector<ResultRow>& displayedRows() const { return m_displayed; }
    HomeShowcaseSwitcher* switcher() const { return m_switcher; }
    HomeCardGrid* grid() const { return m_grid; }
    // The state shown instead of the grid, null while the grid shows.
    HomeStatePanel* statePanel() const { return m_state; }
    // The trailing control's parts, null when not shown.
    QLabel* pinnedCountLabel() const { return m_pinnedCount; }
    QAbstractButton* expandButton() const { return m_expand; }
    QAbstractButton* similarButton() const { return m_similar; }
    HomePinnedRows& pinnedRows() const { return *m_pinnedRows; }

    // The grid's measured width (what its resize reports).
    void setGridWidth(double width);

    // How the content fades in after a change of mode or of the pinned
    // expansion: ease-in-out over 0.15 s, 0.05 s ease-out under reduce motion.
    static MotionSpec contentMotion(bool reduceMotion);
    // The content's container (faded while a change settles).
    QWidget* content() const { return m_contentBox; }

private:
    void rebuildTrailing(int pinnedCount, bool canExpand, bool isExpanded);
    void showState(const QString& key, StatusState state);
    void fadeContentIn();
    std::optional<ResultRow> relatedAnchor() const;

    StudioWindowContext& m_context;
    PrivacyShieldStore& m_shield;
    HomePinnedRows* m_pinnedRows;
    HomeShowcaseSwitcher* m_switcher;
    QHBoxLayout* m_trailing;
    QWidget* m_contentBox;
    QVBoxLayout* m_content;
    QPointer<QPropertyAnimation> m_fade;
    std::optional<std::pair<HomeShowcaseMode, bool>> m_lastShown;
    HomeCardGrid* m_grid;
    HomeStatePanel* m_state = nullptr;
    QString m_stateKey;
    QLabel* m_pinnedCount = nullptr;
    QAbstractButton* m_expand = nullptr;
    QAbstractButton* m_similar = nullptr;
    double m_gridWidth = HomeShowcaseLayout::initialWidth;
    bool m_pinnedExpanded = false;
    bool m_shouldShow = false;
    HomeShowcaseMode m_mode = HomeShowcaseMode::recentlyAdded;
    std::vector<ResultRow> m_displayed;
    QString m_trailingKey;
};
