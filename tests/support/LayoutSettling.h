// Whether a view's children already sit where its layouts put them when a
// resize returns, as the frame painted then shows them: the suites of views
// that pick their arrangement for their width (rows that stack, buttons that
// shrink, margins that narrow) resize them across those widths with it. A
// layout pass left waiting for the event loop would still move them.
#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace LayoutSettling {

using Boxes = QMap<QWidget*, QRect>;

// Every shown child's place in the view.
inline Boxes boxes(QWidget* view)
{
    Boxes result;
    for (QWidget* child : view->findChildren<QWidget*>())
        if (child->isVisibleTo(view) && !child->isWindow()) result.insert(child, QRect(child->mapTo(view, QPoint(0, 0)), child->size()));
    return result;
}

// The layout passes only, as the event loop would run them after the frame:
// a pass that resizes a child may ask for the child's own.
inline void runLayoutPasses()
{
    for (int turn = 0; turn < 8; ++turn) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

inline QString text(const QRect& box) { return QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()); }

// Resizes the shown view to each width in turn; one line per child that the
// passes left waiting by that resize still move or resize.
inline QStringList movedAfterResizes(QWidget* view, const std::vector<int>& widths, int height)
{
    runLayoutPasses();
    QStringList moved;
    for (const int width : widths) {
        view->resize(width, height);
        const Boxes painted = boxes(view);
        runLayoutPasses();
        const Boxes settled = boxes(view);
        for (auto it = painted.cbegin(); it != painted.cend(); ++it) {
            const QRect after = settled.value(it.key());
            if (after == it.value()) continue;
            QWidget* child = it.key();
            const QString id = child->objectName().isEmpty() ? child->accessibleName() : child->objectName();
            moved << QStringLiteral("at %1: %2 %3 %4 -> %5")
                         .arg(width)
                         .arg(id, QString::fromLatin1(child->metaObject()->className()), text(it.value()), text(after));
        }
    }
    return moved;
}

} // namespace LayoutSettling
