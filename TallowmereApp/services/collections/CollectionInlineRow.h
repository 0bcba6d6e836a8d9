// The drawer's inline editing rows: the creation row ("folder.badge.plus",
// "Collection Name…", Add, Cancel, on an accent outline) and the rename row
// ("pencil", "Rename…", Save, Cancel, on a faint outline). The field's text
// lives in the drawer's model, so a row rebuilt after a layout change shows
// what was typed so far. GUI thread.
#pragma once

#include <QUuid>
#include <QWidget>

class CollectionsDrawerModel;
class QAbstractButton;
class QLineEdit;

class CollectionInlineRow : public QWidget {
    Q_OBJECT
public:
    enum class Mode { create, rename };
    CollectionInlineRow(CollectionsDrawerModel& model, Mode mode, QUuid collectionID = {}, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QAbstractButton* commitButton() const { return m_commit; }
    QAbstractButton* cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void commit();

    CollectionsDrawerModel& m_model;
    Mode m_mode;
    QUuid m_collectionID;
    QLineEdit* m_field;
    QAbstractButton* m_commit;
    QAbstractButton* m_cancel;
};
