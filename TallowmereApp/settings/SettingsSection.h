// A titled card of settings rows: an optional header (title and accessory),
// the card holding the rows a pane adds (with dividers it adds between them),
// and an optional wrapping footer. GUI thread.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

class SettingsSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSection(const QString& title = QString(), const QString& footer = QString(),
                             QWidget* parent = nullptr);
    // A widget at the header's trailing end ("Add Folder…").
    void setAccessory(QWidget* accessory);
    void setFooter(const QString& footer);
    // Appends a row to the card; the section owns it.
    void addRow(QWidget* row);
    void addDivider();
    // Removes and deletes every row and divider (panes that rebuild a list).
    void clearRows();
    QWidget* card() const { return m_card; }

private:
    QWidget* m_header = nullptr;
    QLabel* m_title = nullptr;
    QHBoxLayout* m_headerLayout = nullptr;
    QWidget* m_card;
    QVBoxLayout* m_rows;
    QLabel* m_footer;
};
