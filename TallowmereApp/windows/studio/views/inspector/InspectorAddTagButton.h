// The label of the inspector's add-tag menu: a plus and "Add Tag…" (or "Add
// Tags…" while the file has none) in the secondary colour on a capsule. A
// press asks the tags section for its menu, which pops up below. GUI thread.
#pragma once

#include "components/TactileButton.h"

class InspectorAddTagButton : public TactileButton {
    Q_OBJECT
public:
    explicit InspectorAddTagButton(QWidget* parent = nullptr);
    // "Add Tags…" when the file has no tags, else "Add Tag…".
    static QString title(bool fileHasTags);
    void setFileHasTags(bool fileHasTags);
    QString title() const { return title(m_hasTags); }

private:
    bool m_hasTags = false;
};
