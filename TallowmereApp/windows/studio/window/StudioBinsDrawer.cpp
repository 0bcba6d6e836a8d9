// StudioBinsDrawer: see StudioBinsDrawer.h.
#include "studio/window/StudioBinsDrawer.h"

#include "collections/BatchExportBanner.h"
#include "collections/CollectionDetailPane.h"
#include "collections/CollectionExportMenu.h"
#include "collections/CollectionExports.h"
#include "collections/CollectionInlineRow.h"
#include "collections/CollectionItemList.h"
#include "collections/CollectionsSidebar.h"
#include "collections/CollectionsStore.h"
#include "collections/DrawerHairline.h"
#include "collections/ItemAvailability.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "components/StudioInspectorHeader.h"
#include "components/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ComponentPainter;
using StringTable::localized;
using Layout = CollectionsDrawerModel::Layout;

namespace {

// A widget filled with the primary colour at a small opacity (top bars, footer).
class TintedBar : public QWidget {
public:
    TintedBar(double opacity, QWidget* parent = nullptr) : QWidget(parent), m_opacity(opacity) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), color(SystemColors::primary(), m_opacity));
    }

private:
    double m_opacity;
};

// The header's "New" capsule.
class NewButton : public QToolButton {
public:
    explicit NewButton(QWidget* parent = nullptr) : QToolButton(parent) {
        setObjectName(QStringLiteral("collectionsNew"));
        setText(localized(QStringLiteral("New")));
        setToolTip(localized(QStringLiteral("Create New Collection")));
        setAccessibleName(text());
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override {
        return QSize(int(std::ceil(9 + 10 + 4 + textWidth(text(), font11()) + 9)), 24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isDown()) painter.setOpacity(0.88);
        painter.fillPath(capsule(QRectF(rect())), color(Tokens::tokenCapsule()));
        const QColor ink = color(Tokens::tokenText());
        symbol(painter, QStringLiteral("plus"), QRectF(9, 0, 10, height()), 10, ink);
        ComponentPainter::text(painter, QRectF(23, 0, width() - 23 - 9, height()), text(), font11(), ink);
    }

private:
    static QFont font11() { return AppTypography::system(11, QFont::Medium); }
};

// The single pane's collection menu: symbol, name, visible count, chevron.
class CollectionMenuButton : public QToolButton {
public:
    CollectionMenuButton(const ProjectCollection& collection, qint64 count, QWidget* parent)
        : QToolButton(parent), m_pinned(collection.isPinned), m_name(collection.name),
          m_count(StringTable::formatted(QStringLiteral("%lld"), {count})) {
        setObjectName(QStringLiteral("collectionMenu"));
        setPopupMode(QToolButton::InstantPopup);
        setAccessibleName(m_name);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(200, 28); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        fillAndStroke(painter, rounded(box, 6), color(SystemColors::controlBackground()), color(SystemColors::primary(), 0.08));
        double x = 10;
        symbol(painter, m_pinned ? QStringLiteral("pin.circle.fill") : QStringLiteral("folder.fill"), QRectF(x, 0, 12, height()),
               12, color(SystemColors::accent()));
        x += 12 + 6;
        QFont mono = AppTypography::system(11, QFont::Normal);
        mono.setStyleHint(QFont::Monospace);
        mono.setFamilies({QStringLiteral("monospace")});
        const double countWidth = textWidth(m_count, mono) + 10;
        const double chevron = 9;
        const double right = width() - 10 - chevron - 6;
        const QFont nameFont = AppTypography::system(12, QFont::DemiBold);
        const double nameWidth = std::min(textWidth(m_name, nameFont) + 1, std::max(0.0, right - countWidth - 6 - x));
        ComponentPainter::text(painter, QRectF(x, 0, nameWidth, height()), m_name, nameFont, color(SystemColors::primary()));
        x += nameWidth + 6;
        const QRectF pill(x, (height() - 16) / 2.0, countWidth, 16);
        painter.fillPath(capsule(pill), color(SystemColors::primary(), 0.06));
        ComponentPainter::text(painter, pill, m_count, mono, color(SystemColors::secondary()), Qt::AlignCenter);
        symbol(painter, QStringLiteral("chevron.up.chevron.down"), QRectF(width() - 10 - chevron, 0, chevron, height()), 9,
               color(SystemColors::secondary()));
    }

private:
    bool m_pinned;
    QString m_name;
    QString m_count;
};

QLabel* plainLabel(const QString& text, const QFont& font, const QColor& ink, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ink);
    label->setPalette(palette);
    return label;
}

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace

StudioBinsDrawer::StudioBinsDrawer(CollectionsStore& store, std::function<void()> onClose,
                                   std::function<void(const CollectionItem&)> onSelectItem, QWidget* parent)
    : StudioBinsDrawer(store, std::move(onClose), std::move(onSelectItem), Services{}, parent) {}

StudioBinsDrawer::StudioBinsDrawer(CollectionsStore& store, std::function<void()> onClose,
                                   std::function<void(const CollectionItem&)> onSelectItem, Services services,
                                   QWidget* parent)
    : QWidget(parent), m_store(store), m_onClose(std::move(onClose)), m_onSelectItem(std::move(onSelectItem)),
      m_services(std::move(services)) {
    setObjectName(QStringLiteral("binsDrawer"));
    // The host decides the width: narrow drawers cut their contents rather
    // than push the window's other panes aside.
    setMinimumSize(1, 1);
    if (!m_services.drawer.store) m_services.drawer.store = &m_store;
    m_model = std::make_unique<CollectionsDrawerModel>(m_services.drawer);
    if (m_services.makeExports) {
        m_exports = m_services.makeExports();
    } else {
        CollectionExportServices exportServices;
        exportServices.store = m_services.drawer.store;
        exportServices.shield = m_services.drawer.shield;
        exportServices.toasts = m_services.drawer.toasts;
        exportServices.picker = m_services.drawer.picker;
        exportServices.vault = m_services.rows.vault;
        m_exports = std::make_unique<CollectionExports>(exportServices);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    column->addWidget(new DrawerHairline(Qt::Horizontal, this));

    m_content = new QStackedWidget(this);
    m_emptyPage = new QWidget(m_content);
    m_emptyColumn = new QVBoxLayout(m_emptyPage);
    m_emptyColumn->setSpacing(12);
    m_content->addWidget(m_emptyPage);

    m_singlePage = new QWidget(m_content);
    m_singleColumn = new QVBoxLayout(m_singlePage);
    m_singleColumn->setContentsMargins(0, 0, 0, 0);
    m_singleColumn->setSpacing(0);
    m_singleTop = new QWidget(m_singlePage);
    m_singleTopColumn = new QVBoxLayout(m_singleTop);
    m_singleTopColumn->setContentsMargins(0, 0, 0, 0);
    m_singleTopColumn->setSpacing(0);
    m_singleColumn->addWidget(m_singleTop);
    m_content->addWidget(m_singlePage);

    m_twoPage = new QWidget(m_content);
    auto* twoRow = new QHBoxLayout(m_twoPage);
    twoRow->setContentsMargins(0, 0, 0, 0);
    twoRow->setSpacing(0);
    m_sidebar = new CollectionsSidebar(*m_model, m_twoPage);
    twoRow->addWidget(m_sidebar);
    twoRow->addWidget(new DrawerHairline(Qt::Vertical, m_twoPage));
    m_detailHolder = new QWidget(m_twoPage);
    auto* holderColumn = new QVBoxLayout(m_detailHolder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    twoRow->addWidget(m_detailHolder, 1);
    m_content->addWidget(m_twoPage);
    column->addWidget(m_content, 1);

    // Starts in the single pane; placeDetailPane moves it between the layouts.
    m_detail = new CollectionDetailPane(*m_model, *m_exports, m_onSelectItem, CollectionItemActions(m_services.rows),
                                        m_services.availability, m_singlePage);
    m_singleColumn->addWidget(m_detail, 1);

    m_bannerArea = new QWidget(this);
    auto* bannerColumn = new QVBoxLayout(m_bannerArea);
    bannerColumn->setContentsMargins(0, 0, 0, 0);
    bannerColumn->setSpacing(0);
    bannerColumn->addWidget(new DrawerHairline(Qt::Horizontal, m_bannerArea));
    m_banner = new BatchExportBanner(*m_exports, m_bannerArea);
    bannerColumn->addWidget(m_banner);
    column->addWidget(m_bannerArea);
    column->addWidget(new DrawerHairline(Qt::Horizontal, this));
    column->addWidget(makeFooter());

    // Each opening, and each change of the collections, asks the files anew
    // (on the cache's worker, only for the rows on screen).
    ItemAvailability* availability = m_services.availability ? m_services.availability : &ItemAvailability::shared();
    availability->invalidate();
    connect(m_services.drawer.store, &CollectionsStore::collectionsChanged, this, [availability] { availability->invalidate(); });
    connect(m_model.get(), &CollectionsDrawerModel::changed, this, &StudioBinsDrawer::rebuild);
    connect(m_exports.get(), &CollectionExports::batchChanged, this,
            [this] { m_bannerArea->setVisible(m_exports->isExportingBatch()); });
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, &StudioBinsDrawer::rebuild);
    m_bannerArea->setVisible(false);
    rebuild();
}

StudioBinsDrawer::~StudioBinsDrawer() = default;

QWidget* StudioBinsDrawer::makeHeader() {
    InspectorHeaderContent content;
    content.icon = QStringLiteral("rectangle.stack");
    content.title = localized(QStringLiteral("Collections"));
    content.subtitle = localized(QStringLiteral("Saved references"));
    content.closeTooltip = localized(QStringLiteral("Close Collections Drawer (⌘B)"));
    if (!m_services.embedded) content.onClose = [this] { requestClose(); };
    auto* newButton = new NewButton;
    connect(newButton, &QToolButton::clicked, this, [this] { m_model->beginCreating(); });
    return new StudioInspectorHeader(content, newButton, this);
}

QWidget* StudioBinsDrawer::makeFooter() {
    auto* footer = new TintedBar(0.03, this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(14, 8, 14, 8);
    QLabel* note = plainLabel(localized(QStringLiteral("All project data is stored locally on this Mac.")),
                              AppTypography::system(11, QFont::Normal), color(SystemColors::secondary()), footer);
    note->setWordWrap(true);  // a narrow drawer wraps the line instead of cutting it
    row->addWidget(note, 1);
    return footer;
}

void StudioBinsDrawer::rebuildEmptyState() {
    clearLayout(m_emptyColumn);
    m_emptyColumn->addStretch(1);
    auto* symbolLabel = new QLabel(m_emptyPage);
    symbolLabel->setPixmap(SymbolIcons::pixmap(QStringLiteral("rectangle.stack"), 32,
                                               color(SystemColors::accent(), 0.8), devicePixelRatioF()));
    symbolLabel->setAlignment(Qt::AlignCenter);
    m_emptyColumn->addWidget(symbolLabel);
    QLabel* title = plainLabel(localized(QStringLiteral("No Collections Yet")), AppTypography::system(14, QFont::DemiBold),
                               color(SystemColors::primary()), m_emptyPage);
    title->setAlignment(Qt::AlignCenter);
    m_emptyColumn->addWidget(title);
    QLabel* text = plainLabel(localized(QStringLiteral(
                                  "Create collections to organize footage, audio stems, documents, and project references.")),
                              AppTypography::system(12, QFont::Normal), color(SystemColors::secondary()), m_emptyPage);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setContentsMargins(32, 0, 32, 0);
    m_emptyColumn->addWidget(text);
    if (m_model->isCreatingCollection()) {
        // The creation row stands in the empty state itself, so "Create
        // First Collection" always leads somewhere.
        auto* row = new CollectionInlineRow(*m_model, CollectionInlineRow::Mode::create, {}, m_emptyPage);
        row->setMaximumWidth(360);
        m_emptyColumn->addWidget(row, 0, Qt::AlignHCenter);
    } else {
        auto* create = new SmoothActionButton(localized(QStringLiteral("Create First Collection")), true, m_emptyPage);
        create->setObjectName(QStringLiteral("createFirstCollection"));
        connect(create, &QAbstractButton::clicked, m_model.get(), &CollectionsDrawerModel::beginCreating, Qt::QueuedConnection);
        m_emptyColumn->addWidget(create, 0, Qt::AlignHCenter);
    }
    m_emptyColumn->addStretch(1);
}

void StudioBinsDrawer::rebuildSinglePaneTop() {
    clearLayout(m_singleTopColumn);
    m_menuButton = nullptr;
    const std::optional<ProjectCollection> active = m_model->activeCollection();
    if (!active) return;
    auto* bar = new TintedBar(0.02, m_singleTop);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto* button = new CollectionMenuButton(*active, qint64(m_model->visibleItems(*active).size()), bar);
    m_menuButton = button;
    auto* menu = new QMenu(button);
    CollectionsDrawerModel* model = m_model.get();
    const auto later = [model](std::function<void(CollectionsDrawerModel&)> action) {
        return [model, action] { QMetaObject::invokeMethod(model, [model, action] { action(*model); }, Qt::QueuedConnection); };
    };
    const auto icon = [this](const char* name) {
        return QIcon(SymbolIcons::pixmap(QString::fromLatin1(name), 14, color(SystemColors::primary()), devicePixelRatioF()));
    };
    for (const CollectionsDrawerModel::MenuSection& section : m_model->menuSections()) {
        menu->addSection(section.title);
        for (const ProjectCollection& entry : section.entries) {
            QAction* action = menu->addAction(entry.name);
            if (entry.id == active->id) action->setIcon(icon("checkmark"));
            const QUuid id = entry.id;
            connect(action, &QAction::triggered, menu, later([id](CollectionsDrawerModel& m) { m.select(id); }));
        }
    }
    menu->addSeparator();
    connect(menu->addAction(icon("plus"), localized(QStringLiteral("New Collection…"))), &QAction::triggered, menu,
            later([](CollectionsDrawerModel& m) { m.beginCreating(); }));
    menu->addSeparator();
    const QUuid activeID = active->id;
    connect(menu->addAction(icon(active->isPinned ? "pin.slash" : "pin"),
                            localized(active->isPinned ? QStringLiteral("Unpin Collection")
                                                       : QStringLiteral("Pin Collection to Top"))),
            &QAction::triggered, menu, later([activeID](CollectionsDrawerModel& m) { m.togglePin(activeID); }));
    connect(menu->addAction(icon("pencil"), localized(QStringLiteral("Rename Collection…"))), &QAction::triggered, menu,
            later([activeID](CollectionsDrawerModel& m) { m.beginRename(activeID); }));
    menu->addSeparator();
    QAction* remove = menu->addAction(icon("trash"), localized(QStringLiteral("Delete Collection")));
    remove->setProperty("destructive", true);
    connect(remove, &QAction::triggered, menu, later([](CollectionsDrawerModel& m) { m.deleteActiveCollection(); }));
    button->setMenu(menu);
    row->addWidget(button, 1);
    const std::vector<CollectionItem> clips = m_model->exportableClips(*active);
    if (!clips.empty()) row->addWidget(new CollectionExportMenu(*m_exports, *active, clips, bar));
    m_singleTopColumn->addWidget(bar);

    const auto editingRow = [this](QWidget* inline_) {
        auto* holder = new TintedBar(0.03, m_singleTop);
        auto* padding = new QVBoxLayout(holder);
        padding->setContentsMargins(12, 6, 12, 6);
        padding->addWidget(inline_);
        m_singleTopColumn->addWidget(holder);
        m_singleTopColumn->addWidget(new DrawerHairline(Qt::Horizontal, m_singleTop));
    };
    if (m_model->isCreatingCollection())
        editingRow(new CollectionInlineRow(*m_model, CollectionInlineRow::Mode::create));
    if (m_model->renamingCollectionID() == active->id)
        editingRow(new CollectionInlineRow(*m_model, CollectionInlineRow::Mode::rename, active->id));
    m_singleTopColumn->addWidget(new DrawerHairline(Qt::Horizontal, m_singleTop));
}

void StudioBinsDrawer::placeDetailPane() {
    QLayout* target = m_layout == Layout::twoPane ? m_detailHolder->layout() : static_cast<QLayout*>(m_singleColumn);
    if (m_detail->parentWidget() == (m_layout == Layout::twoPane ? m_detailHolder : m_singlePage)) return;
    m_detail->setParent(m_layout == Layout::twoPane ? m_detailHolder : m_singlePage);
    if (auto* box = qobject_cast<QBoxLayout*>(target)) box->addWidget(m_detail, 1);
    m_detail->show();
}

void StudioBinsDrawer::rebuild() {
    m_layout = m_model->layout(width());
    switch (m_layout) {
    case Layout::empty:
        rebuildEmptyState();
        m_content->setCurrentWidget(m_emptyPage);
        break;
    case Layout::singlePane:
        rebuildSinglePaneTop();
        placeDetailPane();
        m_content->setCurrentWidget(m_singlePage);
        break;
    case Layout::twoPane:
        placeDetailPane();
        m_content->setCurrentWidget(m_twoPage);
        break;
    }
    m_bannerArea->setVisible(m_exports->isExportingBatch());
}

void StudioBinsDrawer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_model->layout(width()) != m_layout) rebuild();
}

void StudioBinsDrawer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_model->cameOnScreen();
}

void StudioBinsDrawer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color(Tokens::finderCanvas()));
}

void StudioBinsDrawer::pick(int row) {
    CollectionItemList* list = m_detail->list();
    if (row < 0 || row >= int(list->items().size())) return;
    const CollectionItem item = list->items()[std::size_t(row)];
    CollectionItemActions(m_services.rows).select(item, [this, item] { if (m_onSelectItem) m_onSelectItem(item); });
}

void StudioBinsDrawer::requestClose() {
    if (m_onClose) m_onClose();
}
