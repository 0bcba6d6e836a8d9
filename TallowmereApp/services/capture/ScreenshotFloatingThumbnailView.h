// The floating screenshot card's face: the picture on a rounded tile with a
// dismiss button and, for a kept file, a "Kept" badge; below it the row of
// actions (Open, Copy, Stage, Keep, recognised text while there is some,
// Share). It keeps the card up while the pointer rests on it, opens the file
// on a click on the picture, drags the picture out as the file and PNG data,
// offers the card's context menu and dismisses the card on a swipe of the
// action row. Painted from the shared state and the actions' own state;
// built once by the card controller. GUI thread.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

class QMimeData;
class ScreenshotCardActions;
class ScreenshotFloatingThumbnailController;
class ScreenshotFloatingThumbnailState;

class ScreenshotFloatingThumbnailView : public QWidget {
    Q_OBJECT
public:
    enum class Button { open, copy, stage, keep, recognizedText, share };
    struct ButtonBox {
        Button button;
        QRectF rect;
        QString icon;
        QString title;  // empty for the icon-only buttons
        QString help;
    };
    struct Layout {
        QRectF card;      // before the swipe shift
        QRectF tile;      // 304 x 136
        QRectF picture;   // the picture fitted into the tile
        QRectF dismiss;
        QRectF badge;     // empty unless kept
        QRectF row;
        QList<ButtonBox> buttons;
    };

    ScreenshotFloatingThumbnailView(ScreenshotFloatingThumbnailController& controller,
                                    ScreenshotFloatingThumbnailState& state, ScreenshotCardActions& actions,
                                    QWidget* parent = nullptr);

    Layout layout() const;
    // What a drag of the picture carries: the file URL and the PNG bytes.
    static QMimeData* dragPayload(const QImage& picture, const QString& path);
    bool isPointerOnPicture() const { return m_pointerOnPicture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void picturesChanged();
    std::optional<Button> buttonAt(const QPointF& point) const;
    void run(Button button);

    ScreenshotFloatingThumbnailController& m_controller;
    ScreenshotFloatingThumbnailState& m_state;
    ScreenshotCardActions& m_actions;
    QImage m_blurred;  // made once per picture
    bool m_pointerOnPicture = false;
    enum class Press { none, picture, button, row } m_press = Press::none;
    QPointF m_pressAt;
    std::optional<Button> m_pressedButton;
    bool m_swiping = false;
    bool m_dragging = false;
    QElapsedTimer m_moveClock;
    QPointF m_lastMove;
    double m_velocity = 0;  // points per second, horizontal
};
