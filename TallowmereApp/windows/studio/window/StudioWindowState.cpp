// StudioWindowState: see StudioWindowState.h.
#include "studio/window/StudioWindowState.h"

// Turns drawer tabs into texts and back, and holds the window's view flags. The setters store the
// new value before they emit, so a slot that calls the getter sees the new state.
QString StudioRightDrawerTabs::rawValue(StudioRightDrawerTab tab)
{
    switch (tab) {
    case StudioRightDrawerTab::preview: return QStringLiteral("Preview");
    case StudioRightDrawerTab::bins: return QStringLiteral("Bins");
    case StudioRightDrawerTab::info: return QStringLiteral("Info");
    }
    return {};
}

// The match is exact, so "Bins" gives bins, while "bins" or an unknown text gives nullopt.
std::optional<StudioRightDrawerTab> StudioRightDrawerTabs::fromRawValue(const QString& raw)
{
    for (StudioRightDrawerTab tab : all)
        if (rawValue(tab) == raw) return tab;
    return std::nullopt;
}

StudioWindowState::StudioWindowState(QObject* parent) : QObject(parent) {}

void StudioWindowState::setFieldFocused(bool value)
{
    if (m_fieldFocused == value) return;
    m_fieldFocused = value;
    Q_EMIT fieldFocusedChanged(value);
}

void StudioWindowState::setShowingFilterPopover(bool value)
{
    if (m_showingFilterPopover == value) return;
    m_showingFilterPopover = value;
    Q_EMIT showingFilterPopoverChanged(value);
}

void StudioWindowState::setIsDropTarget(bool value)
{
    if (m_isDropTarget == value) return;
    m_isDropTarget = value;
    Q_EMIT isDropTargetChanged(value);
}

void StudioWindowState::setOpenRightDrawerTab(std::optional<StudioRightDrawerTab> value)
{
    if (m_openRightDrawerTab == value) return;
    // Saved before the overwrite. Going from preview to bins leaves preview here; closing the
    // drawer next leaves bins.
    m_previousRightDrawerTab = m_openRightDrawerTab;
    m_openRightDrawerTab = value;
    Q_EMIT openRightDrawerTabChanged(value);
}

void StudioWindowState::setUserDismissedPreview(bool value)
{
    if (m_userDismissedPreview == value) return;
    m_userDismissedPreview = value;
    Q_EMIT userDismissedPreviewChanged(value);
}
