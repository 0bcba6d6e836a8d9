// The review of the organizer's plan: see OrganizerReviewList.h. Its making,
// layout and queries; its children, tints, painting and input are in
// OrganizerReviewListEvents.cpp, its canvas in OrganizerReviewCanvas.cpp.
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

// Index 0 is the folder header, 1 the staying header; -1 means not measured yet. Shared by all
// lists and filled by headerHeight().
int OrganizerReviewList::headerHeights[2] = {-1, -1};

QString OrganizerReviewList::dropKey(const SmartOrganizerModel::DropTarget& target)
{
    // The "folder:" part keeps a folder that happens to be called "stay" apart from the staying
    // target.
    return target.isStay ? QStringLiteral("drop:stay") : QStringLiteral("drop:folder:") + target.folder;
}

// One spelling of an id for the position, offset and tint maps; an entry stored under another
// spelling would not be found.
QString OrganizerReviewList::idKey(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }

bool OrganizerReviewList::reduceMotion() { return PlatformFlags::shared().reduceMotion(); }

OrganizerReviewList::OrganizerReviewList(SmartOrganizerModel& model, Hooks hooks, QWidget* parent)
    : QAbstractScrollArea(parent), m_model(model), m_hooks(std::move(hooks)),
      m_thumbnails(ThumbnailSlots::Style::list, [this](const QString&) { viewport()->update(); })
{
    // The factory has to be in place before the canvas exists, so that the first query for its
    // interface already gets the list version.
    OrganizerReviewCanvas::installAccessibility();
    // Replaces the default viewport, so everything below that configures or parents to viewport()
    // must come after it.
    setViewport(new OrganizerReviewCanvas(this));
    setFrameShape(QFrame::NoFrame);
    // The list takes no keyboard focus itself; which row is focused is kept in the model as
    // focusedActionID().
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // Without tracking, mouse moves would arrive only while a button is held, too late for hover.
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    viewport()->setObjectName(QStringLiteral("reviewCanvas"));
    setAcceptDrops(true);
    // All rows share this one height, which lets hit testing and visibility find a row by division
    // instead of a search.
    m_rowHeight = OrganizerFileRow::height();
    // Focused and hovered rows get separate action widgets, since both can be showing at once on
    // different rows.
    m_focusActions = new OrganizerRowActions(viewport());
    m_focusActions->setObjectName(QStringLiteral("focusedRowActions"));
    m_focusActions->hide();
    m_hoverActions = new OrganizerRowActions(viewport());
    m_hoverActions->setObjectName(QStringLiteral("hoveredRowActions"));
    m_hoverActions->hide();
    m_actionsSize = m_focusActions->sizeHint();
    verticalScrollBar()->setSingleStep(24);
    // Comes last because it lays out and places what the lines above have made.
    fill();
}

OrganizerReviewList::~OrganizerReviewList()
{
    // Running tints are stopped while the members they work with still exist.
    for (auto& tint : m_tints)
        if (tint.animation) tint.animation->stop();
}

// --- layout

QRect OrganizerReviewList::column() const
{
    // Centres a column of limited width. If the maximum were 800 and the margin 20, a viewport of
    // 1000 would give left 100 and width 800, and one of 300 would give left 20 and width 260. The
    // rectangle's height is 0; callers use its horizontal extent.
    const int width = viewport()->width();
    const int outer = std::min(width, maxColumnWidth + 2 * sideMargin);
    const int left = (width - outer) / 2 + sideMargin;
    return QRect(left, 0, std::max(0, outer - 2 * sideMargin), 0);
}

int OrganizerReviewList::scrollTop() const { return verticalScrollBar()->value(); }

int OrganizerReviewList::headerHeight(bool isStay) const
{
    // Every header of a kind has the same height; one made and measured
    // tells it, for every list until the fonts or the style change.
    int& height = headerHeights[isStay ? 1 : 0];
    if (height < 0) {
        // The sample exists just to be measured and is deleted at once, without being shown. Both
        // header hooks are called untested, so they must be set.
        QWidget* sample = isStay ? m_hooks.stayingHeader() : m_hooks.folderHeader(QStringLiteral("Sample"), 0, 0);
        height = sample->sizeHint().height();
        delete sample;
    }
    return height;
}

void OrganizerReviewList::fill()
{
    // A full rebuild from the model: sections, collapse states, intro, left-alone part and
    // headers, then layout, then the slide. The old positions are read first, because they depend
    // on the sections and actions replaced further down.
    const Model& m = m_model;
    const bool hasPlan = m.plan().has_value();
    // Rows up to a screen away may move into view: they slide in from there.
    const QHash<QString, int> before = m_filled ? visiblePositions(viewport()->height()) : QHash<QString, int>();
    // The sections from the plan: the destination groups, then the staying files.
    // Sections hold the places of their files in the plan, so nothing is copied per file.
    QList<Section> sections;
    // Section rows are indexes into m_actions, so from here until m_sections is replaced below,
    // the old sections no longer fit the actions.
    m_actions = hasPlan ? m.plan()->actions : QList<OrganizerAction>();
    if (hasPlan) {
        // The model's order of names becomes the order of the sections, and sectionOf finds a
        // section by name without a search per file.
        const QStringList names = m.movingFolderNames();
        QHash<QString, int> sectionOf;
        sectionOf.reserve(names.size());
        for (const QString& name : names) {
            Section section;
            section.name = name;
            section.collapsed = m.collapsedFolders().contains(name);
            sectionOf.insert(name, int(sections.size()));
            sections.push_back(std::move(section));
        }
        Section stay;
        stay.isStay = true;
        for (int i = 0; i < m_actions.size(); ++i) {
            const OrganizerAction& action = m_actions[i];
            // An unselected file stays, whatever folder it carries. A selected one goes to its
            // folder's section, and gets no row if that name has none. Plan order is kept within a
            // section.
            if (!action.isSelected) stay.rows.push_back(i);
            else if (const auto at = sectionOf.constFind(action.folderName); at != sectionOf.constEnd())
                sections[*at].rows.push_back(i);
        }
        // Appended last, so the indexes in sectionOf remain right while files are sorted in, and
        // left out entirely when nothing stays.
        if (!stay.rows.isEmpty()) sections.push_back(std::move(stay));
    }
    QHash<QString, bool> collapsed;
    for (Section& section : sections) {
        collapsed.insert(section.key(), section.collapsed);
        const auto was = m_wasCollapsed.constFind(section.key());
        // A section that was not there at the last fill has no earlier state to compare, so it
        // appears open or collapsed at once, without animation.
        const bool changed = m_filled && was != m_wasCollapsed.constEnd() && *was != section.collapsed;
        const QPointer<QVariantAnimation> running = m_collapses.value(section.key());
        if (changed) {
            // From the share shown now (a collapse under way turns back).
            const double shownNow = running ? (*was ? 1 - running->currentValue().toDouble() : running->currentValue().toDouble())
                                            : (*was ? 0.0 : 1.0);
            collapseChanged(section, shownNow);
        } else if (running) {
            // Section objects are new on each fill, so a collapse still running must hand its
            // progress over: at 0.25 a closing section shows 0.75 and an opening one 0.25.
            const double progress = running->currentValue().toDouble();
            section.shown = section.collapsed ? 1 - progress : progress;
        } else {
            section.shown = section.collapsed ? 0 : 1;
        }
    }
    // Remembered by key for the next fill's comparison; sections that have left the plan drop out
    // here.
    m_wasCollapsed = collapsed;
    m_sections = std::move(sections);
    // Section and row numbers may all have shifted; place() rebuilds its index at the next lookup.
    m_indexDirty = true;
    // The intro, made again only when what it shows changed.
    qsizetype movingCount = 0, folderCount = 0, stayingCount = 0;
    for (const Section& section : m_sections) {
        if (section.isStay) stayingCount += section.rows.size();
        else {
            movingCount += section.rows.size();
            ++folderCount;
        }
    }
    // Its frame (notice, method, folder) and its counts: new counts only
    // change the texts in place.
    const QString introKey = hasPlan ? QStringList{m.notice() ? m.notice()->text : QString(), m.methodRaw(),
                                                   m.targetDirectory().value_or(QString())}
                                           .join(QChar(0x1f))
                                     : QString();
    // The separator keeps neighbouring numbers apart: counts of 1 and 23 would otherwise join to
    // the same text as 12 and 3.
    const QString countsKey = QStringList{QString::number(movingCount), QString::number(folderCount),
                                          QString::number(stayingCount), QString::number(m.renamedCount())}
                                  .join(QChar(0x1f));
    // When just the counts differ, the hook may update the present intro. If it is not set or
    // returns false, clearing the key makes the comparison below fail, and the intro is built
    // anew.
    if (m_intro && introKey == m_introKey && countsKey != m_introCounts &&
        !(m_hooks.refreshIntro && m_hooks.refreshIntro(m_intro)))
        m_introKey.clear();
    m_introCounts = countsKey;
    if (!m_intro || introKey != m_introKey) {
        if (m_intro) {
            // Hidden at once so that old and new do not overlap; deleteLater() puts the
            // destruction off to the event loop, so code still running inside the widget can
            // finish.
            m_intro->hide();
            m_intro->deleteLater();
        }
        m_intro = m_hooks.intro ? m_hooks.intro() : nullptr;
        if (m_intro) {
            m_intro->setParent(viewport());
            m_intro->show();
        }
        m_introKey = introKey;
    }
    // Count and open state in one key: 3 skipped files give "3+" when shown and "3-" when folded,
    // so a change in either makes the section anew.
    const QString leftKey = hasPlan && !m.plan()->skipped.isEmpty()
                                ? QString::number(m.plan()->skipped.size()) + (m.showsLeftAlone() ? u'+' : u'-')
                                : QString();
    // The second half also covers a widget that is missing although its key is unchanged.
    if (leftKey != m_leftAloneKey || (!leftKey.isEmpty() && !m_leftAlone)) {
        if (m_leftAlone) {
            m_leftAlone->hide();
            m_leftAlone->deleteLater();
        }
        m_leftAlone = leftKey.isEmpty() || !m_hooks.leftAlone ? nullptr : m_hooks.leftAlone();
        if (m_leftAlone) {
            m_leftAlone->setParent(viewport());
            m_leftAlone->show();
        }
        m_leftAloneKey = leftKey;
    }
    // Headers in view whose counts or state changed are made again; the
    // others stay as they are.
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        const int index = sectionIndex(it.key());
        // Kept only if the widget lives, its section still exists and its key matches. erase()
        // returns the next entry, so the loop advances by itself in the other case.
        if (*it && index >= 0 && m_headerKeys.value(it.key()) == headerKey(m_sections[index])) {
            ++it;
            continue;
        }
        if (*it) {
            it.value()->hide();
            it.value()->deleteLater();
        }
        m_headerKeys.remove(it.key());
        it = m_headers.erase(it);
    }
    // The pin is an index into the sections just replaced, so it is dropped before anything can
    // use it.
    m_pinned = -1;
    // Must run before the new positions are read, as it sets the tops and may also pull the scroll
    // value into a shorter range.
    relayout();
    // The spring: what was on screen moves from where it was; what arrives fades in.
    m_moveFrom.clear();
    m_arriving.clear();
    if (m_filled && !before.isEmpty()) {
        // m_moveFrom is empty at this point, so these are resting positions, whereas `before`
        // includes the offset of a slide under way. A slide that is interrupted thus goes on from
        // where the row was painted.
        const QHash<QString, int> after = visiblePositions(0);
        bool moves = false;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const auto was = before.constFind(it.key());
            // Only rows fade in; new headers, the intro and the left-alone part appear directly.
            if (was == before.constEnd()) {
                if (!it.key().startsWith(u"h:") && it.key() != u"intro" && it.key() != u"left") m_arriving.insert(it.key());
            } else if (*was != *it) {
                // Old minus new: a row that was at 300 and now rests at 240 starts with an offset
                // of 60.
                m_moveFrom.insert(it.key(), *was - *it);
                moves = true;
            }
        }
        if (moves || !m_arriving.isEmpty()) {
            // An animation stopped before its end does not emit finished, so the old slide cannot
            // clear the offsets just collected for the new one.
            if (m_move) m_move->stop();
            const bool reduced = reduceMotion();
            const MotionSpec motion = reduced ? StudioAnimation::easeOutFor(0.05, 0.05, true) : StudioAnimation::spring(0.32, 0.86);
            auto* animation = new QVariantAnimation(this);
            animation->setStartValue(0.0);
            animation->setEndValue(1.0);
            animation->setDuration(motion.milliseconds());
            animation->setEasingCurve(motion.curve);
            // The value is not passed along; offset() reads it from m_move when the children and
            // rows are placed.
            connect(animation, &QVariantAnimation::valueChanged, this, [this] {
                placeChildren();
                viewport()->update();
            });
            connect(animation, &QVariantAnimation::finished, this, [this] {
                m_moveFrom.clear();
                m_arriving.clear();
                placeChildren();
                viewport()->update();
            });
            // Set before the start so that offset() already reads this animation when its first
            // value arrives.
            m_move = animation;
            ++m_movesStarted;
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }
    // Set at the end of the first pass, so the first fill neither slides rows nor animates
    // collapses.
    m_filled = true;
    placeChildren();
    updateFlags();
    viewport()->update();
}

void OrganizerReviewList::collapseChanged(Section& section, double shownNow)
{
    // Collapsing runs the shown share down to nothing, opening runs it up;
    // the rows stay laid out until a collapse ends. The value is the
    // progress toward the new state.
    const QString key = section.key();
    // Stopping midway emits no finished, so the old handler does not remove the map entry that the
    // new animation takes over below.
    if (const QPointer<QVariantAnimation> running = m_collapses.value(key)) running->stop();
    section.shown = shownNow;
    // With 0.6 of the rows showing, a collapse starts at progress 0.4 and an opening at 0.6.
    const double start = section.collapsed ? 1 - shownNow : shownNow;
    const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, reduceMotion());
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(start);
    animation->setEndValue(1.0);
    // Only the remaining part is timed: from 0.4, a full duration of 150 ms leaves 90 ms. At least
    // 1 ms is kept for when nothing remains.
    animation->setDuration(std::max(1, int(motion.milliseconds() * (1 - start))));
    animation->setEasingCurve(motion.curve);
    // The handlers hold the key and search for the section, because a fill in the meantime
    // replaces the Section objects and a reference would dangle.
    connect(animation, &QVariantAnimation::valueChanged, this, [this, key](const QVariant& value) {
        for (Section& s : m_sections)
            if (s.key() == key) s.shown = s.collapsed ? 1 - value.toDouble() : value.toDouble();
        relayout();
        placeChildren();
        viewport()->update();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, key] {
        for (Section& s : m_sections)
            if (s.key() == key) s.shown = s.collapsed ? 0 : 1;
        m_collapses.remove(key);
        // The end of a collapse changes which rows are laid out, so ids must be mapped to places
        // again.
        m_indexDirty = true;
        relayout();
        placeChildren();
        viewport()->update();
    });
    m_collapses.insert(key, animation);
    ++m_collapsesStarted;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void OrganizerReviewList::relayout()
{
    // Stacks everything from top to bottom in content coordinates, where 0 is the top of the intro
    // and scrolling plays no part; other methods subtract scrollTop() to get viewport coordinates.
    const int width = column().width();
    int y = 0;
    m_introTop = 0;
    m_introHeight = 0;
    if (m_intro) {
        // A widget whose text wraps needs the column's width to know its height; others give it
        // through their size hint.
        m_introHeight = m_intro->hasHeightForWidth() ? m_intro->heightForWidth(width) : m_intro->sizeHint().height();
        y += m_introHeight;
    }
    for (Section& section : m_sections) {
        section.headerTop = y;
        section.headerHeight = headerHeight(section.isStay);
        y += section.headerHeight;
        section.rowsTop = y;
        // Only the space shrinks, not the rows: 10 rows of 40 at a share of 0.25 take 100, so the
        // section below moves up over rows that keep their spacing.
        const int rows = section.laidRows();
        section.rowsBottom = y + int(std::lround(section.shown * rows * m_rowHeight));
        y = section.rowsBottom;
    }
    m_leftAloneTop = y;
    if (m_leftAlone) {
        m_leftAloneTop = y + leftAloneGap;
        const int height = m_leftAlone->hasHeightForWidth() ? m_leftAlone->heightForWidth(width)
                                                            : m_leftAlone->sizeHint().height();
        y = m_leftAloneTop + height;
    }
    m_contentHeight = y + bottomMargin;
    QScrollBar* bar = verticalScrollBar();
    const int room = viewport()->height();
    bar->setPageStep(std::max(1, room));
    // The range is what does not fit: content of 1000 in a room of 600 scrolls from 0 to 400.
    // Shorter content gives 0, and the bar pulls a value beyond the new range back into it.
    bar->setRange(0, std::max(0, m_contentHeight - room));
}

QHash<QString, int> OrganizerReviewList::visiblePositions(int margin) const
{
    // Maps header keys and row ids to viewport tops, for what lies within the margin around the
    // view, including any slide offset.
    QHash<QString, int> positions;
    const int top = scrollTop() - margin;
    const int bottom = scrollTop() + viewport()->height() + margin;
    for (const Section& section : m_sections) {
        if (section.headerTop + section.headerHeight > top && section.headerTop < bottom)
            positions.insert(section.key(), section.headerTop - scrollTop() + offset(section.key()));
        const int rows = section.laidRows();
        if (rows == 0 || section.rowsBottom <= top || section.rowsTop >= bottom) continue;
        // Just the rows in range are visited. With rows from 100, a height of 40 and top at 250,
        // the first is 3; a top above the section gives a negative number, raised to 0.
        const int first = std::max(0, (top - section.rowsTop) / m_rowHeight);
        // An edge exactly at the end of the rows divides to one past the last index, hence the
        // limit of rows - 1.
        const int last = std::min(rows - 1, (std::min(bottom, section.rowsBottom) - section.rowsTop) / m_rowHeight);
        for (int i = first; i <= last; ++i) {
            const QString key = idKey(m_actions[section.rows[i]].id);
            positions.insert(key, section.rowsTop + i * m_rowHeight - scrollTop() + offset(key));
        }
    }
    return positions;
}

int OrganizerReviewList::offset(const QString& key) const
{
    if (!m_move || m_moveFrom.isEmpty()) return 0;
    const auto from = m_moveFrom.constFind(key);
    if (from == m_moveFrom.constEnd()) return 0;
    // The offset shrinks as the slide runs: from 60 it is 30 at 0.5 and 0 at 1. A spring curve may
    // pass 1, which briefly moves the row beyond its resting place.
    return int(std::lround(*from * (1.0 - m_move->currentValue().toDouble())));
}

std::optional<OrganizerReviewList::Place> OrganizerReviewList::place(const QUuid& id) const
{
    // Built on the first lookup after a change, so several changes in a row cost one rebuild. Any
    // code that changes the laid-out rows must set m_indexDirty, or ids lead to old places.
    if (m_indexDirty) {
        m_index.clear();
        int total = 0;
        for (const Section& section : m_sections) total += section.laidRows();
        m_index.reserve(total);
        for (int s = 0; s < m_sections.size(); ++s)
            for (int i = 0, n = m_sections[s].laidRows(); i < n; ++i) m_index.insert(m_actions[m_sections[s].rows[i]].id, {s, i});
        m_indexDirty = false;
    }
    const auto found = m_index.constFind(id);
    if (found == m_index.constEnd()) return std::nullopt;
    return *found;
}

std::optional<OrganizerReviewList::Place> OrganizerReviewList::placeAt(const QPoint& point) const
{
    const QRect col = column();
    // Points beside the column hit nothing, and neither do headers, since the loop accepts only
    // the span between rowsTop and rowsBottom.
    if (point.x() < col.left() || point.x() > col.right()) return std::nullopt;
    const int y = point.y() + scrollTop();
    for (int s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        if (y < section.rowsTop || y >= section.rowsBottom) continue;
        // With rows from 100 and a height of 40, content y 185 is row 2. The bottom edge is
        // exclusive, so it belongs to whatever follows.
        const int index = (y - section.rowsTop) / m_rowHeight;
        if (index >= 0 && index < section.laidRows()) return Place{s, index};
    }
    return std::nullopt;
}

QRect OrganizerReviewList::rowRect(const Place& place) const
{
    // The place must come from the present sections, as it is not checked here. The result is the
    // resting rectangle, without the offset of a running slide.
    const Section& section = m_sections[place.section];
    const QRect col = column();
    const int y = section.rowsTop + place.index * m_rowHeight - scrollTop();
    return QRect(col.left(), y, col.width(), m_rowHeight);
}

OrganizerFileRow::Content OrganizerReviewList::content(const Place& place) const
{
    const Section& section = m_sections[place.section];
    OrganizerFileRow::Content content;
    content.action = m_actions[section.rows[place.index]];
    // The position counts all files of the section, so a row's place in its group does not depend
    // on how far a collapse has run.
    content.position = OrganizerRows::position(place.index, int(section.rows.size()));
    // Rows are matched by target, not by id, so while a target is hovered all rows leading to it
    // are marked together.
    const Model::DropTarget target = Model::rowDropTarget(content.action);
    for (const auto& hover : m_model.dropHovers())
        if (hover == target) content.isDropTarget = true;
    // An empty focused id compares unequal to any action's id, so no row is focused then.
    content.isFocused = m_model.focusedActionID() == content.action.id;
    const QString note = m_model.rowNote(content.action);
    // An empty note leaves the optional unset, so readers can tell "no note" by it.
    if (!note.isEmpty()) content.note = note;
    return content;
}

QSize OrganizerReviewList::actionsSize() const { return m_actionsSize; }

// --- queries

int OrganizerReviewList::rowCount() const
{
    int total = 0;
    for (const Section& section : m_sections) total += section.laidRows();
    return total;
}

bool OrganizerReviewList::hasRow(const QUuid& id) const { return place(id).has_value(); }

std::optional<OrganizerAction> OrganizerReviewList::rowAction(int flatIndex) const
{
    // Counts through the sections in display order: with 3 and 5 rows, index 4 passes the first
    // and becomes 1 in the second. A negative index or one past the end gives nothing.
    for (const Section& section : m_sections) {
        const int rows = section.laidRows();
        if (flatIndex < rows) return flatIndex >= 0 ? std::optional(m_actions[section.rows[flatIndex]]) : std::nullopt;
        flatIndex -= rows;
    }
    return std::nullopt;
}

OrganizerFileRow::Content OrganizerReviewList::rowContent(const QUuid& id) const
{
    const auto at = place(id);
    // An unknown id gives default content, so callers that must tell the difference ask hasRow()
    // first.
    return at ? content(*at) : OrganizerFileRow::Content{};
}

QRect OrganizerReviewList::rowRect(const QUuid& id) const
{
    const auto at = place(id);
    return at ? rowRect(*at) : QRect();
}

QRect OrganizerReviewList::checkboxRect(const QUuid& id) const
{
    const auto at = place(id);
    if (!at) return {};
    const QRect row = rowRect(*at);
    // Uses the row's own layout with its content and the actions' size, so the reported box
    // depends on the same inputs as the rest of the row.
    return OrganizerFileRow::layout(row, content(*at), actionsSize(), viewport()).checkbox;
}

std::optional<QUuid> OrganizerReviewList::rowAt(const QPoint& point) const
{
    const auto at = placeAt(point);
    if (!at) return std::nullopt;
    return actionAt(*at).id;
}

bool OrganizerReviewList::showsHoverActions(const QUuid& id) const
{
    // hasRow() is needed because default content of a missing row would otherwise be judged like a
    // real one.
    return hasRow(id) && OrganizerFileRow::showsHoverActions(rowContent(id), m_hovered == id);
}

QColor OrganizerReviewList::rowBackground(const QUuid& id) const
{
    const OrganizerFileRow::Content content = rowContent(id);
    // Two tints are mixed in: hovering, kept per row, and dropping, kept per target and so shared
    // by rows with the same destination.
    return OrganizerFileRow::backgroundColor(content, tint(QStringLiteral("hover:") + idKey(id)),
                                             tint(dropKey(Model::rowDropTarget(content.action))));
}

OrganizerRowActions* OrganizerReviewList::rowActions(const QUuid& id) const
{
    // Focus is tested first, so a row both focused and hovered gives the focused widget.
    // isVisibleTo() looks only as far as the viewport, so the answer holds even before the window
    // is shown.
    if (m_model.focusedActionID() == id && m_focusActions->isVisibleTo(viewport())) return m_focusActions;
    if (m_hovered == id && m_hoverActions->isVisibleTo(viewport())) return m_hoverActions;
    return nullptr;
}

int OrganizerReviewList::headerTop(const QString& folder, bool isStay) const
{
    for (const Section& section : m_sections)
        if (section.isStay == isStay && (isStay || section.name == folder)) return section.headerTop;
    return -1;
}

QWidget* OrganizerReviewList::header(const QString& folder, bool isStay) const
{
    // The keys have to be spelled as Section::key() spells them. A header that exists but is
    // hidden counts as absent.
    const QPointer<QWidget> found = m_headers.value(isStay ? QStringLiteral("h:stay") : QStringLiteral("h:") + folder);
    return found && !found->isHidden() ? found.data() : nullptr;
}

QWidget* OrganizerReviewList::pinnedHeader() const
{
    // The index may be -1 or, after sections have gone, too large; both mean that nothing is
    // pinned.
    if (m_pinned < 0 || m_pinned >= m_sections.size()) return nullptr;
    return m_headers.value(m_sections[m_pinned].key()).data();
}

QString OrganizerReviewList::pinnedFolder() const
{
    // Empty both when nothing is pinned and when the staying section is; pinnedIsStay() tells
    // these apart.
    return m_pinned >= 0 && m_pinned < m_sections.size() && !m_sections[m_pinned].isStay ? m_sections[m_pinned].name : QString();
}

bool OrganizerReviewList::pinnedIsStay() const
{
    return m_pinned >= 0 && m_pinned < m_sections.size() && m_sections[m_pinned].isStay;
}

bool OrganizerReviewList::isAnimating() const
{
    if (m_move || m_scroll) return true;
    // Entries whose animation has already been deleted read as null and do not count as running.
    for (const auto& running : m_collapses)
        if (running) return true;
    for (const Tint& tint : m_tints)
        if (tint.animation) return true;
    return false;
}
