// The browsing window's left column: a clear strip under the title bar, the
// five sections in the user's order under their collapsible headers, the
// indexing card while indexing needs attention, and the footer with the
// settings button. It keeps the fold and order settings (user defaults,
// followed when anything else writes them) and the hide settings; each
// section drives its own rows. The sections are made once; a change of order
// or visibility moves or hides them, and hovering never lays anything out
// again. GUI thread.
#pragma once

#include "studio/sidebar/SidebarSectionOrder.h"

#include <QWidget>
#include <map>
#include <vector>

class FinderSidebarBackground;
class QScrollArea;
class QVBoxLayout;
class SidebarCollapsibleSectionHeader;
class SidebarCollectionsSection;
class SidebarIndexingCard;
class SidebarItemRow;
class SidebarLibrarySection;
class SidebarLocationsSection;
class SidebarSectionView;
class SidebarTagsSection;
class SidebarWorkflowsSection;
struct StudioWindowContext;

class StudioSidebar : public QWidget {
    Q_OBJECT
public:
    explicit StudioSidebar(StudioWindowContext& context, QWidget* parent = nullptr);
    ~StudioSidebar() override;

    SidebarLibrarySection* librarySection() const { return m_library; }
    SidebarCollectionsSection* collectionsSection() const { return m_collections; }
    SidebarWorkflowsSection* workflowsSection() const { return m_workflows; }
    SidebarLocationsSection* locationsSection() const { return m_locations; }
    SidebarTagsSection* tagsSection() const { return m_tags; }
    SidebarIndexingCard* indexingCard() const { return m_card; }

    // The complete order from the stored setting (every section once).
    std::vector<SidebarSection> orderedSections() const;
    // The sections on screen now, top to bottom.
    std::vector<SidebarSection> shownSections() const;
    bool isShown(SidebarSection section) const;
    // Moves a section within the complete order and stores the new order.
    void moveSection(SidebarSection section, int offset);
    // Stores the reset order.
    void resetSectionOrder();
    // Hides the workflows or tags section (turns its setting off).
    void hideSection(SidebarSection section);
    bool isExpanded(SidebarSection section) const;
    void setExpanded(SidebarSection section, bool expanded);

    SidebarCollapsibleSectionHeader* header(SidebarSection section) const;
    SidebarSectionView* sectionView(SidebarSection section) const;
    SidebarItemRow* settingsButton() const { return m_settingsButton; }
    bool isIndexingCardShown() const { return m_cardShown; }
    // Passes that moved, showed or hid sections (for the tests and the
    // hover benchmark: hovering must not add any).
    int layoutPassCount() const { return m_layoutPasses; }

    static constexpr int topStripHeight = 52;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    struct Block {
        QWidget* frame = nullptr;
        SidebarCollapsibleSectionHeader* header = nullptr;
        SidebarSectionView* view = nullptr;
    };
    void buildBlock(SidebarSection section, SidebarSectionView* view);
    QString storedOrder() const;
    bool shouldShow(SidebarSection section) const;
    // Puts the blocks in the stored order and shows the ones whose rule
    // holds; does nothing when both are as they were.
    void applyLayout();
    void applyFolds();
    void updateIndexingCard();
    void refreshHoverAfterScroll();
    void revealSelectedRow();
    void revealAgainFromTheTop();
    void updateSettingsButton();

    StudioWindowContext& m_context;
    FinderSidebarBackground* m_background;
    QScrollArea* m_scroll;
    QVBoxLayout* m_sections;
    SidebarLibrarySection* m_library;
    SidebarCollectionsSection* m_collections;
    SidebarWorkflowsSection* m_workflows;
    SidebarLocationsSection* m_locations;
    SidebarTagsSection* m_tags;
    SidebarIndexingCard* m_card;
    QWidget* m_cardSlot;
    SidebarItemRow* m_settingsButton;
    std::map<SidebarSection, Block> m_blocks;
    std::vector<SidebarSection> m_laidOut;
    std::vector<bool> m_laidOutShown;
    bool m_cardShown = false;
    int m_layoutPasses = 0;
    bool m_revealPending = false;
    // The scroll the last reveal left (-1: none since the last page change).
    int m_revealedAt = -1;
    bool m_revealAgain = false;
    int m_defaultsObserver = -1;
};
