// The workflow top bar.
#include "components/StudioWorkflowTopBar.h"

#include "components/ActivitySpinner.h"
#include "components/ComponentPainter.h"
#include "components/ElidedLabel.h"
#include "components/StringTable.h"
#include "components/TactileButton.h"
#include "components/WindowFullScreenObserver.h"

#include "components/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <QShortcut>
#include <QVBoxLayout>

using namespace ComponentPainter;
using StringTable::localized;

namespace {

// Lays out a fixed-height bar from a content struct: optional sidebar and back buttons, a title
// group, and two host widgets wrapped in frames that settle which of them gives up width. The row
// is built once in the constructor, and the buttons keep their own copies of the callbacks and
// texts. Afterwards only the subtitle can be replaced, through the title row kept for that
// purpose, and the full-screen report is merely stored.
constexpr TactileButtonStyle tactile{0.96, 0.88};

// Holds a slot's view at its own size. The centre slot may be given less
// room (its view is then cut at the trailing edge); the trailing slot keeps
// its whole width, so its controls (the more menu among them) stay in reach
// at the least window size and the title is cut with "…" instead.
class SlotFrame : public QWidget {
public:
    // Taking the view as a child makes the frame its owner, and also clips it to the frame's
    // rectangle.
    SlotFrame(QWidget* content, bool keepsWidth) : m_content(content), m_keepsWidth(keepsWidth) {
        content->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return m_content->sizeHint(); }
    QSize minimumSizeHint() const override {
        // A minimum of 0 lets the layout squeeze the centre slot away entirely, while the trailing
        // slot's minimum equals its preferred width.
        return {m_keepsWidth ? m_content->sizeHint().width() : 0, m_content->sizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Only the height is bounded by the frame. A view that wants 200 px in a frame 120 px wide
        // stays 200 wide, and its last 80 px are clipped.
        const QSize size = m_content->sizeHint().boundedTo(QSize(QWIDGETSIZE_MAX, height()));
        // Centred vertically: a view 32 high in a frame 52 high starts at 10.
        m_content->setGeometry(0, (height() - size.height()) / 2, size.width(), size.height());
    }

private:
    QWidget* m_content;
    bool m_keepsWidth;
};

} // namespace

// `content` has been moved from by the time the body runs, so everything below reads m_content.
StudioWorkflowTopBar::StudioWorkflowTopBar(WorkflowTopBarContent content, QWidget* center, QWidget* trailing,
                                           QWidget* parent)
    : QWidget(parent), m_content(std::move(content)), m_row(new QHBoxLayout) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_row->setSpacing(8);
    column->addLayout(m_row, 1);
    // The divider is painted along the bottom edge.
    column->addSpacing(0);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    if (m_content.onToggleSidebar) {
        // Captured by value, so the button's look stays as it was at construction.
        const bool visible = m_content.showsSidebar;
        m_sidebarToggle = new TactileButton({36, 32}, tactile, [visible](QPainter& painter, const QRectF& rect, bool) {
            painter.fillPath(capsule(rect), color(visible ? Tokens::tokenSegmentActive() : Tokens::tokenCapsule()));
            symbol(painter, QStringLiteral("sidebar.left"), rect, 13.5,
                   color(visible ? SystemColors::primary() : Tokens::tokenIconMono()));
        });
        m_sidebarToggle->setToolTip(localized(QStringLiteral("Toggle Sidebar (⌘⌥S)")));
        auto toggle = m_content.onToggleSidebar;
        connect(m_sidebarToggle, &QAbstractButton::clicked, this, [toggle] { toggle(); });
        m_row->addWidget(m_sidebarToggle);
    }

    // True only with a non-empty title and a callback, which is why backTitle can be dereferenced
    // and `close` called below without another check.
    if (m_content.showsBackButton()) {
        const QString title = localized(*m_content.backTitle);
        const QFont font = AppTypography::system(12.5, QFont::Medium);
        // Chevron, 4 apart, the title; 10 each side; at most 150 wide.
        const int width = std::min(150, int(std::ceil(11 + 4 + textWidth(title, font) + 20)));
        m_backButton = new TactileButton({width, 32}, tactile, [title, font](QPainter& painter, const QRectF& rect, bool) {
            painter.fillPath(capsule(rect), color(Tokens::tokenCapsule()));
            const QRectF inner = rect.adjusted(10, 0, -10, 0);
            symbol(painter, QStringLiteral("chevron.backward"), QRectF(inner.left(), inner.top(), 11, inner.height()), 11,
                   color(SystemColors::primary()));
            // The 15 skips the chevron's 11 and the gap of 4, matching the width computed above.
            ComponentPainter::text(painter, inner.adjusted(15, 0, 0, 0), title, font, color(SystemColors::primary()));
        });
        m_backButton->setToolTip(StringTable::formatted(QStringLiteral("Back to %@ (⌘[ or Esc)"), {title}));
        auto close = m_content.onClose;
        connect(m_backButton, &QAbstractButton::clicked, this, [close] { close(); });
        // With the default window context the key works wherever the focus is in the bar's window,
        // not just on the button.
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), this);
        connect(shortcut, &QShortcut::activated, this, [close] { close(); });
        m_row->addWidget(m_backButton);
    }

    // The title group: symbol, title, then the spinner or the subtitle.
    auto* group = new QWidget;
    auto* titleRow = new QHBoxLayout(group);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(6);
    auto* icon = new QLabel;
    icon->setPixmap(SymbolIcons::pixmap(m_content.icon, 13.5, color(Tokens::tokenIconMono()), devicePixelRatioF()));
    titleRow->addWidget(icon);
    auto* title = new ElidedLabel(localized(m_content.title), AppTypography::system(13, QFont::DemiBold),
                                  SystemColors::primary());
    // The page's name stays whole while the subtitle beside it gives way
    // ("Moment Studio" over "1 clip · 0:04"); only a long name is cut, and
    // then to no less than this.
    constexpr int titleKeptWidth = 160;
    // A title 90 wide may not shrink at all; one 300 wide may be cut down to 160.
    title->setMinimumWidth(std::min(title->sizeHint().width(), titleKeptWidth));
    titleRow->addWidget(title);
    // Scanning wins over a subtitle: m_subtitle then stays null, and setSubtitle keeps it so by
    // returning early.
    if (m_content.isScanning) {
        auto* scanRow = new QHBoxLayout;
        scanRow->setSpacing(4);
        scanRow->addWidget(new ActivitySpinner(ActivitySpinner::Size::small));
        if (m_content.scanMessage && !m_content.scanMessage->isEmpty())
            scanRow->addWidget(new ElidedLabel(localized(*m_content.scanMessage), AppTypography::metadata(),
                                               SystemColors::secondary()));
        titleRow->addLayout(scanRow);
    } else if (m_content.subtitle && !m_content.subtitle->isEmpty()) {
        m_subtitle = new ElidedLabel(localized(*m_content.subtitle), AppTypography::metadata(), SystemColors::secondary());
        titleRow->addWidget(m_subtitle);
    }
    // Kept so that setSubtitle can add a label later, even if the bar started without one.
    m_titleRow = titleRow;
    // The title group keeps its width before the slots give theirs up.
    group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_row->addWidget(group, 0);
    // This spacer and the next one take up the free width, so the centre slot floats between the
    // title group and the trailing slot. Their 12 and 8 are preferred widths; the Expanding policy
    // also lets them shrink.
    m_row->addSpacerItem(new QSpacerItem(12, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (center)
        m_row->addWidget(new SlotFrame(center, false));
    m_row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (trailing)
        m_row->addWidget(new SlotFrame(trailing, true));

    auto* observer = new WindowFullScreenObserver(this);
    observer->setOnChange([this](bool fullScreen) { windowReportedFullScreen(fullScreen); });
    m_row->setContentsMargins(leadingInset, 0, 14, 0);
}

// Needs no repaint or new layout, because neither the painting nor the inset depends on the state.
void StudioWorkflowTopBar::windowReportedFullScreen(bool fullScreen) { m_observedFullScreen = fullScreen; }

void StudioWorkflowTopBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color(Tokens::finderToolbar()));
    // `height` is the class constant, which hides QWidget::height(), so the line starts at 51.5.
    painter.fillRect(QRectF(0, height - 0.5, width(), 0.5), color(Tokens::toolbarDivider()));
}

void StudioWorkflowTopBar::setSubtitle(const std::optional<QString>& subtitle)
{
    // When this returns early the stored subtitle is unchanged too, so subtitle() still gives the
    // old value.
    if (m_content.subtitle == subtitle || m_content.isScanning || !m_titleRow) return;
    m_content.subtitle = subtitle;
    if (m_subtitle) {
        m_titleRow->removeWidget(m_subtitle);
        delete m_subtitle;
        // Cleared because the branch below may not create a new label; a dangling pointer would be
        // deleted again on the next call.
        m_subtitle = nullptr;
    }
    // An empty string is stored as the subtitle but gets no label, just like none.
    if (subtitle && !subtitle->isEmpty()) {
        m_subtitle = new ElidedLabel(localized(*subtitle), AppTypography::metadata(), SystemColors::secondary());
        // Appending is enough to restore the place, since the subtitle is the last item of the
        // title row.
        m_titleRow->addWidget(m_subtitle);
    }
}
