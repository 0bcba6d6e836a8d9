// The picture-like surfaces of the inline download preview (picture,
// compact PDF page, compact office document, any other file, a movie's
// poster): the loaded picture scaled to fit inside a padding, over an
// optional checkerboard; without a picture either the file's icon at a
// fixed side or a small spinner. Its whole rectangle takes clicks, and a
// double click runs the host's Quick Look action. GUI thread.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class ActivitySpinner;
class QVariantAnimation;

class InlinePictureSurface : public QWidget {
    Q_OBJECT
public:
    explicit InlinePictureSurface(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    // Points left free around the picture on every edge.
    void setPadding(double padding);
    // Without a picture: the file icon of `path` `side` points square, or
    // (side 0) the spinner.
    void setFallbackIcon(const QString& path, double side);
    // Fades the checkerboard in or out (0.15 s ease-in-out, a 0.05 s ease-out
    // under reduce motion) when `animated`, else switches it at once.
    void setCheckerboard(bool on, bool animated = false);
    bool showsCheckerboard() const { return m_checkerboard; }
    void setOnDoubleClick(std::function<void()> action) { m_onDoubleClick = std::move(action); }
    // Whether the spinner shows (no picture, no icon).
    bool showsSpinner() const;
    // Where the picture is drawn, in widget coordinates (empty without one).
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void placeSpinner();

    QImage m_image;
    double m_padding = 0;
    QString m_iconPath;
    double m_iconSide = 0;
    bool m_checkerboard = false;
    double m_checkerboardOpacity = 0;
    QVariantAnimation* m_fade = nullptr;
    std::function<void()> m_onDoubleClick;
    ActivitySpinner* m_spinner;
};
