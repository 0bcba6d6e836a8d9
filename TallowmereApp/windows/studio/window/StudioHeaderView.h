// The browsing window's header: the toolbar row (sidebar switch, back,
// forward and up, the search capsule with its chips, field, Clear and
// filter buttons, the view mode picker, the preview and privacy shield
// buttons and the View Options menu), the kind filter row while a query is
// active and the row of query pills. It keeps no state of its own: every
// part is redrawn from the window model, the application model, the window's
// view state and the privacy shield whenever they change. The root view
// frames it (insets and background) and hides it on full-page tools.
// GUI thread.
#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "searchstate/StudioNavSection.h"

class StudioCardFrame;
class KindFilters;
class PanelSearchField;
class QHBoxLayout;
class QLineEdit;
class StudioFilterPopover;
class StudioViewModePicker;
class StudioViewOptionsMenu;
class TactileButton;
struct StudioWindowContext;

class StudioHeaderView : public QWidget {
    Q_OBJECT
public:
    StudioHeaderView(StudioWindowContext& context, QWidget* parent = nullptr);
    ~StudioHeaderView() override;

    // The search field is never narrower than this many average characters
    // of its font (a word such as "harbour" reads whole), or fewer beside a
    // chip, plus the line edit's own insets around its text and cursor.
    static constexpr int readableQueryCharacters = 8;
    static constexpr int readableQueryCharactersBesideChips = 4;
    static constexpr int fieldTextInsets = 6;

    // The search field; the window controller focuses it.
    QLineEdit* searchField() const;

    // The parts, for the window's tests and screenshots.
    QWidget* toolbarRow() const { return m_toolbar; }
    int toolbarLeadingInset() const;
    TactileButton* sidebarButton() const { return m_sidebarButton; }
    TactileButton* backButton() const { return m_back; }
    TactileButton* forwardButton() const { return m_forward; }
    TactileButton* upButton() const { return m_up; }
    QWidget* searchCapsule() const;
    TactileButton* clearButton() const { return m_clear; }
    TactileButton* filterButton() const { return m_filterButton; }
    StudioViewModePicker* viewModePicker() const { return m_viewModePicker; }
    TactileButton* previewButton() const { return m_previewButton; }
    TactileButton* privacyShieldButton() const { return m_shieldButton; }
    StudioViewOptionsMenu* viewOptions() const { return m_viewOptions; }
    // The open filter popover, if any.
    StudioFilterPopover* filterPopover() const;
    // The chips shown in the search capsule: "folder", "similarity" or
    // "visual" and the chip's title, in order.
    QList<std::pair<QString, QString>> chips() const;
    // The close button of the chip of that kind, or null.
    QWidget* chipCloseButton(const QString& kind) const;
    KindFilters* kindFilterRow() const { return m_kindRow; }
    QWidget* pillRow() const { return m_pillRow; }
    // The pills' remove buttons, in order.
    QList<QWidget*> pillRemoveButtons() const;

private:
    void buildToolbar();
    void buildSearchCapsule(QHBoxLayout* row);
    void refresh();
    void refreshChips();
    void refreshPills();
    void refreshKindRow();
    void applyPopoverRules();
    void showFilterPopover(bool show);
    bool pinsPrivacyShield() const;

    QString m_loggedPlace;  // the filter button's place last written (-debugStudioLog)
    StudioWindowContext& m_context;
    QWidget* m_toolbar = nullptr;
    QHBoxLayout* m_toolbarLayout = nullptr;
    TactileButton* m_sidebarButton = nullptr;
    StudioCardFrame* m_nav = nullptr;
    TactileButton* m_back = nullptr;
    TactileButton* m_forward = nullptr;
    QWidget* m_upDivider = nullptr;
    TactileButton* m_up = nullptr;
    StudioCardFrame* m_search = nullptr;
    QWidget* m_chipBox = nullptr;
    PanelSearchField* m_field = nullptr;
    TactileButton* m_clear = nullptr;
    TactileButton* m_filterButton = nullptr;
    StudioViewModePicker* m_viewModePicker = nullptr;
    TactileButton* m_previewButton = nullptr;
    TactileButton* m_shieldButton = nullptr;
    StudioViewOptionsMenu* m_viewOptions = nullptr;
    KindFilters* m_kindRow = nullptr;
    QWidget* m_pillRow = nullptr;
    QPointer<StudioFilterPopover> m_popover;

    // What the chips, pills and kind row were last built from.
    QString m_chipKey;
    QString m_pillKey;
    QString m_kindKey;
    // The values the popover's closing rules compare against.
    StudioNavSection m_lastSection;
    bool m_lastLaunchpad = false;
    int m_defaultsObserver = -1;
};
