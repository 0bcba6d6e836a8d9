// The review list's children (the headers in view, the pinned header and the
// hover actions), its hover and drop tints, its painting, and the pointer:
// clicks, the row menus, drags of rows and their drops onto rows.
#include "workflows/organizer/OrganizerReviewList.h"

#include "workflows/organizer/OrganizerReviewCanvas.h"

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

using Model = SmartOrganizerModel;

// --- children

QWidget* OrganizerReviewList::ensureHeader(int index)
{
    // Reuses the live header of the section or builds one through the hooks. Indexing m_headers
    // inserts an empty entry for a new key, and since the entries are QPointers, a header deleted
    // elsewhere reads as null and is made again.
    const Section& section = m_sections[index];
    QPointer<QWidget>& header = m_headers[section.key()];
    if (!header) {
        header = section.isStay ? m_hooks.stayingHeader()
                                : m_hooks.folderHeader(section.name, int(section.rows.size()), sectionBytes(section));
        // The parent is set before show(), since a shown widget without a parent would open as a
        // window of its own. setParent() also hides the widget, so the explicit show() below is
        // needed.
        header->setParent(viewport());
        // A header over a row takes the pointer from it.
        header->installEventFilter(this);
        header->show();
        // Remembers what the header displayed when it was built. placeChildren() leaves this entry
        // behind when it drops a header, and the insert here replaces it when the header comes
        // back.
        m_headerKeys.insert(section.key(), headerKey(section));
    }
    return header;
}

qint64 OrganizerReviewList::sectionBytes(const Section& section) const
{
    // Rows without a fingerprint add nothing, though they still count as rows: sizes 100, unknown
    // and 50 give 150 bytes for three files.
    qint64 bytes = 0;
    for (const int row : section.rows)
        if (const auto& print = m_actions[row].sourceFingerprint) bytes += print->fileSize;
    return bytes;
}

int OrganizerReviewList::sectionIndex(const QString& key) const
{
    // A linear search by key. Callers must handle -1, since a section can be gone after the plan
    // changes.
    for (int i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].key() == key) return i;
    return -1;
}

QString OrganizerReviewList::headerKey(const Section& section) const
{
    // What a header shows: its counts, the group's state and the folder's name.
    return QStringList{QString::number(section.rows.size()), QString::number(sectionBytes(section)),
                       section.collapsed ? QStringLiteral("c") : QStringLiteral("o"),
                       m_model.existingFolders().contains(section.name) ? QStringLiteral("e") : QStringLiteral("n"),
                       m_model.folderNameForTexts()}
        .join(QChar(0x1f));
}

// Turns column coordinates into viewport coordinates by subtracting the scroll position, then adds
// the spring offset of each key. It relies on section tops that are up to date, which is why
// resizeEvent() and changeEvent() call relayout() first.
void OrganizerReviewList::placeChildren()
{
    const QRect col = column();
    const int top = scrollTop();
    const int height = viewport()->height();
    if (m_intro) m_intro->setGeometry(col.left(), m_introTop - top + offset(QStringLiteral("intro")), col.width(), m_introHeight);
    if (m_leftAlone) {
        // A widget whose height depends on its width, such as one with wrapped text, must be asked
        // with the column's width; its size hint could be too short or too tall.
        const int h = m_leftAlone->hasHeightForWidth() ? m_leftAlone->heightForWidth(col.width()) : m_leftAlone->sizeHint().height();
        m_leftAlone->setGeometry(col.left(), m_leftAloneTop - top + offset(QStringLiteral("left")), col.width(), h);
    }
    // The pinned section: the last whose header has gone above the top edge
    // while some of its rows still show.
    int pinned = -1;
    // Sections run from top to bottom, so the search can stop at the first header at or below the
    // edge. With header tops 0, 500 and 900 and a scroll position of 600, section 1 is chosen. A
    // header exactly at the edge is not pinned, as it already lies there.
    for (int i = 0; i < m_sections.size(); ++i) {
        if (m_sections[i].headerTop < top) pinned = i;
        else break;
    }
    if (pinned >= 0 && m_sections[pinned].rowsBottom - top <= 0) pinned = -1;
    m_pinned = pinned;
    QSet<QString> wanted;
    for (int i = 0; i < m_sections.size(); ++i) {
        const Section& section = m_sections[i];
        int y = section.headerTop - top + offset(section.key());
        // The pinned header sits at 0 until the end of its rows comes closer than its own height,
        // then moves up with them. With rows ending at 1000, a scroll position of 980 and a header
        // 40 high, y is 1000 - 980 - 40 = -20. The spring offset is left out here, so a plan
        // change does not shake the pinned header.
        if (i == pinned) y = std::min(0, section.rowsBottom - top - section.headerHeight);
        if (y + section.headerHeight <= 0 || y >= height) continue;
        QWidget* header = ensureHeader(i);
        header->setGeometry(col.left(), y, col.width(), section.headerHeight);
        wanted.insert(section.key());
    }
    // Drops the headers that are no longer in view, so the number of live widgets follows the
    // screen and not the plan. Erasing during the walk is sound because the loop goes on from the
    // iterator that erase() returns.
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        if (*it) {
            it.value()->hide();
            // Deletion waits for the event loop, so a header whose own click led to this call is
            // not destroyed while its handler still runs. It is hidden at once, so it does not
            // linger on screen.
            it.value()->deleteLater();
        }
        it = m_headers.erase(it);
    }
    // The pinned header lies above the rows and the header it covers.
    if (pinned >= 0)
        if (QWidget* header = m_headers.value(m_sections[pinned].key())) header->raise();
    // Has to come last: it reads m_pinned and the pinned header's geometry, both set above.
    updateRowActions();
}

// Two action widgets serve the whole list: one follows the focused row, the other the hovered row.
// They are moved and given new handlers here, so this must run whenever the focus, the hover, the
// scroll position or the layout changes.
void OrganizerReviewList::updateRowActions()
{
    const auto placeActions = [this](OrganizerRowActions* actions, const std::optional<QUuid>& id) {
        const auto at = id ? place(*id) : std::nullopt;
        if (!at) {
            actions->hide();
            return;
        }
        const QRect row = rowRect(*at).translated(0, offset(idKey(*id)));
        const Section& section = m_sections[at->section];
        // Hidden under a pinned header, outside the view or in the hidden part of a collapsing group.
        int coveredTo = 0;
        // QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1. A header
        // at 0 with height 40 has bottom 39 and covers up to 40, so a row whose bottom is 39 is
        // fully hidden and one ending at 40 still peeks out.
        if (m_pinned >= 0)
            if (QWidget* header = m_headers.value(m_sections[m_pinned].key())) coveredTo = header->geometry().bottom() + 1;
        if (row.bottom() < coveredTo || row.top() >= viewport()->height() ||
            row.top() + scrollTop() >= section.rowsBottom) {
            actions->hide();
            return;
        }
        // The handlers capture a copy of the action, not a reference into m_actions, so a click
        // still has its action after the plan's list has been replaced.
        const OrganizerAction action = actionAt(*at);
        actions->setHandlers([this, action] { m_model.quickLook(action); },
                             [this, action](QMenu& menu) {
                                 if (m_hooks.moveMenu) m_hooks.moveMenu(menu, action);
                             });
        actions->setGeometry(OrganizerFileRow::layout(row, content(*at), actionsSize(), viewport()).actions);
        actions->show();
        actions->raise();
    };
    placeActions(m_focusActions, m_model.focusedActionID());
    // When the hovered row is also the focused one, the hover widget stays hidden; otherwise two
    // sets of buttons would lie on top of each other.
    placeActions(m_hoverActions, m_hovered && m_hovered != m_model.focusedActionID() ? m_hovered : std::nullopt);
    // The pinned header stays above the actions too.
    if (m_pinned >= 0)
        if (QWidget* header = m_headers.value(m_sections[m_pinned].key())) header->raise();
}

// --- flags and tints

double OrganizerReviewList::tint(const QString& key) const
{
    // A key without an entry counts as 0. During an ease the animation's current value is used;
    // once the animation has deleted itself, its QPointer is null and the stored target is the
    // resting value.
    const auto found = m_tints.constFind(key);
    if (found == m_tints.constEnd()) return 0;
    if (found->animation) return found->animation->currentValue().toDouble();
    return found->target;
}

void OrganizerReviewList::setTint(const QString& key, double target, const MotionSpec& motion)
{
    Tint& entry = m_tints[key];
    // Nothing to do if the tint already rests at the target or is on its way there. Without this,
    // repeated calls with the same target, as updateFlags() makes them, would restart the ease
    // each time.
    if (entry.target == target && (entry.animation || tint(key) == target)) return;
    // Read before the old animation stops, so a change of direction starts from the tint on
    // screen: a fade-in cut off at 0.4 fades out from 0.4 instead of jumping to 1.
    const double from = tint(key);
    if (entry.animation) entry.animation->stop();
    entry.target = target;
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(from);
    animation->setEndValue(target);
    animation->setDuration(std::max(1, motion.milliseconds()));
    animation->setEasingCurve(motion.curve);
    connect(animation, &QVariantAnimation::valueChanged, this, [this] {
        viewport()->update();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, key, animation] {
        const auto found = m_tints.find(key);
        // Entries at rest at 0 are removed, so the table does not grow with each row the pointer
        // has crossed. Entries at 1 must stay, as tint() reads their target. The comparison with
        // the animation keeps an older one from erasing the entry of its successor.
        if (found != m_tints.end() && found->animation == animation && found->target == 0) m_tints.erase(found);
        viewport()->update();
    });
    entry.animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

double OrganizerReviewList::dropTint(const Model::DropTarget& target) const { return tint(dropKey(target)); }

void OrganizerReviewList::updateFlags()
{
    // Drop tints follow the hovers (ease-out 0.12 s, 0.05 s with reduce motion).
    const MotionSpec ease = StudioAnimation::easeOutFor(0.12, 0.05, reduceMotion());
    QSet<QString> hovered;
    for (const auto& target : m_model.dropHovers()) hovered.insert(dropKey(target));
    // The keys are gathered first because setTint() writes to m_tints, which must not happen while
    // an iterator walks it.
    QStringList shown;
    for (auto it = m_tints.cbegin(); it != m_tints.cend(); ++it)
        if (it.key().startsWith(u"drop:")) shown << it.key();
    for (const QString& key : std::as_const(shown))
        if (!hovered.contains(key)) setTint(key, 0, ease);
    for (const QString& key : std::as_const(hovered)) setTint(key, 1, ease);
    // A newly focused row scrolls into view.
    const std::optional<QUuid> focus = m_model.focusedActionID();
    // Acts on a change of focus alone, so other flag updates do not pull the view back to the
    // focused row after the user has scrolled away.
    if (focus != m_lastFocus) {
        m_lastFocus = focus;
        if (focus && hasRow(*focus)) {
            scrollToRow(*focus);
            // The cast is unchecked and relies on the viewport being an OrganizerReviewCanvas.
            static_cast<OrganizerReviewCanvas*>(viewport())->announceFocusedRow(*focus);
        }
    }
    updateRowActions();
    viewport()->update();
}

void OrganizerReviewList::scrollToRow(const QUuid& id)
{
    const auto at = place(id);
    if (!at) return;
    const Section& section = m_sections[at->section];
    // Row heights are equal, so the position is plain arithmetic and no row needs to be on screen:
    // with rows from 140 and a height of 44, index 10 starts at 580.
    const int rowTop = section.rowsTop + at->index * m_rowHeight;
    const int top = scrollTop();
    // Below a pinned header of its own section, the row must clear it.
    const int covered = section.headerHeight;
    // Scrolls as little as possible, and not at all if the row is in view. For a row at 580 with
    // height 44 and a header of 40: from scroll position 560 the target is 540, so the row clears
    // the header; from 0 in a viewport 300 high it is 624 - 300 = 324.
    int target = top;
    if (rowTop - covered < top) target = rowTop - covered;
    else if (rowTop + m_rowHeight > top + viewport()->height()) target = rowTop + m_rowHeight - viewport()->height();
    target = std::clamp(target, 0, verticalScrollBar()->maximum());
    // Stopped even when no new scroll is needed, since an earlier one still running would carry
    // the row out of view again.
    if (m_scroll) m_scroll->stop();
    if (target == top) return;
    const MotionSpec motion = StudioAnimation::easeOutFor(0.12, 0.05, reduceMotion());
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(top);
    animation->setEndValue(target);
    animation->setDuration(motion.milliseconds());
    animation->setEasingCurve(motion.curve);
    // Driving the scroll bar sends each step through scrollContentsBy(), which moves the headers
    // and actions along with the rows.
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
    m_scroll = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void OrganizerReviewList::setHovered(const std::optional<QUuid>& id)
{
    if (id == m_hovered) return;
    const MotionSpec ease = StudioAnimation::easeOutFor(0.12, 0.05, reduceMotion());
    // The old row fades out while the new one fades in; each has its own key, so the two eases do
    // not disturb each other.
    if (m_hovered) setTint(QStringLiteral("hover:") + idKey(*m_hovered), 0, ease);
    m_hovered = id;
    if (m_hovered) setTint(QStringLiteral("hover:") + idKey(*m_hovered), 1, ease);
    updateRowActions();
}

// --- painting

void OrganizerReviewList::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), ComponentPainter::color(Tokens::finderCanvas()));
    const int top = scrollTop();
    const int height = viewport()->height();
    const QSize actions = actionsSize();
    QSet<QString> live;
    int painted = 0;
    // Progress of the plan-change spring, used as the opacity of arriving rows; without a running
    // spring they are drawn in full.
    const double arrive = m_move ? m_move->currentValue().toDouble() : 1.0;
    const auto hoverKey = QStringLiteral("hover:");
    for (int s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        const int rows = section.laidRows();
        if (rows == 0 || section.rowsBottom <= section.rowsTop) continue;
        // Rows that move can come from up to a screen away.
        const int slack = m_moveFrom.isEmpty() ? 0 : height;
        if (section.rowsBottom - top < -slack || section.rowsTop - top > height + slack) continue;
        painter.save();
        // A collapsing group shows only its open share.
        painter.setClipRect(QRect(0, section.rowsTop - top, viewport()->width(), section.rowsBottom - section.rowsTop));
        // Only the rows that can reach the screen are visited. With rows from 100, a row height of
        // 44, a scroll position of 1000, a viewport of 600 and no slack, that is 900 / 44 = 20 up
        // to 1500 / 44 = 34, however long the section is. A section starting below the top edge
        // gives a negative quotient or 0, which becomes row 0.
        const int first = std::max(0, (top - slack - section.rowsTop) / m_rowHeight);
        const int last = std::min(rows - 1, (top + height + slack - section.rowsTop) / m_rowHeight);
        for (int i = first; i <= last; ++i) {
            const Place at{s, i};
            const OrganizerAction& action = m_actions[section.rows[i]];
            const QString key = idKey(action.id);
            const QRect row = rowRect(at).translated(0, offset(key));
            if (!row.intersects(event->rect())) continue;
            const OrganizerFileRow::Content content = this->content(at);
            const OrganizerFileRow::Geometry geometry = OrganizerFileRow::layout(row, content, actions, viewport());
            OrganizerFileRow::Look look;
            look.hover = tint(hoverKey + key);
            look.drop = tint(dropKey(Model::rowDropTarget(action)));
            look.checkboxHovered = m_hovered == action.id && m_checkboxHovered;
            look.checkboxPressed = m_pressed == action.id && m_pressedCheckbox;
            const ThumbnailRequest request{action.sourceURL, 28, viewport()->devicePixelRatioF(), false, std::nullopt};
            look.thumbnail = m_thumbnails.picture(key, request);
            live.insert(key);
            // Set for each row, as the opacity of an arriving row would otherwise carry over to
            // the next. OrganizerFileRow::paint() multiplies its own dimming into this value.
            painter.setOpacity(m_arriving.contains(key) ? arrive : 1.0);
            OrganizerFileRow::paint(painter, row, content, look, geometry, viewport());
            ++painted;
        }
        painter.restore();
    }
    m_paintedRows = painted;
    // Pictures are dropped only after a full repaint. A partial one skips rows outside the dirty
    // area, so `live` would lack rows that are still on screen.
    if (event->rect() == viewport()->rect()) m_thumbnails.keepOnly(live);
}

void OrganizerReviewList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
    placeChildren();
}

void OrganizerReviewList::scrollContentsBy(int, int)
{
    // Scrolling leaves the column's layout as it is, so no relayout() is needed, just new places
    // for the child widgets and a redraw.
    placeChildren();
    viewport()->update();
}

void OrganizerReviewList::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // These heights are static, so the reset reaches the other lists as well. The measures
        // that depend on font and style are renewed before relayout(), which would otherwise work
        // with the old ones.
        headerHeights[0] = headerHeights[1] = -1;
        m_rowHeight = OrganizerFileRow::height();
        m_actionsSize = m_focusActions->sizeHint();
        relayout();
        placeChildren();
    }
}

// --- pointer

bool OrganizerReviewList::eventFilter(QObject* watched, QEvent* event)
{
    // While the pointer is over a child widget the viewport gets no mouse moves, so the row
    // beneath would keep its hover. The event is passed on, so the header still reacts to it.
    if (event->type() == QEvent::Enter && watched->isWidgetType()) {
        m_checkboxHovered = false;
        setHovered(std::nullopt);
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool OrganizerReviewList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave) {
        m_checkboxHovered = false;
        // The pointer went onto the hover actions of the row: it still hovers it.
        const QPoint inside = viewport()->mapFromGlobal(QCursor::pos());
        // Leave also arrives when the pointer moves onto a child of the viewport. Clearing the
        // hover then would hide the action buttons just as the pointer reaches them.
        if (!viewport()->rect().contains(inside)) setHovered(std::nullopt);
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void OrganizerReviewList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const auto at = placeAt(event->position().toPoint());
    // Cleared before the hit test, so a press beside the rows cannot be completed with a row from
    // an earlier press.
    m_pressed.reset();
    if (!at) return;
    m_pressed = actionAt(*at).id;
    m_pressPos = event->position().toPoint();
    // The box can be hit up to 4 pixels outside its edge, so a 13 by 13 indicator takes clicks on
    // 21 by 21. The move and double-click handlers use the same margin and must change with it.
    m_pressedCheckbox = checkboxRect(*m_pressed).adjusted(-4, -4, 4, 4).contains(m_pressPos);
    viewport()->update();
}

void OrganizerReviewList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_pressed && (event->buttons() & Qt::LeftButton) &&
        (point - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // The row is looked up again by id, because its place may have changed since the press.
        // The press is cleared before the drag, so a later release does not count as a click.
        const auto at = place(*m_pressed);
        m_pressed.reset();
        m_pressedCheckbox = false;
        if (at) startDrag(*at);
        return;
    }
    const auto id = rowAt(point);
    const bool onBox = id && checkboxRect(*id).adjusted(-4, -4, 4, 4).contains(point);
    if (onBox != m_checkboxHovered) {
        m_checkboxHovered = onBox;
        viewport()->update();
    }
    viewport()->setToolTip(onBox ? OrganizerFileRow::checkboxToolTip(rowContent(*id).action.isSelected) : QString());
    // Receives an empty id between rows, which ends the hover.
    setHovered(id);
}

void OrganizerReviewList::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) return QAbstractScrollArea::mouseReleaseEvent(event);
    const QUuid id = *m_pressed;
    const bool onBox = m_pressedCheckbox;
    m_pressed.reset();
    m_pressedCheckbox = false;
    const auto at = rowAt(event->position().toPoint());
    viewport()->update();
    // A release on another row, or on none, cancels the click.
    if (at != id) return;
    // Where the press began decides: a press on the box toggles even if the pointer slid off it
    // within the same row, and a press elsewhere does not toggle when released on the box.
    if (onBox) {
        // The box asks the model; it always shows the plan's tick.
        m_model.setMoves(QList<QUuid>{id}, !rowContent(id).action.isSelected);
        return;
    }
    m_model.setFocusedActionID(id);
    if (m_hooks.focusPage) m_hooks.focusPage();
}

void OrganizerReviewList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click here and not to mousePressEvent(), so
    // m_pressed stays empty and the release that follows changes nothing.
    if (event->button() != Qt::LeftButton) return;
    const auto at = placeAt(event->position().toPoint());
    if (!at) return;
    if (checkboxRect(actionAt(*at).id).adjusted(-4, -4, 4, 4).contains(event->position().toPoint())) {
        // A quick second click on the box is a second toggle.
        m_model.setMoves(QList<QUuid>{actionAt(*at).id}, !actionAt(*at).isSelected);
        return;
    }
    if (m_hooks.open) m_hooks.open(actionAt(*at));
}

void OrganizerReviewList::contextMenuEvent(QContextMenuEvent* event)
{
    const auto at = placeAt(event->pos());
    if (!at || !m_hooks.contextMenu) return;
    QMenu menu(this);
    m_hooks.contextMenu(menu, actionAt(*at));
    menu.exec(event->globalPos());
}

void OrganizerReviewList::startDrag(const Place& place)
{
    const OrganizerAction action = actionAt(place);
    // The row's payload: its action id, upper case, as plain text.
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data through setMimeData(), and Qt disposes of the drag
    // object itself after exec().
    auto* data = new QMimeData;
    data->setText(action.id.toString(QUuid::WithoutBraces).toUpper());
    drag->setMimeData(data);
    const QRect row = rowRect(place);
    const qreal ratio = viewport()->devicePixelRatioF();
    // Made in device pixels, so the picture is sharp on scaled screens; with the ratio set on it,
    // the painting below still uses logical coordinates.
    QPixmap picture(row.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        // The row is drawn at the origin, so its geometry is laid out anew for this rectangle; the
        // one used on screen is in viewport coordinates. The inner block ends the painter before
        // the pixmap is read.
        const QRect local(QPoint(0, 0), row.size());
        OrganizerFileRow::Look look;
        look.hover = 1;
        OrganizerFileRow::Content content = this->content(place);
        OrganizerFileRow::paint(painter, local, content, look, OrganizerFileRow::layout(local, content, actionsSize(), viewport()),
                                viewport());
    }
    // Wide rows are shrunk to 320 logical pixels: at a ratio of 2, a row 712 wide is a picture of
    // 1424 pixels and comes down to 640.
    drag->setPixmap(picture.width() > 320 * ratio ? picture.scaledToWidth(int(320 * ratio)) : picture);
    drag->exec(Qt::MoveAction);
}

// --- drops of rows onto rows

void OrganizerReviewList::setDragSpot(const std::optional<QUuid>& id)
{
    // Move events repeat while the pointer rests on a row, so the model hears of changes alone.
    // Going from one row to the next first ends the old hover and then starts the new one.
    if (id == m_dragSpot) return;
    // The spot is the row's id; leaving it clears the hover whatever its target.
    if (m_dragSpot) m_model.setDropHover(false, idKey(*m_dragSpot).toUpper(), Model::DropTarget::stay());
    m_dragSpot = id;
    if (m_dragSpot)
        m_model.setDropHover(true, idKey(*m_dragSpot).toUpper(), Model::rowDropTarget(rowContent(*m_dragSpot).action));
}

void OrganizerReviewList::dragEnterEvent(QDragEnterEvent* event)
{
    // Rows carry their id as text; a folder from the file manager goes to the page.
    if (!event->mimeData()->hasText() || event->mimeData()->hasUrls()) return event->ignore();
    // Accepted even between rows: a widget that ignores the enter event gets no move events, and
    // those decide for each position whether a drop is possible.
    event->acceptProposedAction();
    setDragSpot(rowAt(event->position().toPoint()));
}

void OrganizerReviewList::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasText() || event->mimeData()->hasUrls()) return event->ignore();
    const auto id = rowAt(event->position().toPoint());
    setDragSpot(id);
    if (id) event->acceptProposedAction();
    else event->ignore();
}

void OrganizerReviewList::dragLeaveEvent(QDragLeaveEvent*) { setDragSpot(std::nullopt); }

void OrganizerReviewList::dropEvent(QDropEvent* event)
{
    const auto id = rowAt(event->position().toPoint());
    m_dragSpot.reset();
    if (!id) {
        event->ignore();
        return;
    }
    // The text may hold several ids, one per line; blank lines are skipped.
    const QStringList items = event->mimeData()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The drop is accepted only if the model took the files, so the drag's source learns the real
    // outcome.
    if (m_model.dropFiles(items, Model::rowDropTarget(rowContent(*id).action))) event->acceptProposedAction();
    else event->ignore();
}
