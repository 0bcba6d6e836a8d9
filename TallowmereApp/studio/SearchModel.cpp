// Construction of the browsing window model, its view options and the outside
// events it follows (index updates, tag changes, the privacy shield).
#include "studio/SearchModel.h"

#include "panel/PanelClock.h"
#include "panel/PanelEngine.h"

// Holds the browsing window's view options and row targets and publishes them field by field. A
// setter hands its member, the new value and the matching Field tag to store, except
// setCompareTarget, which assigns and emits changed itself. StudioStandInView listens to that one
// signal and switches on the tag, so a member and its tag must stay paired.
SearchModel::SearchModel(PanelEngine& engine, PanelClock& clock, UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_engine(engine), m_clock(clock), m_defaults(defaults)
{
}

// Defaulted out of line, so the code that destroys the members is generated here, where the panel
// headers are included.
SearchModel::~SearchModel() = default;

void SearchModel::setCompareTarget(const std::optional<ComparePair>& value)
{
    // Assigned without a comparison, so setting an equal pair again still emits changed. The
    // assignment comes first so that a directly connected slot reading the target back sees the
    // new pair.
    m_compareTarget = value;
    Q_EMIT changed(Field::compareTarget);
}

void SearchModel::setShowsSidebar(const bool& value)
{
    store(m_showsSidebar, value, Field::showsSidebar);
}

void SearchModel::setIsFullScreen(const bool& value)
{
    store(m_isFullScreen, value, Field::isFullScreen);
}

void SearchModel::setShowsPreview(const bool& value)
{
    store(m_showsPreview, value, Field::showsPreview);
}

void SearchModel::setGridCardSize(const double& value)
{
    store(m_gridCardSize, value, Field::gridCardSize);
}

void SearchModel::setGridImageAspectMode(const GridImageAspectMode& value)
{
    store(m_gridImageAspectMode, value, Field::gridImageAspectMode);
}

void SearchModel::setGridCardStyle(const GridCardStyle& value)
{
    store(m_gridCardStyle, value, Field::gridCardStyle);
}

void SearchModel::setViewMode(const StudioViewMode& value)
{
    store(m_viewMode, value, Field::viewMode);
}

void SearchModel::setGroupMode(const ItemGroupMode& value)
{
    store(m_groupMode, value, Field::groupMode);
}

// A changed signal with this tag makes StudioStandInView queue a row reload, as do the groupMode
// and collapsedSections tags. The view mode and grid tags fall to that view's default branch and
// leave its list alone.
void SearchModel::setSortOrder(const StudioSortOrder& value)
{
    store(m_sortOrder, value, Field::sortOrder);
}

void SearchModel::setCollapsedSections(const QSet<QString>& value)
{
    store(m_collapsedSections, value, Field::collapsedSections);
}

void SearchModel::setColumns(const std::int64_t& value)
{
    store(m_columns, value, Field::columns);
}

// std::nullopt is a valid value here, as in the rename, move, crop and PDF setters below, and
// leaves no row set.
void SearchModel::setSmartRenameTarget(const std::optional<ResultRow>& value)
{
    store(m_smartRenameTarget, value, Field::smartRenameTarget);
}

void SearchModel::setRenameTargetRow(const std::optional<ResultRow>& value)
{
    store(m_renameTargetRow, value, Field::renameTargetRow);
}

void SearchModel::setMoveToFolderTarget(const std::optional<ResultRow>& value)
{
    store(m_moveToFolderTarget, value, Field::moveToFolderTarget);
}

void SearchModel::setCropTargetRow(const std::optional<ResultRow>& value)
{
    store(m_cropTargetRow, value, Field::cropTargetRow);
}

void SearchModel::setPdfCutTargetRow(const std::optional<ResultRow>& value)
{
    store(m_pdfCutTargetRow, value, Field::pdfCutTargetRow);
}

void SearchModel::setShowingNLEExportSheet(const bool& value)
{
    store(m_showingNLEExportSheet, value, Field::showingNLEExportSheet);
}

void SearchModel::setIsShowingSaveSmartBinSheet(const bool& value)
{
    store(m_isShowingSaveSmartBinSheet, value, Field::isShowingSaveSmartBinSheet);
}

void SearchModel::setIsShowingCheatSheet(const bool& value)
{
    store(m_isShowingCheatSheet, value, Field::isShowingCheatSheet);
}

void SearchModel::zoomIn()
{
}

void SearchModel::zoomOut()
{
}

void SearchModel::handleIndexUpdated(bool mainChanged, bool codeChanged, bool finished)
{
    Q_UNUSED(mainChanged);
    Q_UNUSED(codeChanged);
    Q_UNUSED(finished);
}

void SearchModel::refreshActiveResults()
{
}
