// The sheet that saves the browsing window's current search as a smart
// collection: a name field pre-filled from the search each time the sheet
// is shown (the trimmed query, else the active kind's title, else "Saved
// Search"), Cancel, and "Save Smart Bin". Saving (the button or Return in
// the field) hands the typed name to SearchModel::saveCurrentSearchAsSmartBin,
// which stores the collection, reports it and opens it; Cancel and Escape
// save nothing. The sheet then closes; its host clears the model's flag.
// GUI thread.
#pragma once

#include "components/ResultSet.h"

#include <QDialog>
#include <optional>

class QAbstractButton;
class QLineEdit;
class SearchModel;

class SaveSmartBinSheet : public QDialog {
    Q_OBJECT
public:
    explicit SaveSmartBinSheet(SearchModel& search, QWidget* parent = nullptr);

    // The name the field starts with for a query and an active kind.
    static QString defaultName(const QString& query, const std::optional<ResultGroupKind>& kind);

    QLineEdit* nameField() const { return m_name; }
    QAbstractButton* cancelButton() const { return m_cancel; }
    QAbstractButton* saveButton() const { return m_save; }

    // Saves under the typed name and closes.
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    SearchModel& m_search;
    QLineEdit* m_name = nullptr;
    QAbstractButton* m_cancel = nullptr;
    QAbstractButton* m_save = nullptr;
    bool m_saved = false;
};
