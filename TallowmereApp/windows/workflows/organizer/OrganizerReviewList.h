// The review of the smart organizer's plan: a scrolling column at most 760
// wide (24 of margin left and right, 24 below), centred, holding the intro,
// one section per destination folder (its header, then its rows unless the
// group is collapsed), the staying section and the items left alone.
//
// Rows are painted from the plan: there is no widget per planned file, and
// where a row lies follows from its section's top and the fixed row height,
// so a plan of many thousands of files lays out and redraws in a frame. The
// only live widgets are few: the intro, the headers in view (the header of
// the section under the top edge stays pinned there while its rows scroll
// under it, pushed up by the next header), the left-alone section and the
// hover actions of the hovered and the focused row.
//
// Motion follows the shared rules (reduce motion read as each change
// starts): a plan change moves the rows with a short spring and fades in
// the ones that arrive; a group collapses and opens with an ease-in-out;
// hover and drop tints ease out; the focused row scrolls into view with an
// ease-out. Assistive technology sees the rows as list items named by their
// file, selected while focused, each with its "Will move" / "Stays" box.
// GUI thread.
#pragma once

#include "components/StudioAnimation.h"
#include "components/ThumbnailSlots.h"
#include "workflows/organizer/OrganizerRowComponents.h"
#include "workflows/organizer/SmartOrganizerModel.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <functional>
#include <optional>

class QMenu;
class QVariantAnimation;

class OrganizerReviewList : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Hooks {
        std::function<QWidget*()> intro;
        // New counts for the intro made before; false: make it anew.
        std::function<bool(QWidget* intro)> refreshIntro;
        std::function<QWidget*(const QString& name, int count, qint64 bytes)> folderHeader;
        std::function<QWidget*()> stayingHeader;
        std::function<QWidget*()> leftAlone;
        std::function<void(QMenu&, const OrganizerAction&)> moveMenu;
        std::function<void(QMenu&, const OrganizerAction&)> contextMenu;
        std::function<void(const OrganizerAction&)> open;
        // A row was clicked: the page takes the keys.
        std::function<void()> focusPage;
    };
    static constexpr int maxColumnWidth = 760;
    static constexpr int sideMargin = 24;
    static constexpr int bottomMargin = 24;
    static constexpr int leftAloneGap = 28;

    OrganizerReviewList(SmartOrganizerModel& model, Hooks hooks, QWidget* parent = nullptr);
    ~OrganizerReviewList() override;
    SmartOrganizerModel& model() const { return m_model; }

    // The plan, a collapse, the notice or the left-alone state changed:
    // lays the column out again, keeping the scroll position.
    void fill();
    // The focus or the drop hovers changed: redraws, and scrolls the newly
    // focused row into view.
    void updateFlags();

    // --- what is shown (tests, the page and the accessibility interface)
    int rowCount() const;
    bool hasRow(const QUuid& id) const;
    std::optional<OrganizerAction> rowAction(int flatIndex) const;
    OrganizerFileRow::Content rowContent(const QUuid& id) const;
    // In viewport coordinates; null when the row is not laid out.
    QRect rowRect(const QUuid& id) const;
    QRect checkboxRect(const QUuid& id) const;
    std::optional<QUuid> rowAt(const QPoint& viewportPoint) const;
    bool showsHoverActions(const QUuid& id) const;
    QColor rowBackground(const QUuid& id) const;
    std::optional<QUuid> hoveredRow() const { return m_hovered; }
    // The live hover actions over a row (null when it shows none).
    OrganizerRowActions* rowActions(const QUuid& id) const;
    // The top of a section's header in the column's coordinates (the scroll
    // value that brings it to the top edge); -1 without such a section.
    int headerTop(const QString& folder, bool isStay = false) const;
    int headerHeight(bool isStay) const;
    // The live header of a section (null while out of view).
    QWidget* header(const QString& folder, bool isStay = false) const;
    QWidget* pinnedHeader() const;
    QString pinnedFolder() const;
    bool pinnedIsStay() const;
    QWidget* intro() const { return m_intro; }
    QWidget* leftAlone() const { return m_leftAlone; }
    // Rows drawn by the last paint, and widgets made for rows so far (none).
    int paintedRowCount() const { return m_paintedRows; }
    // The tint of the drop highlight for a target, 0…1 (headers draw it).
    double dropTint(const SmartOrganizerModel::DropTarget& target) const;
    // Whether a move, collapse, tint or scroll is running.
    bool isAnimating() const;
    // Springs of plan changes and collapse eases started so far (tests).
    int movesStarted() const { return m_movesStarted; }
    int collapsesStarted() const { return m_collapsesStarted; }
    // Scrolls a row into view (animated by the shared rules).
    void scrollToRow(const QUuid& id);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dragLeaveEvent(QDragLeaveEvent*) override;
    void dropEvent(QDropEvent*) override;
    bool viewportEvent(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent*) override;

private:
    // Keys of the tints and positions: a row's id, a drop target.
    static QString idKey(const QUuid& id);
    static QString dropKey(const SmartOrganizerModel::DropTarget& target);
    static bool reduceMotion();
    // The heights of a folder header and of the staying header (-1: not
    // measured), shared by every list until the fonts or the style change.
    static int headerHeights[2];

    struct Section {
        QString name;
        bool isStay = false;
        QList<int> rows;  // places in the plan's actions, in plan order
        bool collapsed = false;
        double shown = 1;  // the share of the rows shown
        int headerTop = 0;
        int headerHeight = 0;
        int rowsTop = 0;
        int rowsBottom = 0;
        int laidRows() const { return (collapsed && shown <= 0) ? 0 : int(rows.size()); }
        QString key() const { return isStay ? QStringLiteral("h:stay") : QStringLiteral("h:") + name; }
    };
    struct Place {
        int section = -1;
        int index = -1;
    };

    void relayout();
    void placeChildren();
    QRect column() const;
    int scrollTop() const;
    std::optional<Place> place(const QUuid& id) const;
    std::optional<Place> placeAt(const QPoint& viewportPoint) const;
    QRect rowRect(const Place& place) const;
    OrganizerFileRow::Content content(const Place& place) const;
    const OrganizerAction& actionAt(const Place& place) const { return m_actions[m_sections[place.section].rows[place.index]]; }
    QSize actionsSize() const;
    QWidget* ensureHeader(int section);
    int sectionIndex(const QString& key) const;
    qint64 sectionBytes(const Section& section) const;
    QString headerKey(const Section& section) const;
    void setHovered(const std::optional<QUuid>& id);
    void setDragSpot(const std::optional<QUuid>& id);
    void updateRowActions();
    // A tint that eases toward `target` (hover and drop highlights).
    double tint(const QString& key) const;
    void setTint(const QString& key, double target, const MotionSpec& motion);
    // Where things lie on screen (and up to `margin` beyond it), by key
    // ("h:<name>" for a header, the action id for a row).
    QHash<QString, int> visiblePositions(int margin) const;
    int offset(const QString& key) const;
    void collapseChanged(Section& section, double shownNow);
    void startDrag(const Place& place);

    SmartOrganizerModel& m_model;
    Hooks m_hooks;
    QList<OrganizerAction> m_actions;  // the plan's, shared
    QList<Section> m_sections;
    mutable QHash<QUuid, Place> m_index;
    mutable bool m_indexDirty = true;
    int m_rowHeight = 44;
    int m_contentHeight = 0;
    int m_introTop = 0;
    int m_introHeight = 0;
    int m_leftAloneTop = 0;
    QPointer<QWidget> m_intro;
    QString m_introKey;
    QString m_introCounts;
    QHash<QString, QString> m_headerKeys;
    QPointer<QWidget> m_leftAlone;
    QString m_leftAloneKey;
    QHash<QString, QPointer<QWidget>> m_headers;
    int m_pinned = -1;
    QHash<QString, bool> m_wasCollapsed;
    QHash<QString, QPointer<QVariantAnimation>> m_collapses;
    bool m_filled = false;
    // The spring of a plan change: where each key started, and the keys that arrive.
    QPointer<QVariantAnimation> m_move;
    QHash<QString, int> m_moveFrom;
    QSet<QString> m_arriving;
    struct Tint {
        QPointer<QVariantAnimation> animation;
        double target = 0;
    };
    QHash<QString, Tint> m_tints;
    QPointer<QVariantAnimation> m_scroll;
    std::optional<QUuid> m_hovered;
    std::optional<QUuid> m_lastFocus;
    std::optional<QUuid> m_dragSpot;
    bool m_checkboxHovered = false;
    std::optional<QUuid> m_pressed;
    bool m_pressedCheckbox = false;
    QPoint m_pressPos;
    OrganizerRowActions* m_focusActions;
    OrganizerRowActions* m_hoverActions;
    QSize m_actionsSize;
    ThumbnailSlots m_thumbnails;
    int m_paintedRows = 0;
    int m_movesStarted = 0;
    int m_collapsesStarted = 0;
};
