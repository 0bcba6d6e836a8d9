// The application's small square picture of a file: the rendered thumbnail
// when the thumbnail service has one, the desktop's file icon otherwise.
// Drawing looks only at memory; the proper picture loads in the background
// and a view whose file changed never shows the previous file's picture.
// `paint` draws one square for painted cells; the widget is for screens
// that place one on their own. GUI thread.
#pragma once

#include "components/ThumbnailSlots.h"

#include <QWidget>

class ThumbnailView : public QWidget {
    Q_OBJECT
public:
    ThumbnailView(QString url, double side, bool iconOnly, std::optional<double> modified, QWidget* parent = nullptr);
    void setFile(QString url, std::optional<double> modified);
    QSize sizeHint() const override;

    // The square at `rect` (its width is the side): the picture scaled to
    // fill and cut to the square, else the icon inset 2 pt; corners of 8 pt
    // above a side of 60 pt, 6 pt otherwise.
    static void paint(QPainter& painter, const QRectF& rect, const QString& url, bool isFolder, const QImage& picture);
    static double cornerRadius(double side) { return side > 60 ? 8 : 6; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_url;
    double m_side;
    bool m_iconOnly;
    std::optional<double> m_modified;
    ThumbnailSlots m_slots;
};
