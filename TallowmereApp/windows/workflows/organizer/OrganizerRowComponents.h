// The small views only the smart organizer screen uses: the look of the
// review's file row (checkbox, thumbnail, name and note, hover actions,
// size; rounded by its place in its group) and its hover actions, the
// rounded group box of the plain lists, the inset divider between its rows,
// and the whole-row hover button of the chooser and the done stage. They
// keep nothing but their hover state; every action leaves through the
// callbacks the screen hands them. GUI thread.
#pragma once

#include "organize/OrganizerAction.h"

#include <QAbstractButton>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QHBoxLayout;
class QMenu;
class QVBoxLayout;

enum class OrganizerRowPosition { only, first, middle, last };

namespace OrganizerRows {
// The position of row `index` of `count`.
OrganizerRowPosition position(int index, int count);
// Corner radii (top, bottom) and whether a separator is drawn on top.
bool roundsTop(OrganizerRowPosition position);
bool roundsBottom(OrganizerRowPosition position);
bool drawsSeparator(OrganizerRowPosition position);
// The byte count in the file style, "" without a fingerprint.
QString sizeText(const OrganizerAction& action);
} // namespace OrganizerRows

// One file row of the review. The review list paints its rows from the plan
// (there is no widget per row), so this is the row's look: its content, its
// fixed height, where its parts lie and how it is drawn. 12 of margin left
// and right; the checkbox, the thumbnail (28, at 0.6 opacity when unticked),
// the name cut in the middle with the note under it, the hover actions (the
// room stays while they are hidden, so the size column holds still) and the
// 64-wide size column. The background is rounded by the row's place in its
// group and tinted for the drop, focus and hover; a separator inset 40 tops
// every row but the first.
namespace OrganizerFileRow {
struct Content {
    OrganizerAction action;
    OrganizerRowPosition position = OrganizerRowPosition::only;
    bool isDropTarget = false;
    bool isFocused = false;
    std::optional<QString> note;
};
// The moving parts of the drawing: the hover and drop tints run from 0 to 1.
struct Look {
    double hover = 0;
    double drop = 0;
    bool checkboxHovered = false;
    bool checkboxPressed = false;
    QImage thumbnail;
};
struct Geometry {
    QRect checkbox, thumbnail, name, note, actions, size;
};
int height();
Geometry layout(const QRect& row, const Content& content, QSize actionsSize, const QWidget* styleSource);
// The fill for the flags: drop over focus over hover over the plain row,
// blended by the running tints.
QColor backgroundColor(const Content& content, double hover, double drop);
bool showsHoverActions(const Content& content, bool hovered);
void paint(QPainter& painter, const QRect& row, const Content& content, const Look& look, const Geometry& geometry,
           const QWidget* styleSource);
// The checkbox's accessible name and tooltip.
QString checkboxName(bool isSelected);
QString checkboxToolTip(bool isSelected);
} // namespace OrganizerFileRow

// The hover actions of the row under the pointer or with the focus: the eye
// ("Quick Look (Space)") and the "Move To" menu. The review list lays one
// over each such row.
class OrganizerRowActions : public QWidget {
    Q_OBJECT
public:
    explicit OrganizerRowActions(QWidget* parent = nullptr);
    void setHandlers(std::function<void()> quickLook, std::function<void(QMenu&)> moveMenu);
    QAbstractButton* quickLookButton() const { return m_quickLook; }
    QAbstractButton* moveButton() const { return m_move; }
    // Fills the Move To menu as opening it would (tests).
    QMenu* moveMenu();

private:
    std::function<void()> m_onQuickLook;
    std::function<void(QMenu&)> m_fillMove;
    QAbstractButton* m_quickLook;
    QAbstractButton* m_move;
    QMenu* m_menu;
};

// A vertical stack of rows on a rounded box (radius 10) filled with the
// primary colour at 0.03 and bordered at 0.08.
class OrganizerGroupBox : public QWidget {
    Q_OBJECT
public:
    explicit OrganizerGroupBox(QWidget* parent = nullptr);
    void addRow(QWidget* row);
    QVBoxLayout* rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVBoxLayout* m_rows;
};

// A hairline indented 48 (or `indent`) from the leading edge.
class OrganizerRowDivider : public QWidget {
    Q_OBJECT
public:
    explicit OrganizerRowDivider(int indent = 48, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_indent;
};

// A whole-row button at least 52 high with 12 of margin left and right, its
// content 8 apart, tinted with the primary colour at 0.04 while hovered.
class OrganizerHoverRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit OrganizerHoverRow(std::function<void()> action, QWidget* parent = nullptr);
    QHBoxLayout* content() const { return m_content; }
    bool isHovered() const { return m_hovered; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QHBoxLayout* m_content;
    bool m_hovered = false;
};

// A symbol drawn at a size in a colour, in a fixed frame.
QWidget* organizerSymbol(const QString& name, double pixels, const struct TokenColor& color, int frameWidth = 0);
