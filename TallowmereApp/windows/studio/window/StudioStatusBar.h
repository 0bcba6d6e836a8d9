// The browsing window's status bar, the 28-point row at the foot of the
// centre column: where the user is (a path bar) or the one-line index status,
// the count that belongs to what the centre shows, the grid size and style
// controls or the keyboard-shortcuts button, and an update notice. It keeps
// no state of its own: every change of a value it reads updates the row
// (once per turn of the event loop, however many fields one change touched).
// GUI thread.
#pragma once

#include "studio/window/StudioStatusRules.h"

#include <QWidget>

struct StudioWindowContext;
class QAbstractButton;
class ElidedLabel;
class StudioGridViewSettingsBar;
class StudioPathBar;

class StudioStatusBar : public QWidget {
    Q_OBJECT
public:
    StudioStatusBar(StudioWindowContext& context, QWidget* parent = nullptr);

    // Brings the row up to date now instead of on the next turn.
    void refresh();

    StudioStatusLeading leadingKind() const { return m_leading; }
    StudioPathBar* pathBar() const { return m_pathBar; }
    QAbstractButton* statusButton() const { return m_statusButton; }
    QWidget* progressRing() const { return m_ring; }
    // Empty when there is no count text.
    QString countText() const;
    QAbstractButton* helpButton() const { return m_helpButton; }
    StudioGridViewSettingsBar* gridBar() const { return m_gridBar; }
    QAbstractButton* updateButton() const { return m_updateButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRefresh();
    // Leaves the zoom slider out while the row has no room for it beside
    // the whole count text, then the grid's other buttons (all of them stay
    // in the View menu and its keys).
    void fitRow();
    void openStatusSettings();

    StudioWindowContext& m_context;
    StudioStatusLeading m_leading = StudioStatusLeading::none;
    bool m_batteryHint = false;
    bool m_refreshPending = false;
    bool m_showsGridControls = false;
    StudioPathBar* m_pathBar;
    QWidget* m_statusGroup;
    QWidget* m_ring;
    QAbstractButton* m_statusButton;
    // Coloured at each paint, so a switch of appearance shows at once.
    ElidedLabel* m_count;
    QAbstractButton* m_helpButton;
    StudioGridViewSettingsBar* m_gridBar;
    QAbstractButton* m_updateButton;
};
