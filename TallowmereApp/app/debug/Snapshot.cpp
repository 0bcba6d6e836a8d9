// Snapshot: QWidget::grab and QScreen::grabWindow(0).
#include "debug/Snapshot.h"

#include <QDir>
#include <QLayout>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace Snapshot {

QString toText(Failure failure) {
    switch (failure) {
    case Failure::noWindow: return QStringLiteral("noWindow");
    case Failure::noBitmap: return QStringLiteral("noBitmap");
    case Failure::notWritten: return QStringLiteral("notWritten");
    }
    return {};
}

QString write(QWidget* window, const QString& path, int cornerRadius) {
    if (!window) return toText(Failure::noWindow);
    window->ensurePolished();
    if (QLayout* layout = window->layout()) layout->activate();
    QPixmap picture = window->grab();
    if (picture.isNull()) return toText(Failure::noBitmap);
    QImage image(picture.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(picture.devicePixelRatio());
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(QPointF(0, 0), QSizeF(picture.size()) / picture.devicePixelRatio());
        QPainterPath shape;
        shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
        painter.fillPath(shape, window->palette().color(QPalette::Window));
        painter.setClipPath(shape);
        painter.drawPixmap(0, 0, picture);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) return toText(Failure::notWritten);
    return {};
}

QString writeScreen(const QString& path) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return toText(Failure::noWindow);
    const QPixmap picture = screen->grabWindow(0);
    if (picture.isNull()) return toText(Failure::noBitmap);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!picture.save(path, "PNG")) return toText(Failure::notWritten);
    return {};
}

} // namespace Snapshot
