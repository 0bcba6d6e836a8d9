// The detail pane of the collections drawer.
#include "collections/CollectionDetailPane.h"

#include "collections/CollectionExportMenu.h"
#include "collections/CollectionExports.h"
#include "collections/CollectionItemList.h"
#include "collections/CollectionsDrawerModel.h"
#include "collections/CollectionsStore.h"
#include "collections/DrawerHairline.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace ComponentPainter;
using StringTable::localized;

namespace {

// Shows the model's active collection, or a placeholder when there is none, and passes row actions
// and dropped files on to the model. The constructor builds the pages once; rebuild then refills
// them at every change the model signals, replacing the export menu and the list's items.
// m_shownID ties the parts together: rebuild sets or clears it, and the row callbacks and drop
// handlers read it to know which collection they act on.
QLabel* label(const QString& text, const QFont& font, const TokenColor& ink, QWidget* parent) {
    auto* shown = new QLabel(text, parent);
    shown->setTextFormat(Qt::PlainText);
    shown->setFont(font);
    QPalette palette = shown->palette();
    palette.setColor(QPalette::WindowText, color(ink));
    shown->setPalette(palette);
    return shown;
}

// File URLs of a drag, local files only.
QStringList droppedPaths(const QMimeData* data) {
    QStringList paths;
    // Missing data or a drag without URLs gives an empty list, which dragEnterEvent takes as a
    // refusal.
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

// The accent outline over the pane while files hover it; takes no clicks.
class DropHighlight : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 2-pixel pen is centred on the path, so an inset of 1 keeps the whole outline inside
        // the widget.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.fillPath(rounded(box, 8), color(SystemColors::accent(), 0.08));
        painter.setPen(QPen(color(SystemColors::accent()), 2));
        painter.drawPath(rounded(box, 8));
    }
};

} // namespace

// The model and the exports are held by reference and must outlive the pane. The callbacks and the
// item actions are moved in, and the availability pointer may be null, as its default is.
CollectionDetailPane::CollectionDetailPane(CollectionsDrawerModel& model, CollectionExports& exports,
                                           std::function<void(const CollectionItem&)> onSelectItem,
                                           CollectionItemActions actions, ItemAvailability* availability,
                                           QWidget* parent)
    : QWidget(parent), m_model(model), m_exports(exports), m_onSelectItem(std::move(onSelectItem)),
      m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("collectionDetailPane"));
    setAcceptDrops(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages);

    m_placeholder = new QWidget(m_pages);
    auto* placeholderLayout = new QVBoxLayout(m_placeholder);
    QLabel* nothing = label(localized(QStringLiteral("Select a collection to view contents")),
                            AppTypography::system(12, QFont::Normal), SystemColors::secondary(), m_placeholder);
    nothing->setAlignment(Qt::AlignCenter);
    placeholderLayout->addWidget(nothing);
    // The placeholder has to be added first: it takes index 0 and the collection page index 1, the
    // number that rebuild and showsEmptyState use.
    m_pages->addWidget(m_placeholder);

    auto* shown = new QWidget(m_pages);
    auto* column = new QVBoxLayout(shown);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new QWidget(shown);
    m_header->setObjectName(QStringLiteral("collectionDetailHeader"));
    // Without this the Window colour that rebuild puts into the header's palette would not be
    // painted.
    m_header->setAutoFillBackground(true);
    auto* headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(14, 10, 14, 10);
    headerRow->setSpacing(10);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = label(QString(), AppTypography::system(13, QFont::Bold), SystemColors::primary(), m_header);
    m_summary = label(QString(), AppTypography::system(11, QFont::Normal), SystemColors::secondary(), m_header);
    titles->addWidget(m_title);
    titles->addWidget(m_summary);
    // The stretch gives the titles the spare width, which pushes the export menu that rebuild
    // appends to the right end.
    headerRow->addLayout(titles, 1);
    column->addWidget(m_header);
    column->addWidget(new DrawerHairline(Qt::Horizontal, shown));

    m_body = new QStackedWidget(shown);
    CollectionItemListHost host;
    // The row callbacks point at the pane's own m_actions instead of copying it, so they are valid
    // only as long as the pane is.
    CollectionItemActions* rowActions = &m_actions;
    host.shownName = [rowActions](const CollectionItem& item) { return rowActions->shownName(item); };
    // The pane's selection callback is wrapped and handed to the action, which decides whether to
    // run it. The closure copies the item, so it does not depend on the row's own data staying
    // put.
    host.select = [this, rowActions](const CollectionItem& item) {
        rowActions->select(item, [this, item] { if (m_onSelectItem) m_onSelectItem(item); });
    };
    host.open = [rowActions](const CollectionItem& item) { rowActions->open(item); };
    host.reveal = [rowActions](const CollectionItem& item) { rowActions->reveal(item); };
    host.findSimilar = [rowActions](const CollectionItem& item) { rowActions->findSimilar(item); };
    host.copyPath = [rowActions](const CollectionItem& item) { rowActions->copyPath(item); };
    // m_shownID is read when the action fires, not when the callback is made. One host therefore
    // serves every collection shown later, and relink, remove and move do nothing while none is
    // shown.
    host.relink = [this](const CollectionItem& item) { if (m_shownID) m_model.relinkItem(item, *m_shownID); };
    host.remove = [this](const CollectionItem& item) { if (m_shownID) m_model.removeItem(item, *m_shownID); };
    host.move = [this](const CollectionItem& item, const QUuid& target) {
        if (m_shownID) m_model.moveItem(item, *m_shownID, target);
    };
    host.otherCollections = [this] {
        return m_shownID ? m_model.otherCollections(*m_shownID) : std::vector<ProjectCollection>{};
    };
    m_list = new CollectionItemList(std::move(host), availability, m_body);
    m_body->addWidget(m_list);

    m_empty = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setSpacing(8);
    emptyColumn->addStretch(1);
    auto* stackSymbol = new QLabel(m_empty);
    stackSymbol->setPixmap(SymbolIcons::pixmap(QStringLiteral("rectangle.stack"), 28, color(SystemColors::secondary()),
                                               devicePixelRatioF()));
    stackSymbol->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(stackSymbol);
    QLabel* emptyTitle = label(localized(QStringLiteral("This Collection Is Empty")), AppTypography::sectionTitle(),
                               SystemColors::primary(), m_empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyTitle);
    QLabel* hint = label(localized(QStringLiteral(
                             "Add search results with ⇧⌘B, drop files here, or right-click to Add to Collection.")),
                         AppTypography::body(), SystemColors::secondary(), m_empty);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setContentsMargins(24, 0, 24, 0);
    emptyColumn->addWidget(hint);
    QLabel* footnote = label(localized(QStringLiteral("Saves file references only · Original files stay in Finder")),
                             AppTypography::metadata(), SystemColors::tertiary(), m_empty);
    footnote->setAlignment(Qt::AlignCenter);
    footnote->setWordWrap(true);
    emptyColumn->addWidget(footnote);
    emptyColumn->addStretch(1);
    m_body->addWidget(m_empty);
    column->addWidget(m_body, 1);
    m_pages->addWidget(shown);

    // The overlay is a direct child outside the layout, so resizeEvent has to size it and
    // setDropTargeted has to raise it above the pages.
    m_overlay = new DropHighlight(this);
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_overlay->hide();

    // Later changes arrive by the signal; the direct call fills the pane with the state the model
    // already has.
    connect(&m_model, &CollectionsDrawerModel::changed, this, &CollectionDetailPane::rebuild);
    rebuild();
}

QString CollectionDetailPane::titleText() const { return m_title->text(); }
QString CollectionDetailPane::summaryText() const { return m_summary->text(); }
// Both tests are needed: without an active collection rebuild leaves m_body as it was, so the
// empty page may still be current there behind the placeholder.
bool CollectionDetailPane::showsEmptyState() const { return m_pages->currentIndex() == 1 && m_body->currentWidget() == m_empty; }
bool CollectionDetailPane::showsPlaceholder() const { return m_pages->currentWidget() == m_placeholder; }

// Redraws everything from the model instead of patching single parts, so it can be called at any
// time on the GUI thread, however little has changed.
void CollectionDetailPane::rebuild() {
    const std::optional<ProjectCollection> active = m_model.activeCollection();
    // The menu holds its own copy of the collection and clips, so it is replaced, not updated. The
    // pointer is cleared because the paths without clips leave it unset, and exportMenu() hands it
    // out.
    delete m_exportMenu;
    m_exportMenu = nullptr;
    if (!active) {
        // Clearing the ID turns off the row callbacks and makes the pane refuse drops. The
        // highlight goes too, since a drag may be hovering just as the collection disappears.
        m_shownID.reset();
        m_pages->setCurrentWidget(m_placeholder);
        setDropTargeted(false);
        return;
    }
    m_shownID = active->id;
    m_pages->setCurrentIndex(1);
    QPalette palette = m_header->palette();
    palette.setColor(QPalette::Window, color(SystemColors::primary(), 0.02));
    m_header->setPalette(palette);
    m_title->setText(active->name);
    // Summary, export clips and list are all taken from this one result, so they agree with each
    // other.
    std::vector<CollectionItem> visible = m_model.visibleItems(*active);
    m_summary->setText(CollectionsDrawerModel::summaryOfVisible(visible));
    std::vector<CollectionItem> clips = CollectionsDrawerModel::clipsOfVisible(visible);
    if (!clips.empty()) {
        auto* menu = new CollectionExportMenu(m_exports, *active, std::move(clips), m_header);
        // The cast relies on the constructor having given the header a QHBoxLayout; the plain
        // QLayout interface has no addWidget with stretch and alignment.
        static_cast<QHBoxLayout*>(m_header->layout())->addWidget(menu, 0, Qt::AlignVCenter);
        m_exportMenu = menu;
    }
    // Taken before the move below, after which the vector's contents can no longer be relied on.
    const bool empty = visible.empty();
    m_list->setItems(std::move(visible));
    m_body->setCurrentWidget(empty ? m_empty : static_cast<QWidget*>(m_list));
}

void CollectionDetailPane::setDropTargeted(bool targeted) {
    if (m_dropTargeted == targeted) return;
    m_dropTargeted = targeted;
    m_overlay->setVisible(targeted);
    if (targeted) m_overlay->raise();
}

// A drag is refused when no collection is shown or when it carries no local file, such as a link
// dragged from a web page. A mixed drag is accepted, and its other URLs are dropped by
// droppedPaths.
void CollectionDetailPane::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_shownID || droppedPaths(event->mimeData()).isEmpty()) return event->ignore();
    event->acceptProposedAction();
    setDropTargeted(true);
}

void CollectionDetailPane::dragLeaveEvent(QDragLeaveEvent*) {
    setDropTargeted(false);
}

void CollectionDetailPane::dropEvent(QDropEvent* event) {
    setDropTargeted(false);
    // Tested again because the model may have changed since the drag entered and left no
    // collection to add to.
    if (!m_shownID) return event->ignore();
    const QStringList paths = droppedPaths(event->mimeData());
    event->acceptProposedAction();
    // The drop goes to the collection shown when it was dropped.
    m_model.addDroppedURLs(paths, *m_shownID);
}

// The pane draws nothing of its own; its child widgets do the painting.
void CollectionDetailPane::paintEvent(QPaintEvent*) {}

void CollectionDetailPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_overlay->setGeometry(rect());
}
