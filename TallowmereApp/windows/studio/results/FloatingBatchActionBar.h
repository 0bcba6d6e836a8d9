// The floating capsule the browsing window shows over a selection of two or
// more results: how many are selected, then the actions that take them all
// at once — Stage, Compare (only for exactly two comparable files), the
// Collection menu, the More menu (reveal, copy paths, pin or unpin, and for
// audio and video the moment studio and the timeline export) — and the
// deselect button. The window decides when and where it is shown; the bar
// only reads the window model and the stores and calls them. It keeps no
// state of its own: refresh() rebuilds it from the model, and both menus
// are filled afresh each time they open. GUI thread.
#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;
class SearchModel;

class FloatingBatchActionBar : public QWidget {
    Q_OBJECT
public:
    // Works with the shared collections and pins stores and toasts, as the
    // window model's own batch actions do.
    explicit FloatingBatchActionBar(SearchModel& search, QWidget* parent = nullptr);
    // Follows the selection: its size and whether Compare applies.
    void refresh();
    // "2 selected".
    QString countText() const;

    // The parts, for tests and screenshots.
    QToolButton* stageButton() const { return m_stage; }
    QToolButton* compareButton() const { return m_compare; }
    QToolButton* collectionButton() const { return m_collection; }
    QToolButton* moreButton() const { return m_more; }
    QToolButton* deselectButton() const { return m_deselect; }
    QMenu* collectionMenu() const { return m_collectionMenu; }
    QMenu* moreMenu() const { return m_moreMenu; }
    // Fill the menus as opening them does.
    void fillCollectionMenu();
    void fillMoreMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void restyle();

    SearchModel& m_search;
    QLabel* m_checkmark = nullptr;
    QLabel* m_count = nullptr;
    QToolButton* m_stage = nullptr;
    QToolButton* m_compare = nullptr;
    QToolButton* m_collection = nullptr;
    QToolButton* m_more = nullptr;
    QToolButton* m_deselect = nullptr;
    QMenu* m_collectionMenu = nullptr;
    QMenu* m_moreMenu = nullptr;
    QList<QWidget*> m_dividers;
};
