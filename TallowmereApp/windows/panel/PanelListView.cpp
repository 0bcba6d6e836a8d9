// Mouse, hover, thumbnails and selection following of the panel's lists.
#include "panel/PanelListView.h"

#include "panel/PanelListDelegate.h"
#include "components/PanelPainting.h"
#include "panel/PanelResultViewSetup.h"

#include <QScrollBar>

// Ties one panel list to the shared view state: the model supplies the rows, the delegate paints
// them, and pointer events on the viewport become gestures and a hovered id. Selection flows the
// other way, from the state's signal to a scroll. Entries are tracked by id and turned into a row
// only at the moment of use, so a model reset cannot leave a stale row behind.
PanelListView::PanelListView(PanelViewState& state, PanelEntryModel::Source source, QWidget* parent)
    : QListView(parent), m_state(state), m_source(source), m_model(new PanelEntryModel(state, source, this)),
      m_fades(new CellFades(viewport())) {
    // Loads finish later, when rows may have moved, so the id is looked up again and an entry no
    // longer listed is ignored.
    m_thumbnails = std::make_unique<ThumbnailSlots>(ThumbnailSlots::Style::list, [this](const QString& id) {
        const QModelIndex index = indexForID(id);
        if (index.isValid())
            viewport()->update(visualRect(index));
    });
    // -1 tells the gestures that the point lies on no entry.
    m_gestures = std::make_unique<PanelGestures>(*m_model, this, [this](const QPoint& point) {
        const QModelIndex index = indexAt(point);
        return index.isValid() ? index.row() : -1;
    });
    setModel(m_model);
    setItemDelegate(new PanelListDelegate(*this));
    PanelResultViewSetup::setUpResultView(this, 20);
    setAttribute(Qt::WA_Hover);
    setDragEnabled(false);
    setResizeMode(QListView::Adjust);
    setLayoutMode(QListView::SinglePass);
    setUniformItemSizes(false);
    connect(&state, &PanelViewState::selectionChanged, this, &PanelListView::followSelection);
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { PanelResultViewSetup::keepLiveThumbnails(*m_thumbnails, *m_model); });
    // The shield's switches redraw the rows at once.
    PanelResultViewSetup::repaintOnShieldChanges(viewport(), state);
}

PanelListView::~PanelListView() = default;

QModelIndex PanelListView::indexForID(const QString& id) const {
    const int at = m_model->indexOf(id);
    return at < 0 ? QModelIndex() : m_model->index(at);
}

void PanelListView::setHoveredID(const QString& id) {
    if (m_hoveredID == id)
        return;
    m_hoveredID = id;
    viewport()->update();
}

void PanelListView::followSelection() {
    const auto& selection = m_state.selection();
    if (!selection || selection->isEmpty())
        return;
    const QModelIndex index = indexForID(*selection);
    if (index.isValid())
        scrollTo(index, QAbstractItemView::EnsureVisible);
}

void PanelListView::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    // Only the results list fades, and only on its first show; hiding and showing it again does
    // not replay the switch.
    if (!m_shownOnce && m_source == PanelEntryModel::Source::results) {
        m_shownOnce = true;
        PanelResultViewSetup::fadeInAfterSwitch(this, m_state, PanelResultViewSetup::ResultViewKind::list);
    }
}

bool PanelListView::viewportEvent(QEvent* event) {
    if (!m_gestures)  // events of the view's own construction
        return QListView::viewportEvent(event);
    // An absent point or one between entries gives an invalid index, which clears the hovered id.
    // An event the gestures take never reaches QListView's own mouse handling.
    const bool taken = PanelResultViewSetup::routePointer(event, *m_gestures, [this](std::optional<QPoint> point) {
        const QModelIndex under = point ? indexAt(*point) : QModelIndex();
        setHoveredID(under.isValid() ? m_model->entry(under.row()).id : QString());
    });
    return taken || QListView::viewportEvent(event);
}
