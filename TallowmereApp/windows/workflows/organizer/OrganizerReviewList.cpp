// The review of the organizer's plan: see OrganizerReviewList.h.
#include "workflows/organizer/OrganizerReviewList.h"

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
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

namespace {

QString dropKey(const Model::DropTarget& target)
{
    return target.isStay ? QStringLiteral("drop:stay") : QStringLiteral("drop:folder:") + target.folder;
}

QString idKey(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }

bool reduceMotion() { return PlatformFlags::shared().reduceMotion(); }

// The heights of a folder header and of the staying header (-1: not measured).
int headerHeights[2] = {-1, -1};

// The canvas the rows are painted on; assistive technology sees it as the list.
class ReviewCanvas : public QWidget {
public:
    explicit ReviewCanvas(OrganizerReviewList* list) : QWidget(list), m_list(list) {}
    OrganizerReviewList* list() const { return m_list; }

private:
    OrganizerReviewList* m_list;
};

// --- accessibility

class RowAccessible;

// The checkbox of a row: "Will move" or "Stays", checked while ticked.
class RowBoxAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowBoxAccessible(ReviewCanvas* canvas, QUuid id) : m_canvas(canvas), m_id(id) {}
    bool isValid() const override { return m_canvas && m_canvas->list()->hasRow(m_id); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_canvas ? m_canvas->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid()) return {};
        const bool selected = m_canvas->list()->rowContent(m_id).action.isSelected;
        if (kind == QAccessible::Name) return OrganizerFileRow::checkboxName(selected);
        if (kind == QAccessible::Description) return OrganizerFileRow::checkboxToolTip(selected);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect local = m_canvas->list()->checkboxRect(m_id);
        return QRect(m_canvas->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.checkable = true;
        state.checked = isValid() && m_canvas->list()->rowContent(m_id).action.isSelected;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {QStringLiteral("X")}; }

    QPointer<ReviewCanvas> m_canvas;
    QUuid m_id;
    QAccessible::Id m_row = 0;
};

// A row: named by its file, its note as the description, selected while focused.
class RowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(ReviewCanvas* canvas, QUuid id) : m_canvas(canvas), m_id(id)
    {
        auto* box = new RowBoxAccessible(canvas, id);
        m_box = QAccessible::registerAccessibleInterface(box);
    }
    ~RowAccessible() override { QAccessible::deleteAccessibleInterface(m_box); }
    // The row's own id once registered: its box names it as its parent.
    void registered(QAccessible::Id self)
    {
        if (auto* box = static_cast<RowBoxAccessible*>(QAccessible::accessibleInterface(m_box))) box->m_row = self;
    }
    bool isValid() const override { return m_canvas && m_canvas->list()->hasRow(m_id); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_canvas ? m_canvas->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* box = child(0);
        return box && box->rect().contains(x, y) ? box : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_canvas.data()); }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::accessibleInterface(m_box) : nullptr;
    }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child == QAccessible::accessibleInterface(m_box) ? 0 : -1;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid()) return {};
        const OrganizerFileRow::Content content = m_canvas->list()->rowContent(m_id);
        if (kind == QAccessible::Name) return QFileInfo(content.action.sourceURL).fileName();
        if (kind == QAccessible::Description) return content.note.value_or(QString());
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect local = m_canvas->list()->rowRect(m_id);
        return QRect(m_canvas->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const OrganizerFileRow::Content content = m_canvas->list()->rowContent(m_id);
        state.selected = content.isFocused;
        state.focused = content.isFocused && m_canvas->window()->isActiveWindow();
        state.checkable = true;
        state.checked = content.action.isSelected;
        state.invisible = !m_canvas->rect().intersects(m_canvas->list()->rowRect(m_id));
        state.offscreen = state.invisible;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString& name) override
    {
        if (!isValid()) return;
        SmartOrganizerModel* model = &m_canvas->list()->model();
        if (name == pressAction()) model->setFocusedActionID(m_id);
        else if (name == toggleAction())
            model->setMoves(QList<QUuid>{m_id}, !m_canvas->list()->rowContent(m_id).action.isSelected);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QPointer<ReviewCanvas> m_canvas;
    QUuid m_id;
    QAccessible::Id m_box = 0;
};

QAccessibleInterface* RowBoxAccessible::parent() const
{
    return m_row ? QAccessible::accessibleInterface(m_row) : nullptr;
}

void RowBoxAccessible::doAction(const QString& name)
{
    if (!isValid() || name != toggleAction()) return;
    SmartOrganizerModel* model = &m_canvas->list()->model();
    model->setMoves(QList<QUuid>{m_id}, !m_canvas->list()->rowContent(m_id).action.isSelected);
}

// The canvas as a list: its live widgets first (intro, headers, hover
// actions, the left-alone section), then one item per laid-out row.
class CanvasAccessible : public QAccessibleWidget {
public:
    explicit CanvasAccessible(ReviewCanvas* canvas) : QAccessibleWidget(canvas, QAccessible::List) {}
    ~CanvasAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_rows)) QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return QAccessibleWidget::childCount() + canvas()->list()->rowCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        const std::optional<OrganizerAction> action = canvas()->list()->rowAction(index - widgets);
        if (!action) return nullptr;
        if (const auto known = m_rows.constFind(action->id); known != m_rows.constEnd())
            return QAccessible::accessibleInterface(*known);
        return row(action->id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (const auto* row = dynamic_cast<const RowAccessible*>(child)) {
            const int widgets = QAccessibleWidget::childCount();
            for (int i = 0, n = canvas()->list()->rowCount(); i < n; ++i)
                if (const auto action = canvas()->list()->rowAction(i); action && action->id == row->m_id) return widgets + i;
            return -1;
        }
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = canvas()->mapFromGlobal(QPoint(x, y));
        if (QWidget* widget = canvas()->childAt(local)) {
            while (widget->parentWidget() != canvas()) widget = widget->parentWidget();
            return QAccessible::queryAccessibleInterface(widget);
        }
        const auto id = canvas()->list()->rowAt(local);
        if (!id) return nullptr;
        for (int i = 0, n = canvas()->list()->rowCount(); i < n; ++i)
            if (const auto action = canvas()->list()->rowAction(i); action && action->id == *id)
                return child(QAccessibleWidget::childCount() + i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const SmartOrganizerModel* model = &canvas()->list()->model();
        if (!model->focusedActionID()) return nullptr;
        if (const auto known = m_rows.constFind(*model->focusedActionID()); known != m_rows.constEnd())
            return QAccessible::accessibleInterface(*known);
        return nullptr;
    }
    // The row's interface for an id, made when needed.
    QAccessibleInterface* row(const QUuid& id) const
    {
        if (const auto known = m_rows.constFind(id); known != m_rows.constEnd()) return QAccessible::accessibleInterface(*known);
        auto* row = new RowAccessible(canvas(), id);
        const QAccessible::Id self = QAccessible::registerAccessibleInterface(row);
        row->registered(self);
        m_rows.insert(id, self);
        return row;
    }

private:
    ReviewCanvas* canvas() const { return static_cast<ReviewCanvas*>(widget()); }
    mutable QHash<QUuid, QAccessible::Id> m_rows;
};

QAccessibleInterface* canvasFactory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    if (auto* canvas = dynamic_cast<ReviewCanvas*>(static_cast<QWidget*>(object))) return new CanvasAccessible(canvas);
    return nullptr;
}

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(canvasFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

OrganizerReviewList::OrganizerReviewList(SmartOrganizerModel& model, Hooks hooks, QWidget* parent)
    : QAbstractScrollArea(parent), m_model(model), m_hooks(std::move(hooks)),
      m_thumbnails(ThumbnailSlots::Style::list, [this](const QString&) { viewport()->update(); })
{
    installAccessibility();
    setViewport(new ReviewCanvas(this));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    viewport()->setObjectName(QStringLiteral("reviewCanvas"));
    setAcceptDrops(true);
    m_rowHeight = OrganizerFileRow::height();
    m_focusActions = new OrganizerRowActions(viewport());
    m_focusActions->setObjectName(QStringLiteral("focusedRowActions"));
    m_focusActions->hide();
    m_hoverActions = new OrganizerRowActions(viewport());
    m_hoverActions->setObjectName(QStringLiteral("hoveredRowActions"));
    m_hoverActions->hide();
    m_actionsSize = m_focusActions->sizeHint();
    verticalScrollBar()->setSingleStep(24);
    fill();
}

OrganizerReviewList::~OrganizerReviewList()
{
    for (auto& tint : m_tints)
        if (tint.animation) tint.animation->stop();
}

// --- layout

QRect OrganizerReviewList::column() const
{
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
        QWidget* sample = isStay ? m_hooks.stayingHeader() : m_hooks.folderHeader(QStringLiteral("Sample"), 0, 0);
        height = sample->sizeHint().height();
        delete sample;
    }
    return height;
}

void OrganizerReviewList::fill()
{
    const Model& m = m_model;
    const bool hasPlan = m.plan().has_value();
    // Rows up to a screen away may move into view: they slide in from there.
    const QHash<QString, int> before = m_filled ? visiblePositions(viewport()->height()) : QHash<QString, int>();
    // The sections from the plan: the destination groups, then the staying files.
    // Sections hold the places of their files in the plan, so nothing is copied per file.
    QList<Section> sections;
    m_actions = hasPlan ? m.plan()->actions : QList<OrganizerAction>();
    if (hasPlan) {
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
            if (!action.isSelected) stay.rows.push_back(i);
            else if (const auto at = sectionOf.constFind(action.folderName); at != sectionOf.constEnd())
                sections[*at].rows.push_back(i);
        }
        if (!stay.rows.isEmpty()) sections.push_back(std::move(stay));
    }
    QHash<QString, bool> collapsed;
    for (Section& section : sections) {
        collapsed.insert(section.key(), section.collapsed);
        const auto was = m_wasCollapsed.constFind(section.key());
        const bool changed = m_filled && was != m_wasCollapsed.constEnd() && *was != section.collapsed;
        const QPointer<QVariantAnimation> running = m_collapses.value(section.key());
        if (changed) {
            // From the share shown now (a collapse under way turns back).
            const double shownNow = running ? (*was ? 1 - running->currentValue().toDouble() : running->currentValue().toDouble())
                                            : (*was ? 0.0 : 1.0);
            collapseChanged(section, shownNow);
        } else if (running) {
            const double progress = running->currentValue().toDouble();
            section.shown = section.collapsed ? 1 - progress : progress;
        } else {
            section.shown = section.collapsed ? 0 : 1;
        }
    }
    m_wasCollapsed = collapsed;
    m_sections = std::move(sections);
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
    const QString countsKey = QStringList{QString::number(movingCount), QString::number(folderCount),
                                          QString::number(stayingCount), QString::number(m.renamedCount())}
                                  .join(QChar(0x1f));
    if (m_intro && introKey == m_introKey && countsKey != m_introCounts &&
        !(m_hooks.refreshIntro && m_hooks.refreshIntro(m_intro)))
        m_introKey.clear();
    m_introCounts = countsKey;
    if (!m_intro || introKey != m_introKey) {
        if (m_intro) {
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
    const QString leftKey = hasPlan && !m.plan()->skipped.isEmpty()
                                ? QString::number(m.plan()->skipped.size()) + (m.showsLeftAlone() ? u'+' : u'-')
                                : QString();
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
    m_pinned = -1;
    relayout();
    // The spring: what was on screen moves from where it was; what arrives fades in.
    m_moveFrom.clear();
    m_arriving.clear();
    if (m_filled && !before.isEmpty()) {
        const QHash<QString, int> after = visiblePositions(0);
        bool moves = false;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const auto was = before.constFind(it.key());
            if (was == before.constEnd()) {
                if (!it.key().startsWith(u"h:") && it.key() != u"intro" && it.key() != u"left") m_arriving.insert(it.key());
            } else if (*was != *it) {
                m_moveFrom.insert(it.key(), *was - *it);
                moves = true;
            }
        }
        if (moves || !m_arriving.isEmpty()) {
            if (m_move) m_move->stop();
            const bool reduced = reduceMotion();
            const MotionSpec motion = reduced ? StudioAnimation::easeOutFor(0.05, 0.05, true) : StudioAnimation::spring(0.32, 0.86);
            auto* animation = new QVariantAnimation(this);
            animation->setStartValue(0.0);
            animation->setEndValue(1.0);
            animation->setDuration(motion.milliseconds());
            animation->setEasingCurve(motion.curve);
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
            m_move = animation;
            ++m_movesStarted;
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }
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
    if (const QPointer<QVariantAnimation> running = m_collapses.value(key)) running->stop();
    section.shown = shownNow;
    const double start = section.collapsed ? 1 - shownNow : shownNow;
    const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, reduceMotion());
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(start);
    animation->setEndValue(1.0);
    animation->setDuration(std::max(1, int(motion.milliseconds() * (1 - start))));
    animation->setEasingCurve(motion.curve);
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
    const int width = column().width();
    int y = 0;
    m_introTop = 0;
    m_introHeight = 0;
    if (m_intro) {
        m_introHeight = m_intro->hasHeightForWidth() ? m_intro->heightForWidth(width) : m_intro->sizeHint().height();
        y += m_introHeight;
    }
    for (Section& section : m_sections) {
        section.headerTop = y;
        section.headerHeight = headerHeight(section.isStay);
        y += section.headerHeight;
        section.rowsTop = y;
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
    bar->setRange(0, std::max(0, m_contentHeight - room));
}

QHash<QString, int> OrganizerReviewList::visiblePositions(int margin) const
{
    QHash<QString, int> positions;
    const int top = scrollTop() - margin;
    const int bottom = scrollTop() + viewport()->height() + margin;
    for (const Section& section : m_sections) {
        if (section.headerTop + section.headerHeight > top && section.headerTop < bottom)
            positions.insert(section.key(), section.headerTop - scrollTop() + offset(section.key()));
        const int rows = section.laidRows();
        if (rows == 0 || section.rowsBottom <= top || section.rowsTop >= bottom) continue;
        const int first = std::max(0, (top - section.rowsTop) / m_rowHeight);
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
    return int(std::lround(*from * (1.0 - m_move->currentValue().toDouble())));
}

std::optional<OrganizerReviewList::Place> OrganizerReviewList::place(const QUuid& id) const
{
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
    if (point.x() < col.left() || point.x() > col.right()) return std::nullopt;
    const int y = point.y() + scrollTop();
    for (int s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        if (y < section.rowsTop || y >= section.rowsBottom) continue;
        const int index = (y - section.rowsTop) / m_rowHeight;
        if (index >= 0 && index < section.laidRows()) return Place{s, index};
    }
    return std::nullopt;
}

QRect OrganizerReviewList::rowRect(const Place& place) const
{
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
    content.position = OrganizerRows::position(place.index, int(section.rows.size()));
    const Model::DropTarget target = Model::rowDropTarget(content.action);
    for (const auto& hover : m_model.dropHovers())
        if (hover == target) content.isDropTarget = true;
    content.isFocused = m_model.focusedActionID() == content.action.id;
    const QString note = m_model.rowNote(content.action);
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
    return hasRow(id) && OrganizerFileRow::showsHoverActions(rowContent(id), m_hovered == id);
}

QColor OrganizerReviewList::rowBackground(const QUuid& id) const
{
    const OrganizerFileRow::Content content = rowContent(id);
    return OrganizerFileRow::backgroundColor(content, tint(QStringLiteral("hover:") + idKey(id)),
                                             tint(dropKey(Model::rowDropTarget(content.action))));
}

OrganizerRowActions* OrganizerReviewList::rowActions(const QUuid& id) const
{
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
    const QPointer<QWidget> found = m_headers.value(isStay ? QStringLiteral("h:stay") : QStringLiteral("h:") + folder);
    return found && !found->isHidden() ? found.data() : nullptr;
}

QWidget* OrganizerReviewList::pinnedHeader() const
{
    if (m_pinned < 0 || m_pinned >= m_sections.size()) return nullptr;
    return m_headers.value(m_sections[m_pinned].key()).data();
}

QString OrganizerReviewList::pinnedFolder() const
{
    return m_pinned >= 0 && m_pinned < m_sections.size() && !m_sections[m_pinned].isStay ? m_sections[m_pinned].name : QString();
}

bool OrganizerReviewList::pinnedIsStay() const
{
    return m_pinned >= 0 && m_pinned < m_sections.size() && m_sections[m_pinned].isStay;
}

bool OrganizerReviewList::isAnimating() const
{
    if (m_move || m_scroll) return true;
    for (const auto& running : m_collapses)
        if (running) return true;
    for (const Tint& tint : m_tints)
        if (tint.animation) return true;
    return false;
}

// --- children

QWidget* OrganizerReviewList::ensureHeader(int index)
{
    const Section& section = m_sections[index];
    QPointer<QWidget>& header = m_headers[section.key()];
    if (!header) {
        header = section.isStay ? m_hooks.stayingHeader()
                                : m_hooks.folderHeader(section.name, int(section.rows.size()), sectionBytes(section));
        header->setParent(viewport());
        // A header over a row takes the pointer from it.
        header->installEventFilter(this);
        header->show();
        m_headerKeys.insert(section.key(), headerKey(section));
    }
    return header;
}

qint64 OrganizerReviewList::sectionBytes(const Section& section) const
{
    qint64 bytes = 0;
    for (const int row : section.rows)
        if (const auto& print = m_actions[row].sourceFingerprint) bytes += print->fileSize;
    return bytes;
}

int OrganizerReviewList::sectionIndex(const QString& key) const
{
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

void OrganizerReviewList::placeChildren()
{
    const QRect col = column();
    const int top = scrollTop();
    const int height = viewport()->height();
    if (m_intro) m_intro->setGeometry(col.left(), m_introTop - top + offset(QStringLiteral("intro")), col.width(), m_introHeight);
    if (m_leftAlone) {
        const int h = m_leftAlone->hasHeightForWidth() ? m_leftAlone->heightForWidth(col.width()) : m_leftAlone->sizeHint().height();
        m_leftAlone->setGeometry(col.left(), m_leftAloneTop - top + offset(QStringLiteral("left")), col.width(), h);
    }
    // The pinned section: the last whose header has gone above the top edge
    // while some of its rows still show.
    int pinned = -1;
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
        if (i == pinned) y = std::min(0, section.rowsBottom - top - section.headerHeight);
        if (y + section.headerHeight <= 0 || y >= height) continue;
        QWidget* header = ensureHeader(i);
        header->setGeometry(col.left(), y, col.width(), section.headerHeight);
        wanted.insert(section.key());
    }
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        if (*it) {
            it.value()->hide();
            it.value()->deleteLater();
        }
        it = m_headers.erase(it);
    }
    // The pinned header lies above the rows and the header it covers.
    if (pinned >= 0)
        if (QWidget* header = m_headers.value(m_sections[pinned].key())) header->raise();
    updateRowActions();
}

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
        if (m_pinned >= 0)
            if (QWidget* header = m_headers.value(m_sections[m_pinned].key())) coveredTo = header->geometry().bottom() + 1;
        if (row.bottom() < coveredTo || row.top() >= viewport()->height() ||
            row.top() + scrollTop() >= section.rowsBottom) {
            actions->hide();
            return;
        }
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
    placeActions(m_hoverActions, m_hovered && m_hovered != m_model.focusedActionID() ? m_hovered : std::nullopt);
    // The pinned header stays above the actions too.
    if (m_pinned >= 0)
        if (QWidget* header = m_headers.value(m_sections[m_pinned].key())) header->raise();
}

// --- flags and tints

double OrganizerReviewList::tint(const QString& key) const
{
    const auto found = m_tints.constFind(key);
    if (found == m_tints.constEnd()) return 0;
    if (found->animation) return found->animation->currentValue().toDouble();
    return found->target;
}

void OrganizerReviewList::setTint(const QString& key, double target, const MotionSpec& motion)
{
    Tint& entry = m_tints[key];
    if (entry.target == target && (entry.animation || tint(key) == target)) return;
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
    QStringList shown;
    for (auto it = m_tints.cbegin(); it != m_tints.cend(); ++it)
        if (it.key().startsWith(u"drop:")) shown << it.key();
    for (const QString& key : std::as_const(shown))
        if (!hovered.contains(key)) setTint(key, 0, ease);
    for (const QString& key : std::as_const(hovered)) setTint(key, 1, ease);
    // A newly focused row scrolls into view.
    const std::optional<QUuid> focus = m_model.focusedActionID();
    if (focus != m_lastFocus) {
        m_lastFocus = focus;
        if (focus && hasRow(*focus)) {
            scrollToRow(*focus);
            if (QAccessible::isActive())
                if (QAccessibleInterface* list = QAccessible::queryAccessibleInterface(viewport()))
                    if (QAccessibleInterface* row = static_cast<CanvasAccessible*>(list)->row(*focus)) {
                        QAccessibleEvent focused(row, QAccessible::Focus);
                        QAccessible::updateAccessibility(&focused);
                        QAccessibleEvent selected(row, QAccessible::Selection);
                        QAccessible::updateAccessibility(&selected);
                    }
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
    const int rowTop = section.rowsTop + at->index * m_rowHeight;
    const int top = scrollTop();
    // Below a pinned header of its own section, the row must clear it.
    const int covered = section.headerHeight;
    int target = top;
    if (rowTop - covered < top) target = rowTop - covered;
    else if (rowTop + m_rowHeight > top + viewport()->height()) target = rowTop + m_rowHeight - viewport()->height();
    target = std::clamp(target, 0, verticalScrollBar()->maximum());
    if (m_scroll) m_scroll->stop();
    if (target == top) return;
    const MotionSpec motion = StudioAnimation::easeOutFor(0.12, 0.05, reduceMotion());
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(top);
    animation->setEndValue(target);
    animation->setDuration(motion.milliseconds());
    animation->setEasingCurve(motion.curve);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
    m_scroll = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void OrganizerReviewList::setHovered(const std::optional<QUuid>& id)
{
    if (id == m_hovered) return;
    const MotionSpec ease = StudioAnimation::easeOutFor(0.12, 0.05, reduceMotion());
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
            painter.setOpacity(m_arriving.contains(key) ? arrive : 1.0);
            OrganizerFileRow::paint(painter, row, content, look, geometry, viewport());
            ++painted;
        }
        painter.restore();
    }
    m_paintedRows = painted;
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
    placeChildren();
    viewport()->update();
}

void OrganizerReviewList::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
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
        if (!viewport()->rect().contains(inside)) setHovered(std::nullopt);
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void OrganizerReviewList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const auto at = placeAt(event->position().toPoint());
    m_pressed.reset();
    if (!at) return;
    m_pressed = actionAt(*at).id;
    m_pressPos = event->position().toPoint();
    m_pressedCheckbox = checkboxRect(*m_pressed).adjusted(-4, -4, 4, 4).contains(m_pressPos);
    viewport()->update();
}

void OrganizerReviewList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_pressed && (event->buttons() & Qt::LeftButton) &&
        (point - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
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
    if (at != id) return;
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
    auto* data = new QMimeData;
    data->setText(action.id.toString(QUuid::WithoutBraces).toUpper());
    drag->setMimeData(data);
    const QRect row = rowRect(place);
    const qreal ratio = viewport()->devicePixelRatioF();
    QPixmap picture(row.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        const QRect local(QPoint(0, 0), row.size());
        OrganizerFileRow::Look look;
        look.hover = 1;
        OrganizerFileRow::Content content = this->content(place);
        OrganizerFileRow::paint(painter, local, content, look, OrganizerFileRow::layout(local, content, actionsSize(), viewport()),
                                viewport());
    }
    drag->setPixmap(picture.width() > 320 * ratio ? picture.scaledToWidth(int(320 * ratio)) : picture);
    drag->exec(Qt::MoveAction);
}

// --- drops of rows onto rows

void OrganizerReviewList::setDragSpot(const std::optional<QUuid>& id)
{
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
    const QStringList items = event->mimeData()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (m_model.dropFiles(items, Model::rowDropTarget(rowContent(*id).action))) event->acceptProposedAction();
    else event->ignore();
}
