// What assistive technology sees of the panel's result list and card grid:
// a list whose children are the entries (PanelEntryAccessible), each with
// the actions a pointer has ("Open" and "Select" on a list row, select and
// "Open" on a card). The views paint their entries, so without this the
// entries would carry Qt's generic item actions only. `installFactory` hands
// it to Qt for ResultList and HUDResultGridView; the just-landed list keeps
// Qt's generic list (its rows carry no actions). GUI thread.
#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QMetaObject>

class PanelEntryModel;
class QAbstractItemView;

class PanelResultAccessible : public QAccessibleWidget {
public:
    // Safe to call more than once.
    static void installFactory();

    PanelResultAccessible(QAbstractItemView* view, PanelEntryModel* model, bool cards);
    ~PanelResultAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    // Drops the entries' interfaces (the entries were rebuilt).
    void forgetEntries();

    QAbstractItemView* m_view;
    PanelEntryModel* m_model;
    bool m_cards;
    mutable QHash<int, QAccessible::Id> m_entries;
    QList<QMetaObject::Connection> m_watches;
};
