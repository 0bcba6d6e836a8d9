// FloatingStagingHUDView: see FloatingStagingHUDView.h.
#include "shelf/FloatingStagingHUDView.h"

#include "components/Badges.h"
#include "components/DesignTokens.h"
#include "components/SymbolIcons.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/FloatingStagingHUDController.h"
#include "shelf/StagingShelfStore.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int chipHeight = 32;
constexpr int chipGap = 8;
constexpr int chipPadding = 10;
constexpr int iconSize = 16;
// Caps the text of a chip, so the widest chip is 10 + 16 + 6 + 150 + 10 = 192.
constexpr int nameWidest = 150;

bool carriesLocalFiles(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return false;
    // One local file is enough; the drag may carry other URLs beside it.
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) return true;
    return false;
}
} // namespace

// The view keeps no copy of rows or names: a change of the shelf or the shield only schedules a
// repaint, and paintEvent reads both afresh. The controller is held by reference and must outlive
// the view.
FloatingStagingHUDView::FloatingStagingHUDView(FloatingStagingHUDController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("FloatingStagingHUDView"));
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    connect(&controller.shelf(), &StagingShelfStore::stagedRowsChanged, this, qOverload<>(&QWidget::update));
    connect(&controller.shield(), &PrivacyShieldStore::isActiveChanged, this, qOverload<>(&QWidget::update));
}

QStringList FloatingStagingHUDView::chipNames() const {
    QStringList names;
    const PrivacyShieldStore& shield = m_controller.shield();
    const bool masked = shield.isActive() && shield.maskTitles();
    // Gives exactly one name per staged row, in the same order, because paintEvent uses one index
    // for both lists.
    for (const ResultRow& row : m_controller.shelf().stagedRows())
        names << (masked ? PrivacyMasker::mask(row.name) : row.name);
    return names;
}

void FloatingStagingHUDView::setTargeted(bool targeted) {
    if (m_targeted == targeted) return;
    m_targeted = targeted;
    update();
}

void FloatingStagingHUDView::paintEvent(QPaintEvent*) {
    const QList<ResultRow>& rows = m_controller.shelf().stagedRows();
    // This also skips the drag border, so over an empty shelf a drag is tracked but not shown.
    if (rows.isEmpty()) return;
    const QStringList names = chipNames();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF surface = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    QPainterPath outline;
    outline.addRoundedRect(surface, cornerRadius, cornerRadius);
    painter.fillPath(outline, Tokens::hudSurface().current());
    painter.setPen(QPen(Tokens::hudBorder().current(), 1));
    painter.drawPath(outline);

    QFont font = painter.font();
    font.setPointSizeF(12);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const double ratio = devicePixelRatioF();
    const QColor text = Tokens::tokenText().current();
    const QColor symbol = Tokens::tokenIconAccent().current();
    const double top = surface.center().y() - chipHeight / 2.0;
    const double right = surface.right() - 12;
    double x = surface.left() + 12;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ResultRow& row = rows[i];
        // Shortened before it is measured, so the chip's width follows the text that is really
        // drawn.
        const QString name = metrics.elidedText(names[i], Qt::ElideMiddle, nameWidest);
        const double width = chipPadding * 2 + iconSize + 6 + metrics.horizontalAdvance(name);
        // The count includes the current row, since that row is not drawn when the count is:
        // stopping at index 3 of 5 rows gives "+2".
        const QString more = QStringLiteral("+%1").arg(rows.size() - i);
        const double moreWidth = metrics.horizontalAdvance(more) + chipPadding * 2;
        const bool last = i == rows.size() - 1;
        // A chip must fit, and unless it is the last it must also leave room for a count after it;
        // otherwise the next step could find no space for "+n". With right 400, width 100 and a
        // count 40 wide, a chip at x 200 needs 348 and is drawn. At x 260 it needs 408, so the
        // count takes its place although the chip alone would end at 360. The last chip needs only
        // its own width.
        if (x + width > right || (!last && x + width + chipGap + moreWidth > right)) {
            // The rest as a count.
            const QRectF chip(x, top, moreWidth, chipHeight);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Tokens::hudTileSurface().current());
            painter.drawRoundedRect(chip, chipHeight / 2.0, chipHeight / 2.0);
            painter.setPen(text);
            painter.drawText(chip, Qt::AlignCenter, more);
            break;
        }
        const QRectF chip(x, top, width, chipHeight);
        painter.setPen(QPen(Tokens::hudTileBorder().current(), 1));
        painter.setBrush(Tokens::hudTileSurface().current());
        painter.drawRoundedRect(chip, chipHeight / 2.0, chipHeight / 2.0);
        // The screen's pixel ratio is passed along so the symbol can be rendered for high-density
        // displays.
        const QPixmap icon = SymbolIcons::pixmap(KindCounts::symbol(row.kind), iconSize, symbol, ratio);
        painter.drawPixmap(QPointF(x + chipPadding, top + (chipHeight - iconSize) / 2.0), icon);
        painter.setPen(text);
        // What is left after both paddings, the icon and the gap of 6 is just the measured width
        // of the shortened name.
        painter.drawText(QRectF(x + chipPadding + iconSize + 6, top, width - chipPadding * 2 - iconSize - 6, chipHeight),
                         Qt::AlignVCenter | Qt::AlignLeft, name);
        x += width + chipGap;
    }

    if (m_targeted) {
        QPainterPath border;
        // Inset by 1 so that the 2-wide pen, centred on the path, stays inside the surface; the
        // radius shrinks by the same 1 to keep the corners parallel. Drawn last, so no chip covers
        // it.
        border.addRoundedRect(surface.adjusted(1, 1, -1, -1), cornerRadius - 1, cornerRadius - 1);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(SystemColors::accent().current(), 2));
        painter.drawPath(border);
    }
}

void FloatingStagingHUDView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    m_controller.setHovered(true);
}

void FloatingStagingHUDView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_controller.setHovered(false);
}

void FloatingStagingHUDView::dragEnterEvent(QDragEnterEvent* event) {
    // A drag refused on entry brings no drop here, so the files are checked before the border is
    // switched on.
    if (!carriesLocalFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void FloatingStagingHUDView::dragLeaveEvent(QDragLeaveEvent* event) {
    QWidget::dragLeaveEvent(event);
    setTargeted(false);
}

void FloatingStagingHUDView::dropEvent(QDropEvent* event) {
    // A drop is not followed by a leave event, so the border is cleared here, before staging and
    // whatever its outcome.
    setTargeted(false);
    const QMimeData* mime = event->mimeData();
    // The whole URL list goes to the controller, including any that are not local. A false result
    // leaves the drop ignored, which tells the drag's source that nothing was taken.
    if (!mime || !m_controller.stageDropped(mime->urls())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}
