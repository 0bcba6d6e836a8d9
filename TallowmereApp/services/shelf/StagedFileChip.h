// One chip of the staging shelf on screen: the thumbnail (blurred under the
// shield) or the kind symbol, the title cut in the middle, and while the
// pointer is over it the copy and remove buttons. A click runs the chip's
// click action, a double click opens the file (its first click still counts
// as a click), a drag of more than 3 pixels drags the file out, and a right
// click shows the chip's context menu. Draws its StagedFileChipModel; GUI
// thread.
#pragma once

#include "components/FileDragGesture.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QMenu;
class StagedFileChipModel;
class TactileButton;

class StagedFileChip : public QWidget {
    Q_OBJECT
public:
    explicit StagedFileChip(StagedFileChipModel* model, QWidget* parent = nullptr);

    // Null once the chip's row has left the shelf.
    StagedFileChipModel* model() const;
    // The hover buttons; null until the chip is first hovered.
    TactileButton* copyButton() const { return m_copy; }
    TactileButton* removeButton() const { return m_remove; }
    // The context menu for the chip's current state (the caller owns it).
    QMenu* makeMenu(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The widest the title may be (titleWidest unless a narrow shelf asks
    // for less); the title is cut in the middle to it.
    void setTitleRoom(int width);

    static constexpr int thumbnailWidth = 34;
    static constexpr int thumbnailHeight = 26;
    static constexpr int titleWidest = 130;
    static constexpr int spacing = 6;
    static constexpr int buttonSpacing = 3;
    static constexpr int leadingPadding = 5;
    static constexpr int hoveredTrailingPadding = 5;
    static constexpr int trailingPadding = 8;
    static constexpr int verticalPadding = 4;
    static constexpr double cornerRadius = 6;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    void refresh();
    void makeButtons();
    int titleWidth() const;
    int m_titleRoom = titleWidest;
    QImage shownThumbnail() const;

    QPointer<StagedFileChipModel> m_model;
    TactileButton* m_copy;
    TactileButton* m_remove;
    FileDragGesture m_gesture;
    // The blurred thumbnail, made once per picture and radius.
    mutable QImage m_blurred;
    mutable qint64 m_blurredKey = 0;
    mutable double m_blurredRadius = 0;
};
