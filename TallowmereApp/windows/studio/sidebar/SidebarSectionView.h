// What every section of the browsing window's sidebar is for the sidebar's
// frame: the rows under the section's header, plus the controls the section
// puts at the trailing end of its header and the items it adds to the
// header's context menu. The frame owns the header, the fold, the order and
// hiding; a section only lays out and drives its own rows. GUI thread.
#pragma once

#include <QWidget>

class QMenu;

class SidebarSectionView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Controls at the trailing end of the section's header (the collections
    // section's "+", for instance), made once and owned by the caller's
    // header from then on; none by default.
    virtual QWidget* makeHeaderTrailing(QWidget* parent)
    {
        Q_UNUSED(parent);
        return nullptr;
    }
    // Items of the section's own placed at the top of its header's context
    // menu, before the frame's move/hide items; none by default.
    virtual void addHeaderMenuItems(QMenu& menu) { Q_UNUSED(menu); }
    // True while the section must be shown even when the frame's rule would
    // leave it out: the collections section while a new collection is being
    // named in an empty store. The section emits contentChanged when this
    // turns.
    virtual bool isShownWhileEmpty() const { return false; }

Q_SIGNALS:
    // The section's rows changed in a way that changes its height.
    void contentChanged();
};
