// The sidebar's navigation row: a symbol, a title and an optional count,
// drawn over the sidebar's row background, clickable over its whole
// rectangle. The section that builds a row sets every field and the click
// action; the row keeps only its hover state. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <optional>

class QPainter;
class SidebarRowMotion;

class SidebarItemRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit SidebarItemRow(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return m_title; }
    // Symbol name of the row's icon (the icon map's names).
    void setIcon(const QString& symbol);
    QString iconName() const { return m_icon; }
    void setCount(std::optional<long long> count);
    std::optional<long long> count() const { return m_count; }
    // Colour of the symbol while the row is neither selected nor hovered.
    // Until one is set, the monochrome icon token of the current appearance.
    void setIconColor(const QColor& color);
    // The same as a design token, resolved for the appearance at each paint.
    void setIconToken(const TokenColor& token);
    // The symbol's colour as it is drawn now (selection and hover applied).
    QColor shownIconColor() const;
    void setShowCount(bool show);
    bool showCount() const { return m_showCount; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    // Run on click.
    void setAction(std::function<void()> action);

    // Whether the count is drawn, and the accessible value ("" / "1 item" /
    // "N items").
    static bool countShown(bool showCount, std::optional<long long> count);
    static QString accessibilityValue(bool showCount, std::optional<long long> count);
    // The title as shown: looked up in the string table, unchanged when it
    // has no entry (folder and tag names).
    QString shownTitle() const;
    // The title as the row draws it now (cut with "…" to its room), the
    // font and the width it is drawn in: for the layout check.
    QString paintedTitle() const;
    QFont titleFont() const;
    double titleRoom() const;

    // The background's eased hover and selection layers (shared look with
    // the tag row, corner radius 10).
    const SidebarRowMotion& motion() const { return *m_motion; }
    // Inner margins and sizes of every sidebar row.
    static constexpr int horizontalMargin = 10;
    static constexpr int verticalMargin = 4;
    static constexpr int minimumHeight = 32;
    static constexpr int iconBoxWidth = 22;
    static constexpr int spacing = 10;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void refreshAccessibility();
    void setHovered(bool hovered);

    QString m_title;
    QString m_icon;
    std::optional<long long> m_count;
    QColor m_iconColor;
    std::optional<TokenColor> m_iconToken;
    bool m_showCount = false;
    SidebarRowMotion* m_motion;
    bool m_selected = false;
    bool m_hovered = false;
    std::function<void()> m_action;
};
