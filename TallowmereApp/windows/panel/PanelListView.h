// The common ground of the panel's two lists: a list view over a panel entry
// model with a painted delegate, no keyboard focus and no selection of its
// own. It follows the view state's selection (scrolling the least amount
// that shows the entry, without animation, never for the first value),
// tracks the hovered entry, loads thumbnails lazily for the entries it
// paints, and turns mouse gestures into the state's gesture signals:
// click, double click, a press moved beyond 3 pt (drag), secondary click,
// and a click on the fold row. The result list fades in when it replaces
// the card grid. GUI thread.
#pragma once

#include "panel/CellFades.h"
#include "panel/PanelEntryModel.h"
#include "panel/PanelGestures.h"
#include "components/ThumbnailSlots.h"

#include <QListView>
#include <memory>

class PanelListView : public QListView {
    Q_OBJECT
public:
    PanelListView(PanelViewState& state, PanelEntryModel::Source source, QWidget* parent = nullptr);
    ~PanelListView() override;

    PanelViewState& state() const { return m_state; }
    PanelEntryModel& entries() const { return *m_model; }
    const QString& hoveredID() const { return m_hoveredID; }
    ThumbnailSlots& thumbnails() { return *m_thumbnails; }
    CellFades& fades() { return *m_fades; }
    // The entry keyed by `id`, or an invalid index.
    QModelIndex indexForID(const QString& id) const;
    // Hover as the pointer would set it (tests and pictures).
    void setHoveredID(const QString& id);

protected:
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void followSelection();

    PanelViewState& m_state;
    PanelEntryModel::Source m_source;
    PanelEntryModel* m_model;
    std::unique_ptr<ThumbnailSlots> m_thumbnails;
    QString m_hoveredID;
    std::unique_ptr<PanelGestures> m_gestures;
    CellFades* m_fades;
    bool m_shownOnce = false;
};
