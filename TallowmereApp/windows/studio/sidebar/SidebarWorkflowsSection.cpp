// SidebarWorkflowsSection: see SidebarWorkflowsSection.h.
#include "studio/sidebar/SidebarWorkflowsSection.h"

#include "appcore/AppModel.h"
#include "studio/sidebar/SidebarItemRow.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"

#include <QVBoxLayout>

// The rows are made once, in the order of entries(), and are never rebuilt; later changes of page
// or settings only update their state through refresh().
SidebarWorkflowsSection::SidebarWorkflowsSection(StudioWindowContext& context, QWidget* parent)
    : SidebarSectionView(parent), m_context(context)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const Entry& entry : entries()) {
        auto* row = new SidebarItemRow(this);
        row->setTitle(entry.title);
        row->setIcon(entry.icon);
        row->setIconToken(Tokens::tokenIconMono());
        // The closure holds its own copy of the target section. It can use the plain this pointer
        // because the row is a child of this section and is destroyed with it.
        const StudioNavSection target = entry.section;
        row->setAction([this, target] { m_context.search.browse(target, true); });
        column->addWidget(row);
        m_rows.push_back(row);
    }
    connect(&m_context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        if (field == SearchModel::Field::navSection) refresh();
    });
    connect(&m_context.model, &AppModel::settingsChanged, this, &SidebarWorkflowsSection::refresh);
    // Sets the initial selection and count display, since the signals above report only later
    // changes.
    refresh();
}

const std::vector<SidebarWorkflowsSection::Entry>& SidebarWorkflowsSection::entries()
{
    using S = StudioNavSection;
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The last two entries open the same kind of page on different tabs.
    static const std::vector<Entry> list = {
        {QStringLiteral("Smart Organizer"), QStringLiteral("folder.badge.gearshape"), S::smartOrganizer()},
        {QStringLiteral("Duplicate Cleaner"), QStringLiteral("square.2.layers.3d.top.filled"), S::findDuplicates()},
        {QStringLiteral("Private Collection"), QStringLiteral("lock.shield"), S::secretVault()},
        {QStringLiteral("Moment Studio"), QStringLiteral("film.stack"), S::momentStudio()},
        {QStringLiteral("Old Screenshots"), QStringLiteral("camera.viewfinder"),
         S::staleAssets(StaleCleanerTab::screenshots)},
        {QStringLiteral("Forgotten Downloads"), QStringLiteral("arrow.down.circle"),
         S::staleAssets(StaleCleanerTab::downloads)},
    };
    return list;
}

// The title must match exactly, including case; an unknown one gives null, which the caller has to
// check.
SidebarItemRow* SidebarWorkflowsSection::row(const QString& title) const
{
    for (SidebarItemRow* row : m_rows)
        if (row->title() == title) return row;
    return nullptr;
}

void SidebarWorkflowsSection::refresh()
{
    const StudioNavSection& shown = m_context.search.navSection();
    const bool showCount = m_context.model.settings().showSidebarItemCounts;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // Pairs row i with entry i, so m_rows must keep the order and length of entries(). On a
        // page outside this list every row ends up unselected.
        m_rows[i]->setSelected(entries()[i].section == shown);
        m_rows[i]->setShowCount(showCount);
    }
}
