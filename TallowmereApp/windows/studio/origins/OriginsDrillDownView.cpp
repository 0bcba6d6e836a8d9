#include "studio/origins/OriginsDrillDownView.h"

#include "studio/canvas/BinColumnList.h"
#include "studio/canvas/CardGridView.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/Formatters.h"
#include "components/PlatformFlags.h"
#include "components/StatusStateView.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "components/StudioGridViewSettingsBar.h"
#include "components/FileDragGesture.h"
#include "components/FileDragSource.h"
#include "components/ThumbnailView.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "searchstate/SearchModel.h"
#include "studio/views/inspector/StudioColumnInspectorView.h"
#include "studio/views/gallery/StudioGalleryView.h"
#include "studio/views/list/StudioMultiColumnListView.h"
#include "components/StudioFadeIn.h"
#include "studio/window/StudioPathBar.h"
#include "studio/window/StudioWindowContext.h"
#include "studio/origins/OriginsScreenState.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using ComponentPainter::color;

namespace {

QString lastComponent(const QString& folder)
{
    QString trimmed = folder;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/')) trimmed.chop(1);
    const QString name = trimmed.section(u'/', -1);
    return name.isEmpty() ? trimmed : name;
}

} // namespace

// A column's header: the title, a flexible space and the count, 6 apart,
// inset 10 by 8 over the canvas, then a 0.5 pt separator line.
class OriginsColumnHeader : public QWidget {
public:
    OriginsColumnHeader(QFont titleFont, QFont countFont)
        : m_titleFont(std::move(titleFont)), m_countFont(std::move(countFont))
    {
        setFixedHeight(8 + 16 + 8 + 1);
    }
    void setTexts(const QString& title, const QString& count)
    {
        m_title = title;
        m_count = count;
        update();
    }
    QString title() const { return m_title; }
    QString count() const { return m_count; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), color(Tokens::tokenBg()));
        const QRectF inner = QRectF(0, 0, width(), height() - 1).adjusted(10, 8, -10, -8);
        const double countWidth = ComponentPainter::textWidth(m_count, m_countFont) + 1;
        ComponentPainter::text(painter, inner.adjusted(0, 0, -(countWidth + 6), 0), m_title, m_titleFont,
                               color(SystemColors::primary()));
        ComponentPainter::text(painter, inner, m_count, m_countFont, color(Tokens::tokenTextPlaceholder()),
                               Qt::AlignVCenter | Qt::AlignRight);
        painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), color(SystemColors::separator()));
    }

private:
    QFont m_titleFont;
    QFont m_countFont;
    QString m_title;
    QString m_count;
};

// ---------------------------------------------------------------- columns

OriginsColumnsBrowser::OriginsColumnsBrowser(StudioWindowContext& context, OriginsScreenState& state,
                                             PrivacyShieldStore& shield, QWidget* parent)
    : QWidget(parent), m_context(context), m_state(state), m_shield(shield)
{
    setObjectName(QStringLiteral("originsColumns"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* folders = new QWidget;
    folders->setFixedWidth(folderColumnWidth);
    auto* folderColumn = new QVBoxLayout(folders);
    folderColumn->setContentsMargins(0, 0, 0, 0);
    folderColumn->setSpacing(0);
    m_folderHeader = new OriginsColumnHeader(
        AppTypography::system(11, QFont::DemiBold),
        AppTypography::system(11, QFont::Normal, AppTypography::Design::monospaced, true));
    folderColumn->addWidget(m_folderHeader);
    // 4 pt above and below a 15 pt line.
    m_folderList = new BinColumnList(4 + 15 + 4);
    m_folderList->setObjectName(QStringLiteral("originsFolderList"));
    m_folderList->setAccessibleName(say("Folders"));
    m_folderList->paintEntry = [this](QPainter& painter, const QRectF& box, int index) {
        const bool all = index == 0;
        const QString folder = all ? QString() : m_folders[index - 1];
        const bool selected = all ? !m_state.selectedFolder : (m_state.selectedFolder && *m_state.selectedFolder == folder);
        if (selected) painter.fillPath(ComponentPainter::rounded(box, 6), color(Tokens::tokenItemSelected()));
        const QRectF inner = box.adjusted(8, 4, -8, -4);
        const QColor symbolColor = selected ? color(SystemColors::primary()) : color(Tokens::tokenIconMono());
        ComponentPainter::symbol(painter, selected ? QStringLiteral("folder.fill") : QStringLiteral("folder"),
                                 QRectF(inner.left(), inner.top(), 14, inner.height()), 11, symbolColor);
        const QString count = QString::number(all ? m_total : m_counts[size_t(index - 1)]);
        const QFont countFont = AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true);
        const double countWidth = ComponentPainter::textWidth(count, countFont) + 1;
        const QString title =
            all ? say("All Folders") : shownFolderName(folder, m_shield.isActive() && m_shield.maskPaths());
        ComponentPainter::text(painter,
                               QRectF(inner.left() + 14 + 6, inner.top(), inner.width() - 20 - countWidth - 6, inner.height()),
                               title, AppTypography::system(12, selected ? QFont::DemiBold : QFont::Normal),
                               color(SystemColors::primary()), Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideMiddle);
        ComponentPainter::text(painter, inner, count, countFont, color(SystemColors::secondary()),
                               Qt::AlignVCenter | Qt::AlignRight);
    };
    m_folderList->onPress = [this](int index, const QPoint&, int, Qt::KeyboardModifiers) { pressFolder(index); };
    folderColumn->addWidget(m_folderList, 1);
    row->addWidget(folders);
    row->addWidget(new ColumnDivider(Qt::Vertical, 1, &Tokens::tokenSeparator()));

    auto* files = new QWidget;
    files->setMinimumWidth(fileColumnMinimumWidth);
    auto* fileColumn = new QVBoxLayout(files);
    fileColumn->setContentsMargins(0, 0, 0, 0);
    fileColumn->setSpacing(0);
    m_fileHeader = new OriginsColumnHeader(AppTypography::sectionTitle(), AppTypography::metadata());
    fileColumn->addWidget(m_fileHeader);
    // 4 pt above and below a 16 pt icon.
    m_fileList = new BinColumnList(4 + 16 + 4);
    m_fileList->setObjectName(QStringLiteral("originsFileList"));
    m_fileList->setAccessibleName(say("Files"));
    m_fileList->paintEntry = [this](QPainter& painter, const QRectF& box, int index) {
        const ResultRow& file = m_files[size_t(index)];
        const bool selected = m_context.search.isSelected(file);
        if (selected) {
            const QPainterPath shape = ComponentPainter::rounded(box, 6);
            ComponentPainter::fillAndStroke(painter, shape, color(Tokens::tokenItemSelected()),
                                            color(SystemColors::primary(), 0.14), 0.5);
        }
        const QRectF inner = box.adjusted(8, 4, -8, -4);
        const QRectF icon(inner.left(), inner.center().y() - 8, 16, 16);
        ThumbnailView::paint(painter, icon, file.url, file.isFolder, QImage());
        const QString size = Formatters::byteCount(file.size);
        const double sizeWidth = ComponentPainter::textWidth(size, AppTypography::metadata()) + 1;
        ComponentPainter::text(painter, inner, size, AppTypography::metadata(), color(SystemColors::secondary()),
                               Qt::AlignVCenter | Qt::AlignRight);
        const QString name = m_shield.isActive() && m_shield.maskTitles() ? PrivacyMasker::mask(file.name) : file.name;
        ComponentPainter::text(painter, QRectF(icon.right() + 8, inner.top(), inner.right() - sizeWidth - 8 - icon.right() - 8, inner.height()),
                               name, AppTypography::fileName(), color(SystemColors::primary()),
                               Qt::AlignVCenter | Qt::AlignLeft, Qt::ElideMiddle);
    };
    auto gesture = std::make_shared<FileDragGesture>();
    auto pressed = std::make_shared<int>(-1);
    m_fileList->onPress = [this, gesture, pressed](int index, const QPoint& position, int clicks,
                                                   Qt::KeyboardModifiers modifiers) {
        if (index < 0 || size_t(index) >= m_files.size()) return;
        const ResultRow file = m_files[size_t(index)];
        *pressed = index;
        gesture->setFiles(file.url, m_context.search.selectedURLs());
        const FileDragGesture::Answer answer = gesture->press(position, clicks, modifiers);
        if (answer.reaction == FileDragGesture::Reaction::click) m_context.search.select(file, answer.modifiers);
        else if (answer.reaction == FileDragGesture::Reaction::open && !file.url.isEmpty()) m_context.search.open(file);
    };
    m_fileList->onRelease = [this, gesture, pressed](Qt::KeyboardModifiers modifiers) {
        const FileDragGesture::Answer answer = gesture->release(modifiers);
        if (answer.reaction == FileDragGesture::Reaction::click && *pressed >= 0 && size_t(*pressed) < m_files.size())
            m_context.search.select(m_files[size_t(*pressed)], answer.modifiers);
    };
    m_fileList->onMove = [this, gesture](const QPoint& position) {
        const FileDragGesture::Answer answer = gesture->move(position);
        if (answer.reaction == FileDragGesture::Reaction::drag) FileDragSource::start(m_fileList, answer.files);
    };
    m_fileList->onContextMenu = [this](int index, const QPoint& global) { showFileMenu(index, global); };
    fileColumn->addWidget(m_fileList, 1);
    row->addWidget(files, 1);

    connect(&m_context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        if (field != SearchModel::Field::selection && field != SearchModel::Field::selectedIDs) return;
        m_fileList->viewport()->update();
        // Follows a new selection; clearing it does not scroll.
        if (field == SearchModel::Field::selection && m_context.search.selection())
            for (size_t i = 0; i < m_files.size(); ++i)
                if (m_files[i].id == *m_context.search.selection()) m_fileList->revealEntry(int(i));
    });
}

QStringList OriginsColumnsBrowser::folders(const std::vector<ResultRow>& rows)
{
    QStringList found;
    QSet<QString> seen;
    for (const ResultRow& row : rows)
        if (!seen.contains(row.folder)) {
            seen.insert(row.folder);
            found << row.folder.normalized(QString::NormalizationForm_C);
        }
    // Plain comparison of the texts: "~/Zeta" before "~/beta", "/x" before "~/a".
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    return found;
}

QString OriginsColumnsBrowser::shownFolderName(const QString& folder, bool maskPaths)
{
    return maskPaths ? QStringLiteral("~/…/") + lastComponent(folder) : folder;
}

void OriginsColumnsBrowser::reload()
{
    const std::vector<ResultRow>& rows = m_state.filteredRows();
    m_folders = folders(rows);
    m_counts.assign(size_t(m_folders.size()), 0);
    for (const ResultRow& row : rows) {
        const qsizetype at = m_folders.indexOf(row.folder.normalized(QString::NormalizationForm_C));
        if (at >= 0) ++m_counts[size_t(at)];
    }
    m_total = int(rows.size());
    m_files = m_state.activeVisibleRows();
    m_folderHeader->setTexts(say("Folders"), folderCountText());
    m_fileHeader->setTexts(filesTitle(), filesCountText());
    m_folderList->setCount(int(m_folders.size()) + 1);
    m_fileList->setCount(int(m_files.size()));
}

QString OriginsColumnsBrowser::folderCountText() const { return QString::number(m_folders.size()); }

QString OriginsColumnsBrowser::filesTitle() const
{
    return m_state.selectedFolder ? lastComponent(*m_state.selectedFolder) : say("All Files");
}

QString OriginsColumnsBrowser::filesCountText() const { return QString::number(m_files.size()); }

QStringList OriginsColumnsBrowser::folderEntries() const
{
    QStringList entries{say("All Folders") + QStringLiteral(" (") + QString::number(m_total) + u')'};
    const bool mask = m_shield.isActive() && m_shield.maskPaths();
    for (qsizetype i = 0; i < m_folders.size(); ++i)
        entries << shownFolderName(m_folders[i], mask) + QStringLiteral(" (") + QString::number(m_counts[size_t(i)]) + u')';
    return entries;
}

QStringList OriginsColumnsBrowser::fileNames() const
{
    QStringList names;
    for (const ResultRow& row : m_files) names << row.name;
    return names;
}

void OriginsColumnsBrowser::pressFolder(int index)
{
    if (index < 0 || index > m_folders.size()) return;
    if (index == 0) {
        m_state.selectedFolder.reset();
    } else {
        const QString folder = m_folders[index - 1];
        if (m_state.selectedFolder && *m_state.selectedFolder == folder) m_state.selectedFolder.reset();
        else m_state.selectedFolder = folder;
    }
    m_state.syncWorkflowRows();
    Q_EMIT m_state.liveItemsChanged();
}

void OriginsColumnsBrowser::showFileMenu(int index, const QPoint& globalPosition)
{
    if (index < 0 || size_t(index) >= m_files.size() || !menuFor) return;
    if (QMenu* menu = menuFor(m_files[size_t(index)])) {
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(globalPosition);
    }
}

// ---------------------------------------------------------------- page

OriginsDrillDownView::OriginsDrillDownView(StudioWindowContext& context, OriginsScreenState& state,
                                           PrivacyShieldStore& shield, QWidget* parent)
    : QWidget(parent), m_context(context), m_state(state), m_shield(shield)
{
    setObjectName(QStringLiteral("originsDrillDown"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* content = new QHBoxLayout;
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    m_stack = new QStackedLayout;
    content->addLayout(m_stack, 1);
    m_grid = new CardGridView(m_context);
    m_grid->setObjectName(QStringLiteral("originsGrid"));
    m_stack->addWidget(m_grid);
    m_list = new StudioMultiColumnListView(m_context, StudioMultiColumnListView::Rows::fixed({}));
    m_list->setObjectName(QStringLiteral("originsList"));
    m_stack->addWidget(m_list);
    m_columns = new OriginsColumnsBrowser(m_context, m_state, m_shield);
    // A file's menu in the columns is the result menu the grid's cards carry.
    m_columns->menuFor = [this](const ResultRow& row) { return m_grid->contextMenuFor(row); };
    m_stack->addWidget(m_columns);
    m_gallery = new StudioGalleryView(m_context, StudioRowSource::fixed({}));
    m_gallery->setObjectName(QStringLiteral("originsGallery"));
    m_stack->addWidget(m_gallery);
    m_emptyHost = new QWidget;
    auto* emptyLayout = new QVBoxLayout(m_emptyHost);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_emptyHost);

    m_inspectorHost = new QWidget;
    m_inspectorHost->setObjectName(QStringLiteral("originsInspector"));
    auto* inspectorRow = new QHBoxLayout(m_inspectorHost);
    inspectorRow->setContentsMargins(0, 0, 0, 0);
    inspectorRow->setSpacing(0);
    inspectorRow->addWidget(new ColumnDivider(Qt::Vertical, 0.5));
    m_inspectorHost->hide();
    content->addWidget(m_inspectorHost);
    column->addLayout(content, 1);

    column->addWidget(new ColumnDivider(Qt::Horizontal, 0.5));
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("originsFooter"));
    footer->setFixedHeight(footerHeight);
    auto* strip = new QHBoxLayout(footer);
    strip->setContentsMargins(16, 0, 16, 0);
    strip->setSpacing(12);
    m_pathBar = new StudioPathBar(m_context.defaults);
    m_pathBar->setOnSelectFolder(
        [this](const QString& folder) { m_context.search.browse(StudioNavSection::folder(folder), true); });
    strip->addWidget(m_pathBar);
    m_footerText = new QLabel;
    m_footerText->setTextFormat(Qt::PlainText);
    m_footerText->setFont(AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true));
    strip->addWidget(m_footerText);
    strip->addStretch(1);
    GridViewSettingsCallbacks callbacks;
    SearchModel& search = m_context.search;
    callbacks.onZoomIn = [&search] { search.setGridCardSize(zoomedIn(search.gridCardSize())); };
    callbacks.onZoomOut = [&search] { search.setGridCardSize(zoomedOut(search.gridCardSize())); };
    callbacks.onResetZoom = [&search] { search.setGridCardSize(resetCardSize); };
    callbacks.onToggleShortcuts = [&search] { search.setIsShowingCheatSheet(!search.isShowingCheatSheet()); };
    m_settings = new StudioGridViewSettingsBar(search.gridCardSize(), search.gridImageAspectMode(),
                                               search.gridCardStyle(), callbacks);
    connect(m_settings, &StudioGridViewSettingsBar::gridCardSizeChanged, this,
            [&search](double size) { search.setGridCardSize(std::clamp(size, 64.0, 400.0)); });
    connect(m_settings, &StudioGridViewSettingsBar::aspectModeChanged, this,
            [&search](GridImageAspectMode mode) { search.setGridImageAspectMode(mode); });
    connect(m_settings, &StudioGridViewSettingsBar::cardStyleChanged, this,
            [&search](GridCardStyle style) { search.setGridCardStyle(style); });
    strip->addWidget(m_settings);
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("originsSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setFont(AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true));
    m_summary->setToolTip(summaryHelp());
    strip->addWidget(m_summary);
    column->addWidget(footer);

    connect(&search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        using F = SearchModel::Field;
        switch (field) {
        case F::viewMode: case F::showsPreview: case F::selection: case F::selectedIDs: case F::workflowRows:
        case F::gridCardSize: case F::gridImageAspectMode: case F::gridCardStyle:
            scheduleReload();
            break;
        default: break;
        }
    });
    for (auto signal : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::maskPathsChanged,
                        &PrivacyShieldStore::maskTitlesChanged})
        connect(&m_shield, signal, this, [this] { scheduleReload(); });
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] {
        m_emptyKey.clear();
        scheduleReload();
    });
}

int OriginsDrillDownView::gridColumns(double width, double cardSize)
{
    const double quotient = std::trunc((width - 24 + 10) / (std::max(cardSize, 88.0) + 10));
    return quotient <= 1 || !std::isfinite(quotient) ? 1 : int(std::min(quotient, 10'000.0));
}

double OriginsDrillDownView::cardHeight(double cardSize) { return cardSize / 100 * 72; }

double OriginsDrillDownView::zoomedIn(double cardSize) { return std::min(cardSize + 20, 400.0); }

double OriginsDrillDownView::zoomedOut(double cardSize) { return std::max(cardSize - 20, 64.0); }

double OriginsDrillDownView::pinched(double baseCardSize, double scale)
{
    return std::max(std::min(scale * baseCardSize, 400.0), 64.0);
}

QString OriginsDrillDownView::summaryHelp()
{
    return say("Tallow surveys known origin directories and recent indexed files. Discovery is bounded for thermal "
               "safety and instant speed.");
}

void OriginsDrillDownView::scheduleReload()
{
    if (m_reloadPending) return;
    m_reloadPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_reloadPending) reload();
    });
}

void OriginsDrillDownView::reload()
{
    m_reloadPending = false;
    if (!m_state.selectedSource) return;
    const DiscoveredSource& source = *m_state.selectedSource;
    SearchModel& search = m_context.search;
    const std::vector<ResultRow> visible = m_state.activeVisibleRows();
    QStringList ids;
    ids.reserve(qsizetype(visible.size()));
    for (const ResultRow& row : visible) ids << row.id;

    if (visible.empty()) {
        showEmpty(source, !m_state.drillFilterText.isEmpty() || m_state.selectedFolder.has_value());
        m_gridIDs.clear();
        m_listIDs.clear();
    } else {
        switch (search.viewMode()) {
        case StudioViewMode::grid:
            m_content = QStringLiteral("grid");
            if (ids != m_gridIDs) {
                m_gridIDs = ids;
                m_grid->setScrollIdentity(source.id);
                m_grid->setRows(visible);
            }
            m_stack->setCurrentWidget(m_grid);
            break;
        case StudioViewMode::list:
            m_content = QStringLiteral("list");
            if (ids != m_listIDs) {
                m_listIDs = ids;
                m_list->setRows(StudioMultiColumnListView::Rows::fixed(visible));
            }
            m_stack->setCurrentWidget(m_list);
            break;
        case StudioViewMode::columns:
            m_content = QStringLiteral("columns");
            m_columns->reload();
            m_stack->setCurrentWidget(m_columns);
            break;
        case StudioViewMode::gallery:
            m_content = QStringLiteral("gallery");
            m_gallery->setRows(StudioRowSource::fixed(visible));
            m_stack->setCurrentWidget(m_gallery);
            break;
        }
    }
    updateInspector(search.showsPreview() ? m_state.selectedRow() : std::nullopt);
    updateFooter();
}

void OriginsDrillDownView::showEmpty(const DiscoveredSource& source, bool filtered)
{
    m_content = filtered ? QStringLiteral("filtered") : QStringLiteral("noFiles");
    const QString key = m_content + u'|' + source.id + u'|' + source.title;
    if (key != m_emptyKey) {
        m_emptyKey = key;
        while (QLayoutItem* item = m_emptyHost->layout()->takeAt(0)) {
            if (QWidget* old = item->widget()) {
                old->hide();
                old->deleteLater();
            }
            delete item;
        }
        StatusState state;
        if (filtered) {
            state.symbol = QStringLiteral("line.3.horizontal.decrease.circle");
            state.title = say("Filters Excluded Everything");
            state.message = StringTable::formatted(QStringLiteral("No items match the active filters in %@."), {source.title});
            state.actionTitle = say("Clear Filters");
            state.action = [this] { QMetaObject::invokeMethod(this, [this] { clearFilters(); }, Qt::QueuedConnection); };
        } else {
            state.symbol = source.icon;
            state.title = say("No Files Found");
            state.message = StringTable::formatted(
                QStringLiteral("Files originating from %@ will appear here automatically."), {source.title});
        }
        auto* view = new StatusStateView(state);
        view->setObjectName(QStringLiteral("originsDrillEmpty"));
        m_emptyHost->layout()->addWidget(view);
    }
    m_stack->setCurrentWidget(m_emptyHost);
}

void OriginsDrillDownView::clearFilters()
{
    m_state.drillFilterText.clear();
    m_state.selectedFolder.reset();
    m_state.syncWorkflowRows();
    Q_EMIT filtersCleared();
    Q_EMIT m_state.liveItemsChanged();
}

void OriginsDrillDownView::updateInspector(const std::optional<ResultRow>& row)
{
    const bool hero = m_context.search.viewMode() != StudioViewMode::gallery;
    if (!row) {
        if (!m_inspectorShown) return;
        m_inspectorShown = false;
        // It leaves by the trailing edge, or fades under reduce motion.
        if (!isVisible() || m_inspectorHost->isHidden()) {
            m_inspectorHost->hide();
            return;
        }
        const bool reduce = PlatformFlags::shared().reduceMotion();
        QPointer<QWidget> host = m_inspectorHost;
        m_inspectorSlide = StudioFadeIn::slideOut(
            m_inspectorHost, StudioAnimation::panel(0.16, StudioAnimation::panelHideCurve(), reduce), reduce, [this, host] {
                if (host && !m_inspectorShown) host->hide();
            });
        return;
    }
    if (m_inspectorSlide) m_inspectorSlide->stop();
    // A change of hero picture makes a new column; a new row is a row change.
    if (m_inspector && m_inspector->property("hero").toBool() != hero) {
        delete m_inspector;
        m_inspector = nullptr;
    }
    if (m_inspector) {
        if (m_inspector->row().id != row->id || m_inspector->isPrivacyShieldActive() != m_shield.isActive())
            m_inspector->setRow(*row, m_shield.isActive());
    } else {
        m_inspector = new StudioColumnInspectorView(*row, m_shield.isActive(), m_context.search, hero);
        m_inspector->setProperty("hero", hero);
        m_inspector->setFixedWidth(inspectorWidth);
        m_inspectorHost->layout()->addWidget(m_inspector);
    }
    const bool appearing = !m_inspectorShown;
    m_inspectorShown = true;
    m_inspectorHost->show();
    if (!appearing) return;
    // It comes in from the trailing edge with a fade, or only fades under
    // reduce motion.
    const bool reduce = PlatformFlags::shared().reduceMotion();
    const MotionSpec motion = StudioAnimation::panel(0.22, StudioAnimation::spring(0.22, 1.0).curve, reduce);
    QPointer<QWidget> host = m_inspectorHost;
    if (reduce) m_inspectorHost->setFixedWidth(inspectorWidth + 1);
    StudioFadeIn::run(m_inspectorHost, motion, [host, reduce](double progress) {
        if (host && !reduce) host->setFixedWidth(std::max(1, int(std::lround(progress * (inspectorWidth + 1)))));
    });
}

QString OriginsDrillDownView::footerLeadingText() const
{
    if (!m_state.selectedSource) return {};
    return StringTable::formatted(QStringLiteral("%@ · %lld files"),
                                  {m_state.selectedSource->title, qint64(m_state.activeVisibleRows().size())});
}

QString OriginsDrillDownView::summaryText() const
{
    const auto cluster = m_state.currentCluster();
    const qint64 total = cluster ? cluster->count() : 0;
    return StringTable::formatted(QStringLiteral("%lld of %lld discovered · %@"),
                                  {qint64(m_state.activeVisibleRows().size()), total,
                                   Formatters::byteCount(m_state.totalClusterBytes())});
}

bool OriginsDrillDownView::footerShowsSettingsBar() const { return !m_settings->isHidden(); }

bool OriginsDrillDownView::footerShowsPathBar() const { return !m_pathBar->isHidden(); }

void OriginsDrillDownView::updateFooter()
{
    const auto row = m_state.selectedRow();
    m_pathBar->setVisible(row.has_value());
    m_footerText->setVisible(!row);
    if (row) {
        m_pathBar->setDesktop(m_context.search.desktop);
        m_pathBar->setLocation(row->url, m_shield.isActive() && m_shield.maskPaths());
    } else {
        m_footerText->setText(footerLeadingText());
    }
    QPalette secondary = palette();
    secondary.setColor(QPalette::WindowText, color(SystemColors::secondary()));
    m_footerText->setPalette(secondary);
    m_summary->setPalette(secondary);
    SearchModel& search = m_context.search;
    m_settings->setVisible(search.viewMode() == StudioViewMode::grid);
    m_settings->setGridCardSize(search.gridCardSize());
    m_settings->setAspectMode(search.gridImageAspectMode());
    m_settings->setCardStyle(search.gridCardStyle());
    m_summary->setText(summaryText());
}

QList<QWidget*> OriginsDrillDownView::keyTargets() const
{
    QList<QWidget*> targets{m_grid, m_grid->viewport(), m_columns->folderListView(), m_columns->fileListView(),
                            m_gallery};
    for (QWidget* child : m_list->findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus) targets << child;
    for (QWidget* child : m_gallery->findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus) targets << child;
    return targets;
}

void OriginsDrillDownView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reload();
}

void OriginsDrillDownView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color(Tokens::tokenBg()));
}
