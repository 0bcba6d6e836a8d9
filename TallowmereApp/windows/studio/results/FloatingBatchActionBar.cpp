// FloatingBatchActionBar: see FloatingBatchActionBar.h.
#include "studio/results/FloatingBatchActionBar.h"

#include "collections/CollectionsStore.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/Surfaces.h"
#include "components/SymbolIcons.h"
#include "components/ToastManager.h"
#include "shelf/PinnedFilesStore.h"
#include "searchstate/SearchModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <algorithm>

namespace {

// Room around the capsule for its shadow (radius 10, 3 down).
constexpr QMargins shadowRoom{8, 5, 8, 11};

double screenRatio(const QWidget* widget)
{
    return widget ? widget->devicePixelRatioF() : 1.0;
}

QIcon symbol(const QString& name, double pixels, const QColor& colour, const QWidget* widget)
{
    return QIcon(SymbolIcons::pixmap(name, pixels, colour, screenRatio(widget)));
}

QWidget* divider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("batchDivider"));
    line->setFixedSize(1, 16);
    line->setAttribute(Qt::WA_StyledBackground);
    return line;
}

bool isMedia(const ResultRow& row)
{
    return row.kind == FileKind::audio || row.kind == FileKind::video;
}

} // namespace

FloatingBatchActionBar::FloatingBatchActionBar(SearchModel& search, QWidget* parent)
    : QWidget(parent), m_search(search)
{
    setObjectName(QStringLiteral("studioBatchBar"));
    setAttribute(Qt::WA_TranslucentBackground);
    build();
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { restyle(); });
    refresh();
}

void FloatingBatchActionBar::build()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(shadowRoom.left() + 14, shadowRoom.top() + 7, shadowRoom.right() + 14,
                            shadowRoom.bottom() + 7);
    row->setSpacing(10);

    auto* count = new QHBoxLayout;
    count->setSpacing(6);
    m_checkmark = new QLabel(this);
    m_checkmark->setObjectName(QStringLiteral("batchCheckmark"));
    count->addWidget(m_checkmark);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("batchCount"));
    m_count->setTextFormat(Qt::PlainText);
    m_count->setFont(AppTypography::system(12, QFont::DemiBold, AppTypography::Design::standard, true));
    count->addWidget(m_count);
    row->addLayout(count);
    m_dividers.append(divider(this));
    row->addWidget(m_dividers.back());

    const auto makeButton = [this](const char* title, const char* help, const char* objectName) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromUtf8(objectName));
        button->setText(say(title));
        button->setToolTip(say(help));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setFont(AppTypography::system(11.5, QFont::Medium));
        button->setIconSize({12, 12});
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };

    m_stage = makeButton("Stage", "Stage all selected files for handoff (⌥D)", "batchStage");
    connect(m_stage, &QToolButton::clicked, this, [this] { m_search.stageSelected(); });
    row->addWidget(m_stage);

    m_compare = makeButton("Compare", "Compare the 2 selected files side-by-side (⌥⌘D)", "batchCompare");
    connect(m_compare, &QToolButton::clicked, this, [this] {
        // Shown only while exactly two comparable rows are selected; checked
        // again because the selection may have changed since.
        const std::vector<ResultRow> rows = m_search.selectedRows();
        if (m_search.canCompareSelectedRows() && rows.size() == 2) m_search.triggerCompare(rows[0], rows[1]);
    });
    row->addWidget(m_compare);

    m_collection = makeButton("Collection", "Add selected files to a Collection", "batchCollection");
    m_collectionMenu = new QMenu(m_collection);
    m_collectionMenu->setObjectName(QStringLiteral("batchCollectionMenu"));
    m_collection->setMenu(m_collectionMenu);
    m_collection->setPopupMode(QToolButton::InstantPopup);
    connect(m_collectionMenu, &QMenu::aboutToShow, this, [this] { fillCollectionMenu(); });
    row->addWidget(m_collection);

    m_more = makeButton("More", "More batch actions (Reveal in Finder, Copy Paths, Studio)", "batchMore");
    m_moreMenu = new QMenu(m_more);
    m_moreMenu->setObjectName(QStringLiteral("batchMoreMenu"));
    m_more->setMenu(m_moreMenu);
    m_more->setPopupMode(QToolButton::InstantPopup);
    connect(m_moreMenu, &QMenu::aboutToShow, this, [this] { fillMoreMenu(); });
    row->addWidget(m_more);

    m_dividers.append(divider(this));
    row->addWidget(m_dividers.back());

    m_deselect = new QToolButton(this);
    m_deselect->setObjectName(QStringLiteral("batchDeselect"));
    m_deselect->setToolTip(say("Deselect all (Esc)"));
    m_deselect->setAccessibleName(say("Deselect all (Esc)"));
    m_deselect->setAutoRaise(true);
    m_deselect->setIconSize({13, 13});
    m_deselect->setCursor(Qt::PointingHandCursor);
    m_deselect->setFocusPolicy(Qt::NoFocus);
    // The window hides the bar, with its own motion, once one row is left.
    connect(m_deselect, &QToolButton::clicked, this, [this] { m_search.clearMultiSelection(); });
    row->addWidget(m_deselect);

    restyle();
}

void FloatingBatchActionBar::restyle()
{
    const QColor primary = ComponentPainter::color(SystemColors::primary());
    const QColor separator = ComponentPainter::color(SystemColors::separator());
    const QColor hover = ComponentPainter::color(SystemColors::primary(), 0.08);
    m_checkmark->setPixmap(SymbolIcons::pixmap(QStringLiteral("checkmark.circle.fill"), 13,
                                               ComponentPainter::color(SystemColors::accent()), screenRatio(this)));
    m_count->setStyleSheet(QStringLiteral("color:%1").arg(primary.name(QColor::HexArgb)));
    // Stage and Compare are bordered; the two menus are borderless.
    const QString bordered =
        QStringLiteral("QToolButton{color:%1;background:%2;border:0.5px solid %3;border-radius:5px;padding:2px 7px}"
                       "QToolButton:hover{background:%4}")
            .arg(primary.name(QColor::HexArgb), ComponentPainter::color(SystemColors::primary(), 0.05).name(QColor::HexArgb),
                 separator.name(QColor::HexArgb), hover.name(QColor::HexArgb));
    const QString borderless =
        QStringLiteral("QToolButton{color:%1;background:transparent;border:none;border-radius:5px;padding:2px 5px}"
                       "QToolButton:hover{background:%2}QToolButton::menu-indicator{image:none;width:0}")
            .arg(primary.name(QColor::HexArgb), hover.name(QColor::HexArgb));
    const std::pair<QToolButton*, const char*> labelled[] = {
        {m_stage, "tray.and.arrow.down"},
        {m_compare, "square.split.2x1"},
        {m_collection, "rectangle.stack"},
        {m_more, "ellipsis.circle"},
    };
    for (const auto& [button, icon] : labelled) {
        button->setIcon(symbol(QString::fromUtf8(icon), 12, primary, this));
        button->setStyleSheet(button == m_stage || button == m_compare ? bordered : borderless);
    }
    m_deselect->setIcon(symbol(QStringLiteral("xmark.circle.fill"), 13,
                               ComponentPainter::color(SystemColors::secondary()), this));
    m_deselect->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;padding:0}"));
    for (QWidget* line : m_dividers) line->setStyleSheet(QStringLiteral("background:%1").arg(separator.name(QColor::HexArgb)));
    update();
}

void FloatingBatchActionBar::refresh()
{
    m_count->setText(StringTable::formatted(QStringLiteral("%lld selected"), {qint64(m_search.selectedIDs().size())}));
    m_compare->setVisible(m_search.canCompareSelectedRows());
    adjustSize();
}

QString FloatingBatchActionBar::countText() const
{
    return m_count->text();
}

void FloatingBatchActionBar::fillCollectionMenu()
{
    m_collectionMenu->clear();
    CollectionsStore& store = CollectionsStore::shared();
    const auto& collections = store.collections();
    SearchModel* search = &m_search;
    for (const ProjectCollection& collection : collections) {
        const QUuid id = collection.id;
        // The user's own name, verbatim: no mnemonic ampersands.
        QAction* entry = m_collectionMenu->addAction(StringTable::asMenuText(collection.name));
        connect(entry, &QAction::triggered, this, [search, id] { search->addSelectedToBin(id); });
    }
    if (!collections.empty()) m_collectionMenu->addSeparator();
    // The first collection gets a name that says what it is for.
    const QString name = collections.empty() ? say("Project Collection") : say("New Collection");
    QAction* create = m_collectionMenu->addAction(say("New Collection…"));
    connect(create, &QAction::triggered, this, [search, &store, name] {
        const ProjectCollection made = store.createCollection(name);
        search->addSelectedToBin(made.id);
    });
}

void FloatingBatchActionBar::fillMoreMenu()
{
    m_moreMenu->clear();
    const QColor ink = ComponentPainter::color(SystemColors::primary());
    SearchModel* search = &m_search;
    const std::vector<ResultRow> selected = m_search.selectedRows();

    QAction* reveal = m_moreMenu->addAction(symbol(QStringLiteral("folder"), 14, ink, this), say("Reveal in Finder"));
    connect(reveal, &QAction::triggered, this, [search] { search->revealSelectedInFinder(); });
    QAction* copy = m_moreMenu->addAction(symbol(QStringLiteral("link"), 14, ink, this), say("Copy Paths"));
    // Always the plain path form, whatever the result menus used last.
    connect(copy, &QAction::triggered, this, [search] { search->copySelectedPathFormatted(PathFormatStyle::posix); });

    // The pin item acts on the rows selected when the menu opened.
    const QList<ResultRow> captured(selected.begin(), selected.end());
    PinnedFilesStore* pins = &PinnedFilesStore::shared();
    ToastManager* toasts = &ToastManager::shared();
    const bool allPinned = pins->areAllPinned(captured);
    QAction* pin = m_moreMenu->addAction(symbol(allPinned ? QStringLiteral("pin.slash") : QStringLiteral("pin"), 14, ink, this),
                                         allPinned ? say("Unpin from Home") : say("Pin to Home"));
    connect(pin, &QAction::triggered, this, [pins, toasts, captured] {
        if (captured.isEmpty()) return;
        const bool unpin = pins->areAllPinned(captured);
        const int count = unpin ? pins->unpin(captured) : pins->pin(captured);
        PinnedFilesStore::showPinToast(!unpin, count, *toasts);
    });

    if (std::any_of(selected.begin(), selected.end(), isMedia)) {
        m_moreMenu->addSeparator();
        QAction* studio = m_moreMenu->addAction(symbol(QStringLiteral("film.stack"), 14, ink, this), say("Moment Studio…"));
        connect(studio, &QAction::triggered, this, [search] {
            std::vector<ResultRow> media;
            for (const ResultRow& row : search->selectedRows())
                if (isMedia(row)) media.push_back(row);
            search->setMomentStudioRows(media);
            search->browse(StudioNavSection::momentStudio(), true);
        });
        QAction* nle = m_moreMenu->addAction(symbol(QStringLiteral("timeline.selection"), 14, ink, this), say("Export NLE…"));
        connect(nle, &QAction::triggered, this, [search] { search->setShowingNLEExportSheet(true); });
    }
}

void FloatingBatchActionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(shadowRoom)).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    ComponentPainter::shadow(painter, capsule, QColor(0, 0, 0, 51), 10, {0, 3});
    VisualEffectBlur::paintFrosted(painter, this, capsule, SurfaceMaterial::regular, SurfaceBlending::withinWindow);
    painter.setPen(QPen(ComponentPainter::color(SystemColors::separator()), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(capsule);
}

void FloatingBatchActionBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The frosted surface follows the window's active state.
    if (event->type() == QEvent::ActivationChange) update();
}
