// The panel's top row, 56 high: the mode glyph, the clipboard-history chip,
// the visual-query chip, the search field, the offer to search by what was
// just copied, the warm-up spinner, the locked-folders notice and the
// list/grid switch. The field lives as long as the header; every other item
// is rebuilt from the state on each change. A secondary click on the header
// offers the summon shortcut's picker. GUI thread.
#pragma once

#include "panel/PanelChromeActions.h"
#include "panel/PanelChromeState.h"

#include <QWidget>

class ChromeGlyph;
class PanelSearchField;
class StudioViewModePicker;
class QHBoxLayout;
class QMenu;

class PanelHeaderView : public QWidget {
    Q_OBJECT
public:
    explicit PanelHeaderView(PanelChromeActions actions, QWidget* parent = nullptr);
    void setState(const PanelChromeState& state);
    PanelSearchField* field() const { return m_field; }
    // The items before and after the field, by accessible name (tests).
    QStringList itemNames() const;
    // The header's menu ("Search Shortcut…") while it is open; null otherwise.
    QMenu* openMenu() const;

private:
    QWidget* clipboardChip();
    QWidget* visualQueryChip(const PanelChromeState& state);
    QWidget* clipboardOffer(const PanelChromeState& state);
    QWidget* lockedNotice(const PanelChromeState& state);

    PanelChromeActions m_actions;
    QHBoxLayout* m_row;
    PanelSearchField* m_field;
    StudioViewModePicker* m_modeSwitch;
    QList<QWidget*> m_transient;
};
