// The browsing window's own view state, beside its model: what lives as long
// as one window (focus of the search field, the filter popover, a drag over
// the window, the right drawer's open tab, a preview the user turned off).
// Every piece of the window reads and writes it here; a new window starts a
// new one. Setters notify only on a change. Main thread.
#pragma once

#include <QObject>
#include <optional>

// The right drawer's tabs, in their order; the raw values are stored texts.
enum class StudioRightDrawerTab { preview, bins, info };

namespace StudioRightDrawerTabs {
QString rawValue(StudioRightDrawerTab tab);
std::optional<StudioRightDrawerTab> fromRawValue(const QString& raw);
inline constexpr StudioRightDrawerTab all[] = {StudioRightDrawerTab::preview, StudioRightDrawerTab::bins,
                                               StudioRightDrawerTab::info};
} // namespace StudioRightDrawerTabs

class StudioWindowState : public QObject {
    Q_OBJECT
public:
    explicit StudioWindowState(QObject* parent = nullptr);

    bool fieldFocused() const { return m_fieldFocused; }
    void setFieldFocused(bool value);
    bool showingFilterPopover() const { return m_showingFilterPopover; }
    void setShowingFilterPopover(bool value);
    bool isDropTarget() const { return m_isDropTarget; }
    void setIsDropTarget(bool value);
    std::optional<StudioRightDrawerTab> openRightDrawerTab() const { return m_openRightDrawerTab; }
    void setOpenRightDrawerTab(std::optional<StudioRightDrawerTab> value);
    // The tab that was open before the open one (none: the drawer was closed).
    std::optional<StudioRightDrawerTab> previousRightDrawerTab() const { return m_previousRightDrawerTab; }
    bool userDismissedPreview() const { return m_userDismissedPreview; }
    void setUserDismissedPreview(bool value);

Q_SIGNALS:
    void fieldFocusedChanged(bool value);
    void showingFilterPopoverChanged(bool value);
    void isDropTargetChanged(bool value);
    void openRightDrawerTabChanged(std::optional<StudioRightDrawerTab> value);
    void userDismissedPreviewChanged(bool value);

private:
    bool m_fieldFocused = false;
    bool m_showingFilterPopover = false;
    bool m_isDropTarget = false;
    std::optional<StudioRightDrawerTab> m_openRightDrawerTab;
    std::optional<StudioRightDrawerTab> m_previousRightDrawerTab;
    bool m_userDismissedPreview = false;
};
