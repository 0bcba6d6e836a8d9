// The browsing window's left column: a clear strip under the title bar, the
// five sections in the user's order under their collapsible headers, the
// indexing card while indexing needs attention, and the footer with the
// settings button. It keeps the fold and order settings; each section
// drives its own rows. GUI thread.
#pragma once

#include <QWidget>

class SidebarCollectionsSection;
class SidebarIndexingCard;
class SidebarLibrarySection;
class SidebarLocationsSection;
class SidebarTagsSection;
class SidebarWorkflowsSection;
struct StudioWindowContext;

class StudioSidebar : public QWidget {
    Q_OBJECT
public:
    explicit StudioSidebar(StudioWindowContext& context, QWidget* parent = nullptr);

    SidebarLibrarySection* librarySection() const { return m_library; }
    SidebarCollectionsSection* collectionsSection() const { return m_collections; }
    SidebarWorkflowsSection* workflowsSection() const { return m_workflows; }
    SidebarLocationsSection* locationsSection() const { return m_locations; }
    SidebarTagsSection* tagsSection() const { return m_tags; }
    SidebarIndexingCard* indexingCard() const { return m_card; }

private:
    StudioWindowContext& m_context;
    SidebarLibrarySection* m_library;
    SidebarCollectionsSection* m_collections;
    SidebarWorkflowsSection* m_workflows;
    SidebarLocationsSection* m_locations;
    SidebarTagsSection* m_tags;
    SidebarIndexingCard* m_card;
};
