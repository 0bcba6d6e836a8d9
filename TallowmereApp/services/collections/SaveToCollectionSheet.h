// The small sheet that puts one result into collections and takes it out
// again: every collection with a mark saying whether the result is in it (a
// click toggles it at once), and an inline row that creates a collection and
// saves the result into it. It stores a reference only. The search panel and
// the preview's action bar present it for one row; it keeps nothing after it
// closes. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <QDialog>
#include <QUuid>

class CollectionsStore;
class PrivacyShieldStore;
class QAbstractButton;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// What the sheet works with; tests pass their own.
struct SaveToCollectionServices {
    CollectionsStore* store = nullptr;     // null: the shared one
    PrivacyShieldStore* shield = nullptr;  // null: the shared one
};

class SaveToCollectionSheet : public QDialog {
    Q_OBJECT
public:
    using Services = SaveToCollectionServices;

    explicit SaveToCollectionSheet(ResultRow row, Services services = {}, QWidget* parent = nullptr);

    const ResultRow& row() const { return m_row; }
    bool isCreating() const { return m_isCreating; }
    // One button per collection in list order (pinned first); each carries
    // the collection's id as its object name and the properties "saved" and
    // "countText".
    QList<QAbstractButton*> collectionButtons() const;
    QAbstractButton* newCollectionButton() const { return m_newCollection; }
    QAbstractButton* doneButton() const { return m_done; }
    QAbstractButton* addButton() const { return m_add; }
    QAbstractButton* cancelCreatingButton() const { return m_cancelCreating; }
    QLineEdit* nameField() const { return m_nameField; }
    QString subtitle() const;

    // "1 item" or "<n> items".
    static QString countText(qint64 count);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildList();
    void toggle(const QUuid& collectionID);
    void createAndSave();
    void setCreating(bool creating);
    void fitHeight();
    CollectionsStore& store() const;
    PrivacyShieldStore& shield() const;

    ResultRow m_row;
    Services m_services;
    bool m_isCreating = false;
    QVBoxLayout* m_list = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_creatingRow = nullptr;
    QLineEdit* m_nameField = nullptr;
    QAbstractButton* m_add = nullptr;
    QAbstractButton* m_cancelCreating = nullptr;
    QAbstractButton* m_newCollection = nullptr;
    QAbstractButton* m_done = nullptr;
};
