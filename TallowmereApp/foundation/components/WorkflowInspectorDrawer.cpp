// The inspector drawer of the workflow kit.
#include "components/WorkflowInspectorDrawer.h"

#include "components/ComponentPainter.h"
#include "components/PaneWidthKeys.h"
#include "components/StringTable.h"
#include "components/StudioInspectorHeader.h"
#include "components/Surfaces.h"
#include "components/SidebarResizeDivider.h"

#include "Platform/UserDefaults.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// The 0.5 hairline under the header.
class Hairline : public QWidget {
public:
    Hairline() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Half of the widget's height of 1 is filled; the colour is looked up on each paint.
        painter.fillRect(QRectF(0, 0, width(), 0.5), ComponentPainter::color(SystemColors::separator()));
    }
};
} // namespace

WorkflowInspectorDrawer::WorkflowInspectorDrawer(UserDefaults& defaults, Content content, QWidget* body,
                                                 QWidget* parent)
    : QWidget(parent), m_defaults(defaults), m_content(std::move(content)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_divider = new SidebarResizeDivider(
        SidebarResizeDivider::storedWidth(defaults, PaneWidthKeys::rightDrawer, defaultWidth), minWidth,
        maxWidth, true, this);
    row->addWidget(m_divider);

    m_panel = new FinderSidebarBackground(this);
    auto* panelColumn = new QVBoxLayout(m_panel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(0);
    InspectorHeaderContent header;
    header.icon = m_content.icon;
    header.title = StringTable::localized(m_content.title);
    // An empty subtitle counts as none, the same rule setSubtitle applies.
    if (m_content.subtitle && !m_content.subtitle->isEmpty()) header.subtitle = m_content.subtitle;
    header.iconColor = Tokens::tokenIconMono();
    header.closeTooltip = StringTable::localized(QStringLiteral("Hide Inspector (⇧⌘P)"));
    header.onClose = m_content.onToggle;
    m_header = new StudioInspectorHeader(header, nullptr, m_panel);
    // Kept so that setSubtitle can build a replacement header with the same icon, title, tooltip
    // and close action.
    m_headerContent = header;
    panelColumn->addWidget(m_header);
    panelColumn->addWidget(new Hairline);
    m_scroll = new QScrollArea(m_panel);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    m_column = new QVBoxLayout(holder);
    m_column->setContentsMargins(contentPadding, contentPadding, contentPadding, contentPadding);
    m_column->setSpacing(contentSpacing);
    // The stretch takes the spare height, so a short body stays at the top. setBody inserts at
    // index 0, ahead of it.
    m_column->addStretch(1);
    m_scroll->setWidget(holder);
    panelColumn->addWidget(m_scroll, 1);
    row->addWidget(m_panel);
    // Needs m_column and its stretch in place; a null body leaves the column empty.
    setBody(body);

    connect(m_divider, &SidebarResizeDivider::widthChanged, this, [this] { applyWidth(); });
    // Another drawer, the browsing window or the command line may write the
    // width; observers may run on the writing thread.
    QPointer<WorkflowInspectorDrawer> self = this;
    m_observer = m_defaults.addObserver([self](const QString& key) {
        if (key != PaneWidthKeys::rightDrawer) return;
        QMetaObject::invokeMethod(self.data(), [self] {
            if (self) self->applyWidth();
        }, Qt::QueuedConnection);
    });
    // Sets the first width, since neither the divider's signal nor the observer has reported a
    // change yet.
    applyWidth();
}

WorkflowInspectorDrawer::~WorkflowInspectorDrawer() {
    // Uses the reference taken in the constructor, so the defaults must outlive the drawer.
    m_defaults.removeObserver(m_observer);
}

double WorkflowInspectorDrawer::drawnWidth(std::optional<double> stored) {
    // The bounds are whole numbers, so rounding after the clamp can't leave the range: 300.4 gives
    // 300, 500 gives 420, and no stored width gives 260.
    return std::round(std::clamp(stored.value_or(defaultWidth), minWidth, maxWidth));
}

double WorkflowInspectorDrawer::panelWidth() const {
    // During a drag the divider's own width counts; otherwise the stored one is read afresh, which
    // is how a change made elsewhere arrives.
    if (m_divider->isDragging()) return drawnWidth(m_divider->currentWidth());
    return drawnWidth(SidebarResizeDivider::readStoredWidth(m_defaults, PaneWidthKeys::rightDrawer,
                                                            defaultWidth));
}

void WorkflowInspectorDrawer::setBody(QWidget* body) {
    // Deletion waits for the event loop, so code of the old body that is still running can finish.
    if (m_body) m_body->deleteLater();
    m_body = body;
    // The layout reparents the body into the scrolled holder, which then owns it.
    if (body) m_column->insertWidget(0, body);
}

QSize WorkflowInspectorDrawer::sizeHint() const {
    return {int(panelWidth()) + m_divider->sizeHint().width(), 400};
}

void WorkflowInspectorDrawer::applyWidth() {
    // Panel and drawer are both fixed, so the surrounding layout can't stretch them; the drawer
    // adds the divider's width to the panel's. panelWidth is already whole, so the int casts lose
    // nothing.
    m_panel->setFixedWidth(int(panelWidth()));
    setFixedWidth(int(panelWidth()) + m_divider->sizeHint().width());
}

void WorkflowInspectorDrawer::setSubtitle(const std::optional<QString>& subtitle) {
    const std::optional<QString> shown = subtitle && !subtitle->isEmpty() ? subtitle : std::nullopt;
    // Compares the normalised value, so going from none to an empty string rebuilds nothing.
    if (m_headerContent.subtitle == shown) return;
    m_content.subtitle = subtitle;
    m_headerContent.subtitle = shown;
    auto* header = new StudioInspectorHeader(m_headerContent, nullptr, m_panel);
    // replaceWidget puts the new header in the old one's place above the hairline and returns the
    // old layout item, which the caller must delete. That frees the item, not the header widget.
    delete m_panel->layout()->replaceWidget(m_header, header);
    m_header->deleteLater();
    // The old header lives until the event loop deletes it; hiding it keeps it from showing over
    // the new one meanwhile.
    m_header->hide();
    m_header = header;
}
