// The sidebar's tags section: a row for each tag chosen for the sidebar,
// then, when other tags are known, the "All Tags" line that opens a row for
// each of them. A row opens the tag's page; files dropped on it get the tag
// (written off the GUI thread, one toast and one feed reload per drop); its
// menu can hide the whole section. The rows are made anew only when the
// tags change, never for a hover or a change of page. GUI thread.
#pragma once

#include "studio/sidebar/SidebarSectionView.h"
#include "studio/sidebar/SidebarTagsDropService.h"
#include "tags/FinderTagItem.h"

#include "Platform/NotificationCenter.h"

#include <QList>
#include <QUrl>
#include <vector>

class FinderTagRegistry;
class QVariantAnimation;
class SidebarAllTagsButton;
class SidebarTagItemRow;
struct StudioWindowContext;

class SidebarTagsSection : public SidebarSectionView {
    Q_OBJECT
public:
    explicit SidebarTagsSection(StudioWindowContext& context, QWidget* parent = nullptr);
    // Over a registry and tag writer of the caller's (tests); the registry
    // must outlive the section.
    SidebarTagsSection(StudioWindowContext& context, FinderTagRegistry& registry,
                       SidebarTagsDropService::Writer writer, QWidget* parent = nullptr);
    ~SidebarTagsSection() override;

    // Rows of the sidebar tags, then of the other tags (shown only while
    // All Tags is open: their box folds, the rows themselves stay shown).
    const std::vector<SidebarTagItemRow*>& sidebarRows() const { return m_sidebarRows; }
    const std::vector<SidebarTagItemRow*>& otherRows() const { return m_otherRows; }
    // The "All Tags" line; hidden while there are no other tags.
    SidebarAllTagsButton* allTagsButton() const { return m_allTags; }
    bool isAllTagsExpanded() const { return m_allTagsExpanded; }
    QWidget* otherTagsBox() const { return m_othersBox; }
    void setAllTagsExpanded(bool expanded);
    int rowBuilds() const { return m_rowBuilds; }

    // Tags the dropped files with `tag`; the toast and one refresh follow
    // when every write has come back.
    void tagDroppedFiles(const QString& tag, const QList<QUrl>& urls);
    // Hides the section: the settings record, then its stored key.
    void hideSection();
    // Reads the registry's lists again and rebuilds the rows when they changed.
    void refresh();

Q_SIGNALS:
    // A drop's writes came back and the window was refreshed.
    void dropFinished(const SidebarTagDropResult& result);

private:
    void build();
    SidebarTagItemRow* makeRow(const FinderTagItem& tag);
    void updateSelection();
    void finishDrop(const SidebarTagDropResult& result);

    StudioWindowContext& m_context;
    FinderTagRegistry& m_registry;
    SidebarTagsDropService m_dropService;
    QList<FinderTagItem> m_sidebarTags;
    QList<FinderTagItem> m_otherTags;
    long long m_allCount = 0;
    std::vector<SidebarTagItemRow*> m_sidebarRows;
    std::vector<SidebarTagItemRow*> m_otherRows;
    SidebarAllTagsButton* m_allTags;
    // Holds the other tags' rows; its height opens and closes with All Tags.
    QWidget* m_othersBox;
    QVariantAnimation* m_othersAnimation;
    bool m_allTagsExpanded = false;
    bool m_refreshQueued = false;
    int m_rowBuilds = 0;
    ObserverToken m_tagObserver;
};
