// The small views only the smart organizer screen uses: the file row of the
// review (checkbox, thumbnail, name and note, hover actions, size; rounded
// by its place in its group), the rounded group box of the plain lists, the
// inset divider between its rows, and the whole-row hover button of the
// chooser and the done stage. They keep nothing but their hover state;
// every action leaves through the callbacks the screen hands them. GUI thread.
#pragma once

#include "organize/OrganizerAction.h"

#include <QAbstractButton>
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

class OrganizerFileRow : public QWidget {
    Q_OBJECT
public:
    struct Content {
        OrganizerAction action;
        OrganizerRowPosition position = OrganizerRowPosition::only;
        bool isDropTarget = false;
        bool isFocused = false;
        std::optional<QString> note;
        std::function<void()> onToggle, onFocus, onOpen, onQuickLook;
        std::function<void(QMenu&)> moveMenu;
        std::function<void(QMenu&)> contextMenu;
        // Drops of row ids onto this row (returns whether taken) and the hover.
        std::function<bool(const QStringList&)> onDrop;
        std::function<void(bool)> onDropHover;
    };
    explicit OrganizerFileRow(Content content, QWidget* parent = nullptr);
    // New focus / drop flags without rebuilding.
    void setFlags(bool isFocused, bool isDropTarget);
    const Content& content() const { return m_content; }
    bool isHovered() const { return m_hovered; }
    bool showsHoverActions() const;
    QCheckBox* checkbox() const { return m_check; }
    QWidget* hoverActions() const { return m_hoverActions; }
    QString sizeLabelText() const;
    // The fill of the background for the current flags (tests).
    QColor backgroundColor() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragLeaveEvent(QDragLeaveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    void updateLook();

    Content m_content;
    bool m_hovered = false;
    QCheckBox* m_check;
    QWidget* m_thumb;
    QWidget* m_name;
    QWidget* m_hoverActions;
    QWidget* m_size;
    QPoint m_pressPos;
    bool m_pressed = false;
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
