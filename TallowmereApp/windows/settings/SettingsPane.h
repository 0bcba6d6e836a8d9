// The frame of one settings pane: the tab's heading above the pane's sections
// in a vertical scroll area, the column at most 640 wide, inset 32/24/32/40
// and centred. It hands the page's highlight to every anchored row and
// scrolls a revealed row to the middle on the next turn of the event loop,
// with the spring (0.28, 0.86), or a 0.05 s ease-out under reduce motion.
// Panes derive from it, add their sections in the constructor and re-read
// their stores in reload(). GUI thread.
#pragma once

#include "components/StudioAnimation.h"
#include "settings/SettingsContext.h"
#include "searchstate/StudioEnums.h"

#include <QScrollArea>
#include <optional>

class QVBoxLayout;
class QVariantAnimation;
class SettingsAnchor;
class SettingsSection;

class SettingsPane : public QScrollArea {
    Q_OBJECT
public:
    SettingsPane(SettingsTab tab, SettingsContext& context, QWidget* parent = nullptr);

    SettingsTab tab() const { return m_tab; }
    SettingsContext& context() { return m_context; }

    // Appends a section (or any widget) to the column; the pane owns it.
    void addSection(QWidget* section);
    // Re-reads every bound control; the page calls it when the preference
    // revision moves, the settings record changes or a store says so. The
    // base refreshes every SettingsToggleRow; panes add their own controls.
    virtual void reload();

    // The anchored row of an entry, null when the pane has none (or hides it).
    SettingsAnchor* anchor(const QString& entryId) const;
    // Tints the row of `entryId` (none: clears, with the fade) and, when the
    // value changed, scrolls it to the middle on the next turn of the event
    // loop. The same value again neither scrolls nor restarts anything.
    void setHighlight(const std::optional<QString>& entryId);
    const std::optional<QString>& highlight() const { return m_highlight; }

    // The column of rows (at most 640 wide).
    QWidget* column() const { return m_inner; }
    // The scroll position a reveal is heading for, and its motion (tests).
    int scrollTarget() const { return m_scrollTarget; }
    const MotionSpec& lastScrollMotion() const { return m_scrollMotion; }

    static constexpr int maxColumnWidth = 640;
    // Below this viewport width the side margins are 16 instead of 32.
    static constexpr int narrowWidth = 560;

protected:
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void scrollToEntry(const QString& entryId);

    SettingsTab m_tab;
    SettingsContext& m_context;
    QWidget* m_column;
    QWidget* m_inner;
    QVBoxLayout* m_outer = nullptr;
    QVBoxLayout* m_layout;
    std::optional<QString> m_highlight;
    QVariantAnimation* m_scroll;
    int m_scrollTarget = -1;
    MotionSpec m_scrollMotion;
    bool m_scrolledOnShow = false;
};
