// Dragging files out of any result cell: the files a drag carries (the marked
// files when the pressed one is among at least two of them, else the pressed
// file), the MIME data (file URIs, and their paths as text), one composed
// picture fanning out up to four layers 4 pixels apart, and the drag itself.
// A drag offers copying to other programs; a drop target inside this
// application is offered nothing (its enter events are refused while the
// drag runs). Starting a drag never reads or renders anything: pictures come
// from the thumbnail memory cache, else the file's icon.
//
// GUI thread.
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>

class QDropEvent;
class QMimeData;
class QWidget;

namespace FileDragSource {

QStringList draggedFiles(const QString& pressed, const QStringList& selected);
std::unique_ptr<QMimeData> mimeData(const QStringList& paths);
// Layer i of a fan around `anchor`: 44 x 44, moved 4 * min(i, 3) right and down.
QList<QRect> fanFrames(const QPoint& anchor, qsizetype count);
// The fan as one picture (layer 0 on top); `imageFor` gives each file's
// picture (null image: none).
QImage fanPicture(const QStringList& paths, const std::function<QImage(const QString&)>& imageFor);
// The picture of one file for a drag: the cached thumbnail or the file's icon.
QImage dragImage(const QString& path);

// Runs the drag from `source` with the pointer at `hotSpot` in the fan; the
// action the target took (Qt::IgnoreAction when none).
Qt::DropAction start(QWidget* source, const QStringList& paths);
// Whether a drop event comes from a file drag of this application.
bool isOwnDrag(const QDropEvent* event);

} // namespace FileDragSource
