// One entry of the collections drawer's detail pane, as painted by the
// item list: a 36 pt thumbnail (an orange warning tile when the file is
// missing), the name over a line of position badge, kind and size, and the
// trailing controls: "Relink…" for a missing file, and while hovered the
// reveal, open and remove buttons. The geometry is a pure function, so the
// list's clicks find the control under the pointer in the row itself (a
// press on a control never starts a drag or a selection). GUI thread.
#pragma once

#include "collections/CollectionRecords.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

class CollectionItemRowView {
public:
    enum class Control { none, relink, reveal, open, remove };

    struct State {
        QString shownName;                 // masked while the shield masks titles
        QString kindLabel;                 // "Video", or the stored text
        std::optional<QString> timeLabel;  // "1:15", "p. 3"
        std::optional<QString> sizeText;   // none below 1 byte
        bool missing = false;
        bool hovered = false;
        double hoverAmount = -1;  // 0 to 1 while the hover fill eases; below 0: follows `hovered`
        Control pressed = Control::none;
    };

    struct Geometry {
        QRectF thumbnail;
        QRectF text;
        QRectF relink;  // empty unless missing
        QRectF reveal, open, remove;  // empty unless hovered
    };

    static constexpr double height = 36 + 2 * 7;
    static Geometry geometry(const QRectF& bounds, bool missing, bool hovered);
    static Control controlAt(const QRectF& bounds, bool missing, bool hovered, const QPointF& point);
    // `thumbnail` null: the file icon (drawn by the thumbnail painter).
    static void paint(QPainter& painter, const QRectF& bounds, const State& state, const QString& path,
                      const QImage& thumbnail);
    // The tooltip of a control.
    static QString tooltip(Control control);
};
