// One tag of the inspected file in the inspector's tags section: its colour
// dot (a hollow ring when the tag has no colour), its name as stored and a
// small cross, on a capsule. Pressing it asks the section to remove the tag.
// GUI thread.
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

private:
    FileTag m_tag;
};
