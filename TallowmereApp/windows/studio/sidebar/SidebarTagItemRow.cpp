// SidebarTagItemRow: see SidebarTagItemRow.h.
#include "studio/sidebar/SidebarTagItemRow.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/SidebarRowMotion.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "studio/sidebar/SidebarButtonStyle.h"
#include "studio/sidebar/SidebarItemRow.h"
#include "studio/sidebar/SidebarRowAccessible.h"

#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

SidebarTagItemRow::SidebarTagItemRow(QWidget* parent) : QAbstractButton(parent), m_motion(new SidebarRowMotion(this))
{
    SidebarRowAccessible::install();
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The action is looked up at the click, so it can be set or replaced after construction;
    // without one a click does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
}

// Keeps the title untranslated, since copyTagName puts it on the clipboard as it is; shownTitle
// translates it for display. The geometry is updated because the preferred width depends on the
// text.
void SidebarTagItemRow::setTitle(const QString& title)
{
    if (m_title == title) return;
    m_title = title;
    setText(title);
    setAccessibleName(accessibilityLabel(title));
    updateGeometry();
    update();
}

void SidebarTagItemRow::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void SidebarTagItemRow::setHasColor(bool hasColor)
{
    m_hasColor = hasColor;
    update();
}

void SidebarTagItemRow::setSelected(bool selected)
{
    if (m_selected == selected) return;
    m_selected = selected;
    // The motion object takes selection, hover and drop state together, so each setter passes all
    // three. Passing just the changed one would lose the others.
    m_motion->setState(m_selected, m_hovered, m_dropTarget);
    update();
}

void SidebarTagItemRow::setAction(std::function<void()> action)
{
    m_action = std::move(action);
}

void SidebarTagItemRow::setOnDropURLs(std::function<void(const QList<QUrl>&)> onDrop)
{
    m_onDrop = std::move(onDrop);
}

void SidebarTagItemRow::setOnHideSection(std::function<void()> onHide)
{
    m_onHide = std::move(onHide);
}

// Static so that SidebarRowAccessible builds the same label from the title. The title is localised
// first and then put into the localised pattern: "Beach" without a translation reads "Tag Beach"
// in English.
QString SidebarTagItemRow::accessibilityLabel(const QString& title)
{
    return StringTable::formatted(QStringLiteral("Tag %@"), {StringTable::localized(title)});
}

// While the shield is on, the message carries the masked name, so the toast doesn't show on screen
// what the shield hides.
QString SidebarTagItemRow::copiedMessage(const QString& title, bool shieldActive)
{
    const QString name = shieldActive ? PrivacyMasker::mask(title) : title;
    return StringTable::formatted(QStringLiteral("Copied \"%@\""), {name});
}

QString SidebarTagItemRow::shownTitle() const
{
    return StringTable::localized(m_title);
}

void SidebarTagItemRow::copyTagName()
{
    // Services that were not supplied fall back to the shared instances. The shield's state is
    // read once, so the clipboard copy and the toast act on the same value.
    const PrivacyShieldStore& shield = m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
    // The shield's real state: while it is on the copy carries the markers
    // that keep clipboard managers from recording it.
    const bool active = shield.isActive();
    SafeClipboard::copy(m_title, active, m_services.pasteboard, &shield);
    ToastManager& toasts = m_services.toasts ? *m_services.toasts : ToastManager::shared();
    toasts.show(copiedMessage(m_title, active), QStringLiteral("checkmark.circle.fill"));
}

// Fills a menu the caller owns. The copy item holds a guarded pointer and does nothing if the row
// is gone by the time it is triggered. The separator and the hide item appear only when a hide
// callback has been set.
void SidebarTagItemRow::fillContextMenu(QMenu& menu)
{
    QPointer<SidebarTagItemRow> self(this);
    menu.addAction(StringTable::localized(QStringLiteral("Copy Tag Name")), &menu, [self] {
        if (self) self->copyTagName();
    });
    if (!m_onHide) return;
    menu.addSeparator();
    // The hide action runs after the menu has closed: it may remove this row.
    std::function<void()> hide = m_onHide;
    // Captures the copied callback rather than the row, so the function being run stays alive even
    // if it deletes this row and its m_onHide.
    menu.addAction(StringTable::localized(QStringLiteral("Hide Tags from Sidebar")), &menu, [hide] { hide(); });
}

// Adds up both margins, the icon box, the gap and the title's width. The weight has to follow the
// selection just as in paintEvent, because the medium face of a selected row can be wider.
QSize SidebarTagItemRow::sizeHint() const
{
    const QFont font = AppTypography::system(13, m_selected ? QFont::Medium : QFont::Normal);
    const double width = SidebarItemRow::horizontalMargin * 2 + SidebarItemRow::iconBoxWidth +
                         SidebarItemRow::spacing + ComponentPainter::textWidth(shownTitle(), font);
    return {int(std::ceil(width)), SidebarItemRow::minimumHeight};
}

// Leaves room for the margins and the icon box alone; at this width paintEvent has no space for
// the title.
QSize SidebarTagItemRow::minimumSizeHint() const
{
    return {SidebarItemRow::horizontalMargin * 2 + SidebarItemRow::iconBoxWidth, SidebarItemRow::minimumHeight};
}

void SidebarTagItemRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    SidebarButtonStyle::apply(painter, bounds, isDown(), PlatformFlags::shared().reduceMotion());
    // Painted before the outline, circle and title so that they lie on top of it.
    m_motion->paint(painter, bounds, 10);
    if (m_dropTarget) {
        painter.save();
        painter.setPen(QPen(ComponentPainter::color(SystemColors::accent()), 1.5));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so insetting by half of the 1.5 width keeps the whole
        // outline within the row.
        painter.drawPath(ComponentPainter::rounded(bounds.adjusted(0.75, 0.75, -0.75, -0.75), 10));
        painter.restore();
    }

    const QRectF inner = bounds.adjusted(SidebarItemRow::horizontalMargin, SidebarItemRow::verticalMargin,
                                         -SidebarItemRow::horizontalMargin, -SidebarItemRow::verticalMargin);
    const QPointF centre(inner.left() + SidebarItemRow::iconBoxWidth / 2.0, inner.center().y());
    painter.save();
    if (m_hasColor) {
        painter.setBrush(m_color);
        painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.15), 0.5));
        painter.drawEllipse(centre, 6.0, 6.0);
    } else {
        // An empty ring, its line inside the 12-point circle.
        const double line = 1.25;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(m_selected ? ComponentPainter::color(SystemColors::primary())
                                       : ComponentPainter::color(SystemColors::tertiary()),
                            line));
        // The radius shrinks by half the line, to 5.375, so the ring's outer edge falls at 6 and
        // matches the filled circle's radius.
        painter.drawEllipse(centre, 6.0 - line / 2, 6.0 - line / 2);
    }
    painter.restore();

    const QFont font = AppTypography::system(13, m_selected ? QFont::Medium : QFont::Normal);
    const double left = inner.left() + SidebarItemRow::iconBoxWidth + SidebarItemRow::spacing;
    // Clamped at zero because a row narrower than the icon box and gap would otherwise give the
    // title a negative width.
    const QRectF titleRect(left, inner.top(), std::max(0.0, inner.right() - left), inner.height());
    painter.setFont(font);
    painter.setPen(ComponentPainter::color(SystemColors::primary()));
    painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetricsF(font).elidedText(shownTitle(), Qt::ElideRight, titleRect.width()));
}

void SidebarTagItemRow::enterEvent(QEnterEvent*)
{
    setHovered(true);
}

void SidebarTagItemRow::leaveEvent(QEvent*)
{
    setHovered(false);
}

// Returns early when nothing changes, so repeated enter or leave events don't restart the motion
// or repaint.
void SidebarTagItemRow::setHovered(bool hovered)
{
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    m_motion->setState(m_selected, m_hovered, m_dropTarget);
    update();
}

void SidebarTagItemRow::setDropTarget(bool dropTarget)
{
    if (m_dropTarget == dropTarget) return;
    m_dropTarget = dropTarget;
    m_motion->setState(m_selected, m_hovered, m_dropTarget);
    update();
}

void SidebarTagItemRow::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu lives on the stack without a parent, so removing the row from a menu action doesn't
    // destroy the menu while it is running. For the same reason no member is used after exec
    // returns.
    QMenu menu;
    fillContextMenu(menu);
    if (!menu.isEmpty()) menu.exec(event->globalPos());
}

void SidebarTagItemRow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without URLs is left unaccepted, so Qt sends the row no drop for it. This check
    // doesn't ask whether the URLs are local: a dragged web link lights the outline too, and
    // dropEvent sorts it out.
    if (!event->mimeData()->hasUrls()) return;
    setDropTarget(true);
    event->acceptProposedAction();
}

void SidebarTagItemRow::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropTarget(false);
}

// One call per drop with every local file of it, so the tags section writes,
// counts and reports the whole drop at once. Other URLs are left out; a drop
// that carries no file is accepted and does nothing.
void SidebarTagItemRow::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight has to be cleared here as well.
    setDropTarget(false);
    QList<QUrl> files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.append(url);
    event->acceptProposedAction();
    // Called last, with a local list: the callback may change the sidebar's rows, and nothing
    // after it uses this one.
    if (m_onDrop && !files.isEmpty()) m_onDrop(files);
}
