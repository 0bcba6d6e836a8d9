// CollectionBinColumnsView: see CollectionBinColumnsView.h.
#include "studio/canvas/CollectionBinColumnsView.h"

#include "studio/canvas/BinColumnList.h"
#include "studio/canvas/CollectionBinRules.h"
#include "components/AppTypography.h"
#include "components/Badges.h"
#include "components/ComponentPainter.h"
#include "components/ElidedLabel.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "files/FileContextMenu.h"
#include "components/FileDragGesture.h"
#include "components/FileDragSource.h"
#include "files/FileMenuActions.h"
#include "components/ThumbnailView.h"
#include "prefs/PrivacyShieldStore.h"
#include "searchstate/SearchModel.h"
#include "studio/views/inspector/StudioColumnInspectorView.h"
#include "studio/window/QuickFileSpecsCard.h"
#include "studio/window/StudioWindowContext.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <cmath>

using ComponentPainter::color;

namespace {

// Lays out and paints a collection as a list of collections, a list of files and an inspector that
// opens beside them. showCollection() stores copies of the data, and the two lists paint from
// those by index. Presses go to the search model, which holds the selection; its changed signal
// then repaints the files and calls updateInspector(). The inspector's content is made on demand,
// animated through one shared QVariantAnimation, and deleted when the closing animation finishes.
QFont headerFont() { return AppTypography::system(11, QFont::DemiBold); }
QFont countFont() { return AppTypography::system(11, QFont::Normal, AppTypography::Design::monospaced, true); }

// The desktop's icon for a file, judged by its name alone (no disk access
// while painting); one lookup per type.
QIcon iconForFile(const ResultRow& row)
{
    // Keyed by MIME type name, so a thousand PDFs cost one theme lookup. A null icon is stored
    // too, and a type the theme lacks is not searched for again.
    static QHash<QString, QIcon> icons;
    static const QMimeDatabase types;
    // A folder's name says nothing about its type, so folders get the directory type directly. A
    // file without a name is judged by its url instead.
    const QMimeType type = row.isFolder ? types.mimeTypeForName(QStringLiteral("inode/directory"))
                                        : types.mimeTypeForFile(row.name.isEmpty() ? row.url : row.name,
                                                                QMimeDatabase::MatchExtension);
    const QString key = type.name();
    if (const auto found = icons.constFind(key); found != icons.constEnd()) return *found;
    // Tries the exact icon, then the generic one, then a plain folder or text icon. For
    // application/pdf that means application-pdf first, then x-office-document.
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        icon = QIcon::fromTheme(row.isFolder ? QStringLiteral("folder") : QStringLiteral("text-x-generic"));
    icons.insert(key, icon);
    return icon;
}

// The file's icon fitted into 16 by 16; without an icon theme, the symbol of
// the file's kind.
void paintFileIcon(QPainter& painter, const QRectF& box, const ResultRow& row)
{
    const QIcon icon = iconForFile(row);
    if (!icon.isNull()) {
        icon.paint(&painter, box.toRect());
        return;
    }
    const QString symbol = row.isFolder ? QStringLiteral("folder") : KindCounts::symbol(row.kind);
    ComponentPainter::symbol(painter, symbol, box, 14, color(SystemColors::secondary()));
}

} // namespace

// A column's header row: a title and, trailing, a count; padded 12 by 8.
class BinColumnHeader : public QWidget {
public:
    // 31 in all: paintEvent() takes 8 off the top and bottom, which leaves 15 for the line of
    // text. Change the two together.
    BinColumnHeader() { setFixedHeight(8 + 15 + 8); }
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
        const QRectF inner = QRectF(rect()).adjusted(12, 8, -12, -8);
        // The count's room is taken from the title so the two never overlap: a count 20 wide takes
        // 20 + 1 + 6 = 27 from the title's right edge. Without a count just the gap of 6 goes.
        const double countWidth = m_count.isEmpty() ? 0 : ComponentPainter::textWidth(m_count, countFont()) + 1;
        ComponentPainter::text(painter, inner.adjusted(0, 0, -(countWidth + 6), 0), m_title, headerFont(),
                               color(SystemColors::secondary()));
        if (!m_count.isEmpty())
            ComponentPainter::text(painter, inner, m_count, countFont(), color(SystemColors::secondary()),
                                   Qt::AlignVCenter | Qt::AlignRight);
    }

private:
    QString m_title;
    QString m_count;
};

CollectionBinColumnsView::CollectionBinColumnsView(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("binColumns"));
    m_menuActions = new FileMenuActions(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The collections column.
    auto* collections = new QWidget;
    collections->setFixedWidth(collectionsWidth);
    auto* collectionsColumn = new QVBoxLayout(collections);
    collectionsColumn->setContentsMargins(0, 0, 0, 0);
    collectionsColumn->setSpacing(0);
    m_collectionsHeader = new BinColumnHeader;
    m_collectionsHeader->setTexts(StringTable::localized(QStringLiteral("Collections")), {});
    collectionsColumn->addWidget(m_collectionsHeader);
    collectionsColumn->addWidget(new ColumnDivider(Qt::Horizontal));
    // Padded 8 by 5 around a 12 pt line.
    m_collectionsList = new BinColumnList(5 + 15 + 5);
    m_collectionsList->setObjectName(QStringLiteral("binCollectionsList"));
    // Runs at paint time and indexes m_collections without a range check, so the list's count must
    // match the vector's size; showCollection() sets both.
    m_collectionsList->paintEntry = [this](QPainter& painter, const QRectF& box, int index) {
        const ProjectCollection& entry = m_collections[std::size_t(index)];
        // Matched by id, so the mark stays on the right entry when the store's order changes.
        const bool current = entry.id == m_collection.id;
        if (current) painter.fillPath(ComponentPainter::rounded(box, 6), color(Tokens::tokenItemSelected()));
        const QRectF inner = box.adjusted(8, 5, -8, -5);
        ComponentPainter::symbol(painter, QStringLiteral("rectangle.stack"), QRectF(inner.left(), inner.top(), 13, inner.height()),
                                 11, color(current ? SystemColors::accent() : SystemColors::secondary()));
        const QString count = CollectionBinRules::storedCount(qint64(entry.items.size()));
        const double countWidth = ComponentPainter::textWidth(count, countFont()) + 1;
        // The name gets what the symbol and the count leave. In a box 170 wide, inner is 154; with
        // 13 + 6 for the symbol and its gap, and a count 20 wide taking 21 + 6, the name has 108.
        ComponentPainter::text(painter, QRectF(inner.left() + 13 + 6, inner.top(), inner.width() - 19 - countWidth - 6, inner.height()),
                               entry.name, AppTypography::system(12, current ? QFont::DemiBold : QFont::Normal),
                               color(current ? SystemColors::primary() : SystemColors::secondary()));
        ComponentPainter::text(painter, inner, count, countFont(), color(SystemColors::secondary()),
                               Qt::AlignVCenter | Qt::AlignRight);
    };
    m_collectionsList->onPress = [this](int index, const QPoint&, int, Qt::KeyboardModifiers) { openCollection(index); };
    collectionsColumn->addWidget(m_collectionsList, 1);
    row->addWidget(collections);
    row->addWidget(new ColumnDivider(Qt::Vertical));

    // The file column.
    auto* files = new QWidget;
    auto* filesColumn = new QVBoxLayout(files);
    filesColumn->setContentsMargins(0, 0, 0, 0);
    filesColumn->setSpacing(0);
    m_filesHeader = new BinColumnHeader;
    filesColumn->addWidget(m_filesHeader);
    filesColumn->addWidget(new ColumnDivider(Qt::Horizontal));
    // Padded 10 by 6 around a 16 pt icon.
    m_filesList = new BinColumnList(6 + 16 + 6);
    m_filesList->setObjectName(QStringLiteral("binFilesList"));
    m_filesList->paintEntry = [this](QPainter& painter, const QRectF& box, int index) {
        const ResultRow& file = m_rows[std::size_t(index)];
        // Asked of the model at each paint and not stored here, so a selection change needs no
        // more than a repaint.
        const bool selected = m_context.search.isSelected(file);
        if (selected) painter.fillPath(ComponentPainter::rounded(box, 6), color(Tokens::tokenItemSelected()));
        const QRectF inner = box.adjusted(10, 6, -10, -6);
        const QRectF iconBox(inner.left(), inner.center().y() - 8, 16, 16);
        paintFileIcon(painter, iconBox, file);
        // The right end of the name. A size text 40 wide moves it left by 40 + 1 + 8 = 49; a file
        // without a size text lets the name run to the edge.
        double trailing = inner.right();
        if (const auto size = CollectionBinRules::sizeText(file.size)) {
            ComponentPainter::text(painter, inner, *size, countFont(), color(SystemColors::secondary()),
                                   Qt::AlignVCenter | Qt::AlignRight);
            trailing -= ComponentPainter::textWidth(*size, countFont()) + 1 + 8;
        }
        // Elided in the middle, so a long name keeps both its beginning and its extension.
        ComponentPainter::text(painter, QRectF(iconBox.right() + 8, inner.top(), trailing - iconBox.right() - 8, inner.height()),
                               file.name, AppTypography::system(12, selected ? QFont::DemiBold : QFont::Normal),
                               color(SystemColors::primary(), selected ? 1.0 : 0.9), Qt::AlignVCenter | Qt::AlignLeft,
                               Qt::ElideMiddle);
    };
    m_filesList->onPress = [this](int index, const QPoint& position, int clicks, Qt::KeyboardModifiers modifiers) {
        pressFile(index, position, clicks, modifiers);
    };
    // The gesture may hold a click back at the press and answer it here. The file selected is the
    // one the press started on, not the one now under the pointer. The range check matters because
    // the rows can be replaced between press and release.
    m_filesList->onRelease = [this](Qt::KeyboardModifiers modifiers) {
        const FileDragGesture::Answer answer = m_gesture.release(modifiers);
        if (answer.reaction == FileDragGesture::Reaction::click && m_filesPressed >= 0 &&
            std::size_t(m_filesPressed) < m_rows.size())
            m_context.search.select(m_rows[std::size_t(m_filesPressed)], answer.modifiers);
    };
    // The files to drag come from the gesture, which pressFile() filled at the press.
    m_filesList->onMove = [this](const QPoint& position) {
        const FileDragGesture::Answer answer = m_gesture.move(position);
        if (answer.reaction == FileDragGesture::Reaction::drag) FileDragSource::start(m_filesList, answer.files);
    };
    m_filesList->onContextMenu = [this](int index, const QPoint& globalPosition) { showFileMenu(index, globalPosition); };
    filesColumn->addWidget(m_filesList, 1);
    // The one column with a stretch factor, so it gives up the width the inspector takes and gets
    // it back on closing.
    row->addWidget(files, 1);

    // The inspector: a hairline and the inspector, 300 pt, made when shown.
    m_inspectorHost = new QWidget;
    m_inspectorHost->setObjectName(QStringLiteral("binInspector"));
    // Closed means zero width, which hides the hairline inside the host as well.
    m_inspectorHost->setFixedWidth(0);
    auto* inspectorRow = new QHBoxLayout(m_inspectorHost);
    inspectorRow->setContentsMargins(0, 0, 0, 0);
    inspectorRow->setSpacing(0);
    inspectorRow->addWidget(new ColumnDivider(Qt::Vertical, 0.5));
    row->addWidget(m_inspectorHost);
    m_inspectorMotion = new QVariantAnimation(this);
    // Progress runs from 0 to 1 on opening and back on closing. The full width is 300 plus 1 for
    // the hairline, so halfway through a slide the host is round(150.5) = 151 wide. Without
    // sliding it has its full width from the first step and the opacity alone changes.
    connect(m_inspectorMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double progress = value.toDouble();
        const bool slides = m_inspectorMotion->property("slides").toBool();
        m_inspectorHost->setFixedWidth(slides ? int(std::round(progress * (inspectorWidth + 1))) : inspectorWidth + 1);
        if (m_inspectorContent)
            if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(m_inspectorContent->graphicsEffect()))
                fade->setOpacity(progress);
    });
    // m_inspectorRow, not the animation's direction, tells which end was reached. After opening,
    // the opacity effect is dropped so the content paints directly; after closing, the content is
    // deleted, which could not happen earlier because it was still fading.
    connect(m_inspectorMotion, &QVariantAnimation::finished, this, [this] {
        if (m_inspectorRow) {
            if (m_inspectorContent) m_inspectorContent->setGraphicsEffect(nullptr);
            m_inspectorHost->setFixedWidth(inspectorWidth + 1);
        } else {
            m_inspectorHost->setFixedWidth(0);
            delete m_inspectorContent;
            m_inspectorContent = nullptr;
        }
    });

    connect(&m_context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        using F = SearchModel::Field;
        // A hidden page (the grid or a placeholder shows) loads no inspector.
        if (!isVisible()) return;
        if (field == F::selection || field == F::selectedIDs || field == F::showsPreview ||
            field == F::previewOverride) {
            // The rows are the same and only their marking differs, so repainting the viewport is
            // enough.
            m_filesList->viewport()->update();
            updateInspector();
        }
    });
}

// Replaces everything at once. The vectors are stored before the counts are set, because the paint
// callbacks index them, and m_rows before the header, because filesHeaderCount() reads it.
void CollectionBinColumnsView::showCollection(const ProjectCollection& collection, std::vector<ResultRow> rows,
                                              std::vector<ProjectCollection> collections)
{
    m_collection = collection;
    m_rows = std::move(rows);
    m_collections = std::move(collections);
    m_filesHeader->setTexts(m_collection.name, filesHeaderCount());
    m_collectionsList->setCount(int(m_collections.size()));
    m_filesList->setCount(int(m_rows.size()));
    // An index from the old rows could name a different file now, so a press in progress no longer
    // selects on release.
    m_filesPressed = -1;
    updateInspector();
}

void CollectionBinColumnsView::setMenuExtender(std::function<void(QMenu&, const ResultRow&)> extender)
{
    m_menuExtender = std::move(extender);
}

// Counts the rows shown, while collectionEntries() counts stored items. With a filter that leaves
// 3 of 12 items, this header is made from 3 and the collection's own entry from 12.
QString CollectionBinColumnsView::filesHeaderCount() const
{
    return CollectionBinRules::shownCount(qint64(m_rows.size()));
}

std::vector<std::pair<QString, QString>> CollectionBinColumnsView::collectionEntries() const
{
    std::vector<std::pair<QString, QString>> entries;
    for (const ProjectCollection& entry : m_collections)
        entries.emplace_back(entry.name, CollectionBinRules::storedCount(qint64(entry.items.size())));
    return entries;
}

// Follows the intended state, not the animation: it is empty as soon as closing starts, although
// the content is still fading out.
std::optional<QString> CollectionBinColumnsView::inspectorRowID() const
{
    return m_inspectorRow ? std::optional<QString>(m_inspectorRow->id) : std::nullopt;
}

QWidget* CollectionBinColumnsView::collectionsList() const
{
    return m_collectionsList;
}

QWidget* CollectionBinColumnsView::filesList() const
{
    return m_filesList;
}

QPoint CollectionBinColumnsView::collectionEntryCentre(int index) const
{
    return m_collectionsList->entryRect(index).center().toPoint();
}

QPoint CollectionBinColumnsView::fileEntryCentre(int index) const
{
    return m_filesList->entryRect(index).center().toPoint();
}

// Changes just the model's section. The columns keep their present data until the host calls
// showCollection() again.
void CollectionBinColumnsView::openCollection(int index)
{
    if (index < 0 || std::size_t(index) >= m_collections.size()) return;
    m_context.search.browse(StudioNavSection::bin(m_collections[std::size_t(index)].id), true);
}

void CollectionBinColumnsView::pressFile(int index, const QPoint& position, int clickCount,
                                         Qt::KeyboardModifiers modifiers)
{
    if (index < 0 || std::size_t(index) >= m_rows.size()) return;
    // Refers into m_rows, so nothing called below may replace the rows before it returns. The
    // canvas keeps to this by putting its refresh off to a later turn.
    const ResultRow& file = m_rows[std::size_t(index)];
    m_filesPressed = index;
    // Must come before press(). The selection is read as it stood before this press, since the
    // select() below may change it.
    m_gesture.setFiles(file.url, m_context.search.selectedURLs());
    const FileDragGesture::Answer answer = m_gesture.press(position, clickCount, modifiers);
    // Any other answer does nothing yet and leaves the decision to a later move or release.
    if (answer.reaction == FileDragGesture::Reaction::click)
        m_context.search.select(file, answer.modifiers);
    else if (answer.reaction == FileDragGesture::Reaction::open)
        m_context.search.open(file);
}

QMenu* CollectionBinColumnsView::makeFileMenu(int index)
{
    if (index < 0 || std::size_t(index) >= m_rows.size()) return nullptr;
    // A copy, because select() below and the menu extender both run code outside this class while
    // the file is still needed.
    const ResultRow file = m_rows[std::size_t(index)];
    const QStringList selected = m_context.search.selectedURLs();
    if (FileContextMenu::selectsClickedFirst(file.url, selected)) m_context.search.select(file);
    // Read again because the line above may have changed the selection; the targets and entries
    // must be built from the new one.
    const QStringList marked = m_context.search.selectedURLs();
    const QStringList files = FileContextMenu::targets(file.url, marked);
    // Takes the first target, so targets() has to return at least the clicked file.
    const FileMenuFacts facts = FileContextMenu::factsFor(file.url, files.first(), files);
    auto* menu = new QMenu(this);
    // The menu frees itself once closed. If it is never shown, it lives until its parent view is
    // destroyed or the caller deletes it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Called before the shared entries are added, which puts the host's items at the top. An
    // extender that was never set is skipped.
    if (m_menuExtender) m_menuExtender(*menu, file);
    QMenu* shared = FileContextMenu::build(FileContextMenu::entries(file.url, QStringLiteral("Open"), marked, facts),
                                           file.url, files, *m_menuActions, menu);
    // addActions() does not take ownership, so the shared menu must live as long as this one,
    // which is handed to build() as its last argument.
    menu->addActions(shared->actions());
    return menu;
}

void CollectionBinColumnsView::showFileMenu(int index, const QPoint& globalPosition)
{
    // popup() returns at once while the menu stays open, so it cannot be a local object here. An
    // index outside the rows gives no menu.
    if (QMenu* menu = makeFileMenu(index)) menu->popup(globalPosition);
}

// Compares the row the model wants shown with the one held here. Nothing to nothing, or the same
// id again, ends early; one row to another swaps the content in place; appearing and disappearing
// run the animation.
void CollectionBinColumnsView::updateInspector()
{
    const SearchModel& search = m_context.search;
    std::optional<ResultRow> wanted = search.showsPreview() ? search.selectedRow() : std::nullopt;
    const bool wasShown = m_inspectorRow.has_value();
    const bool sameRow = wanted && m_inspectorRow && wanted->id == m_inspectorRow->id;
    if (sameRow || (!wanted && !wasShown)) return;
    // Set before the animation starts, because its finished handler reads it to choose between
    // keeping and deleting the content.
    m_inspectorRow = wanted;

    if (wanted) {
        // One inspector column for as long as it shows: a new row arrives as
        // a row change; only appearing is animated.
        if (auto* shown = qobject_cast<StudioColumnInspectorView*>(m_inspectorContent)) {
            // Also reached when a file is selected while the inspector is still closing: its
            // content is then still there and is used again.
            shown->setRow(*wanted, PrivacyShieldStore::shared().isActive());
        } else {
            delete m_inspectorContent;
            m_inspectorContent = new StudioColumnInspectorView(*wanted, PrivacyShieldStore::shared().isActive(),
                                                               m_context.search, true);
            // Held at full width, so the growing host uncovers the content instead of squeezing
            // it.
            m_inspectorContent->setFixedWidth(inspectorWidth);
            m_inspectorHost->layout()->addWidget(m_inspectorContent);
        }
    }
    // A change of row ends here. An opening animation still under way carries on with the new row.
    if (wanted && wasShown) return;

    // Sliding in from the trailing edge with a fade, or only the fade under
    // reduce motion.
    const bool reduceMotion = PlatformFlags::shared().reduceMotion();
    const MotionSpec motion = StudioAnimation::panel(0.22, StudioAnimation::spring(0.22, 1.0).curve, reduceMotion);
    // Stopping partway does not emit finished, so an inspector reopened during its fade-out does
    // not lose its content.
    m_inspectorMotion->stop();
    // Read back by the valueChanged handler, which has no other way to know whether this run
    // slides.
    m_inspectorMotion->setProperty("slides", !reduceMotion);
    // An effect left by an interrupted run is used again. The widget owns its effect, and clearing
    // it in the finished handler deletes it.
    if (m_inspectorContent && !m_inspectorContent->graphicsEffect())
        m_inspectorContent->setGraphicsEffect(new QGraphicsOpacityEffect(m_inspectorContent));
    // At least 1 ms, so a motion of zero length still runs as an animation and ends in the
    // finished handler, which does the clean-up.
    m_inspectorMotion->setDuration(std::max(1, motion.milliseconds()));
    m_inspectorMotion->setEasingCurve(motion.curve);
    // Closing plays the same range backwards, with m_inspectorContent kept alive until the end.
    m_inspectorMotion->setStartValue(wanted ? 0.0 : 1.0);
    m_inspectorMotion->setEndValue(wanted ? 1.0 : 0.0);
    m_inspectorMotion->start();
}
