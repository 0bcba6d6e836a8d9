// One tag of the inspected file in the inspector's tags section: its colour
// dot (a hollow ring when the tag has no colour), its name as stored and a
// small cross, on a capsule. Only the cross removes the tag (a click on it,
// or Delete or Backspace on the focused chip): a click on the name, or
// Space on the chip, stands for the tag itself, as a tag's name does
// anywhere else. GUI thread.
#pragma once

#include "components/TactileButton.h"
#include "tags/FileTag.h"

class InspectorTagChip : public TactileButton {
    Q_OBJECT
public:
    explicit InspectorTagChip(const FileTag& tag, QWidget* parent = nullptr);
    const FileTag& tag() const { return m_tag; }
    // Colours 1 to 7 fill the dot; 0 and anything else leave a ring.
    static bool hasFilledDot(int colorIndex) { return colorIndex >= 1 && colorIndex <= 7; }
    // The chip's size for a tag name: margins 8/4, dot 7, gaps 5, the cross.
    static QSize sizeFor(const QString& name);
    // Where the cross is drawn, in the chip's coordinates.
    QRectF crossRect() const;

Q_SIGNALS:
    // The cross was clicked, or Delete pressed on the chip.
    void removeRequested(const FileTag& tag);
    // The name was clicked (or Space pressed): the tag is asked for.
    void tagActivated(const FileTag& tag);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    FileTag m_tag;
    bool m_releasedOnCross = false;
};
