// File drags out of result cells.
#include "components/FileDragSource.h"

#include "components/Thumbnails.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace FileDragSource {
namespace {

// Side of one layer in pixels. The hot spot and the picture's extent derive from it, so the layers
// stay aligned when it changes.
constexpr int side = 44;
constexpr int step = 4;
// From this layer on the offset stops growing, which bounds the picture whatever the number of
// files.
constexpr int deepestStep = 3;

// Marks the drags this application starts, so its own drop targets know them.
const QString ownDragType = QStringLiteral("application/x-tallowmere-file-drag");

// With the constants above, layer 2 lies at 8 pixels, and layers 3 and 10 both at 12.
int offsetOf(qsizetype i) {
    return step * int(std::min<qsizetype>(i, deepestStep));
}

// Refuses this application's own file drags everywhere inside it while one runs.
class OwnDropRefusal : public QObject {
public:
    // Installed on the application, so it sees an event before the widget it is meant for.
    // Returning true ends delivery there, and the widget's own drop handler never runs.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop) {
            // The enter and move event classes derive from QDropEvent, so one cast serves all
            // three types.
            auto* drop = static_cast<QDropEvent*>(event);
            if (isOwnDrag(drop)) {
                drop->setDropAction(Qt::IgnoreAction);
                drop->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// A press on an unmarked file drags that file alone, even while others are marked. Otherwise the
// order of the selection is kept.
QStringList draggedFiles(const QString& pressed, const QStringList& selected) {
    if (selected.size() >= 2 && selected.contains(pressed)) return selected;
    return {pressed};
}

std::unique_ptr<QMimeData> mimeData(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    data->setText(paths.join(u'\n'));
    // The payload is empty because isOwnDrag only tests whether the format is present.
    data->setData(ownDragType, QByteArray());
    return data;
}

QList<QRect> fanFrames(const QPoint& anchor, qsizetype count) {
    QList<QRect> frames;
    for (qsizetype i = 0; i < count; ++i)
        frames << QRect(anchor.x() - side / 2 + offsetOf(i), anchor.y() - side / 2 + offsetOf(i), side, side);
    return frames;
}

QImage fanPicture(const QStringList& paths, const std::function<QImage(const QString&)>& imageFor) {
    // Layers from the fourth on lie exactly under the fourth, so four are drawn.
    const qsizetype layers = std::min<qsizetype>(paths.size(), deepestStep + 1);
    // Four layers give 44 + 12 = 56 pixels. The max keeps an empty list at offset 0 instead of a
    // negative one.
    const int extent = side + offsetOf(std::max<qsizetype>(layers - 1, 0));
    QImage picture(extent, extent, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Painted from the back to the front, so that layer 0 ends on top.
    for (qsizetype i = layers - 1; i >= 0; --i) {
        const QRect frame(offsetOf(i), offsetOf(i), side, side);
        const QImage image = imageFor ? imageFor(paths[i]) : QImage();
        QPainterPath clip;
        clip.addRoundedRect(frame, 6, 6);
        painter.save();
        painter.setClipPath(clip);
        // Grey backing, seen around a picture that does not fill the square, or alone when there
        // is none.
        painter.fillRect(frame, QColor(128, 128, 128, 160));
        if (!image.isNull()) {
            // A 96 x 48 picture becomes 44 x 22. In layer 0 the integer centre is 21, so the + 1
            // puts it at x = 21 - 22 + 1 = 0 and y = 21 - 11 + 1 = 11.
            const QSize fitted = image.size().scaled(frame.size(), Qt::KeepAspectRatio);
            const QRect target(frame.center().x() - fitted.width() / 2 + 1, frame.center().y() - fitted.height() / 2 + 1,
                               fitted.width(), fitted.height());
            painter.drawImage(target, image);
        }
        painter.restore();
    }
    return picture;
}

QImage dragImage(const QString& path) {
    // Only what is already in memory: a drag never waits for a picture.
    const QImage cached = Thumbnails::shared().cached(path, 96, 1);
    if (!cached.isNull()) return cached;
    static QFileIconProvider icons;
    return icons.icon(QFileInfo(path)).pixmap(side, side).toImage();
}

Qt::DropAction start(QWidget* source, const QStringList& paths) {
    if (!source || paths.isEmpty()) return Qt::IgnoreAction;
    // On the heap without a delete here: Qt disposes of the drag object itself. It also takes over
    // the MIME data, hence the release() below.
    auto* drag = new QDrag(source);
    drag->setMimeData(mimeData(paths).release());
    drag->setPixmap(QPixmap::fromImage(fanPicture(paths, dragImage)));
    // The centre of layer 0, which matches fanFrames centring its first frame on the anchor.
    drag->setHotSpot(QPoint(side / 2, side / 2));
    // May live on the stack because exec returns only when the drag has ended, and the filter is
    // removed before this goes out of scope.
    OwnDropRefusal refusal;
    qApp->installEventFilter(&refusal);
    // Other programs are offered a copy; the files themselves never move here.
    const Qt::DropAction taken = drag->exec(Qt::CopyAction, Qt::CopyAction);
    qApp->removeEventFilter(&refusal);
    return taken;
}

bool isOwnDrag(const QDropEvent* event) {
    // source() is null for a drag from another process, so a second running instance does not
    // count as this application.
    return event && event->source() && event->mimeData() && event->mimeData()->hasFormat(ownDragType);
}

} // namespace FileDragSource
