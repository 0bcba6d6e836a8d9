// One row of the settings sidebar, for a tab or for a search result: the
// symbol (12, medium; primary when selected, the mono icon colour
// otherwise) in an 18 wide frame, the title (13) over an optional detail
// line (11, secondary), and the badge at the right end, on the sidebar's
// sidebar's rounded row background look (radius 8). At least 28 high, 38 with a detail.
// It reads to accessibility as one button: "<title>, in <detail>", its
// badge's text as value. Made and dropped by SettingsSidebarList. GUI thread.
#pragma once

#include "settings/SettingsListBadge.h"

#include <QAbstractButton>
#include <functional>
#include <optional>

class SettingsListRow : public QAbstractButton {
    Q_OBJECT
public:
    SettingsListRow(const QString& symbol, const QString& title, const std::optional<QString>& detail,
                    std::optional<SettingsListBadge> badge, bool isSelected, std::function<void()> action,
                    QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QString title() const { return m_title; }
    const std::optional<QString>& detail() const { return m_detail; }
    const std::optional<SettingsListBadge>& badge() const { return m_badge; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setBadge(std::optional<SettingsListBadge> badge);
    bool isHovered() const { return m_hovered; }
    // The badge's accessibility text, empty without a badge.
    QString accessibleValue() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int minHeight = 28;
    static constexpr int minHeightWithDetail = 38;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void updateAccessibility();

    QString m_symbol;
    QString m_title;
    std::optional<QString> m_detail;
    std::optional<SettingsListBadge> m_badge;
    bool m_selected;
    bool m_hovered = false;
};
