// A titled card of settings rows: an optional header (title and accessory;
// none at all when the section has neither), the card holding the rows a
// pane adds (with the dividers it adds between them), and an optional
// wrapping footer. The card is painted with the settings card look: radius
// 12, control background at 0.45, a 0.5 inner border of primary at 0.08.
// GUI thread.
#pragma once

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;
class SettingsText;

class SettingsSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSection(const QString& title = QString(), const QString& footer = QString(),
                             QWidget* parent = nullptr);
    // A widget at the header's trailing end ("Add Folder…"); null removes it.
    void setAccessory(QWidget* accessory);
    void setFooter(const QString& footer);
    // Appends a row to the card; the section owns it.
    void addRow(QWidget* row);
    void addDivider();
    // Removes and deletes every row and divider (panes that rebuild a list).
    void clearRows();
    QWidget* card() const { return m_card; }
    // Whether the header row is shown (a title or an accessory).
    bool hasHeader() const { return !m_header->isHidden(); }
    QString footerText() const;

    static constexpr double cardRadius = 12;

private:
    void updateHeader();

    QWidget* m_header = nullptr;
    SettingsText* m_title = nullptr;
    QHBoxLayout* m_headerLayout = nullptr;
    QWidget* m_accessory = nullptr;
    QWidget* m_card;
    QVBoxLayout* m_rows;
    SettingsText* m_footer;
};
