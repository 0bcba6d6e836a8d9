// What assistive technology sees of one entry of the panel's result list or
// card grid: its label and tooltip from the entry model, its place on
// screen, whether it is the selected entry, and the entry's actions. A file
// row of the list offers "Open" (select, then open, as a double click) and
// "Select" (as a plain click); a card offers selecting as its default
// (press) action and "Open"; the weaker fold's press opens or closes the
// fold. The actions go out through the view state's gesture signals, as
// the pointer's do. Made and cached by PanelResultAccessible. GUI thread.
#pragma once

#include "panel/PanelEntryModel.h"

#include <QAbstractItemView>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class PanelEntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    static const QString& openAction();
    static const QString& selectAction();

    // `cards`: the entry is a card of the grid, else a row of the list.
    PanelEntryAccessible(QAbstractItemView* view, PanelEntryModel* model, int entry, bool cards);

    int entry() const { return m_entry; }

    // QAccessibleInterface
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    QString localizedActionName(const QString& name) const override;
    QString localizedActionDescription(const QString& name) const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    const PanelEntry* current() const;

    QPointer<QAbstractItemView> m_view;
    QPointer<PanelEntryModel> m_model;
    int m_entry;
    bool m_cards;
};
