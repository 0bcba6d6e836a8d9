// The browsing window's answers to window-wide notifications and to changes
// of its model: drawer tabs, the preview's auto-reveal, searches asked for by
// previews, menus and sheets. Lives as long as one window; its observers go
// with it. Main thread (a notification posted on another thread is answered
// on the main thread).
//
// The drawer's preview tab and the model's `showsPreview` follow each other
// outside the columns view: the tab observer writes the flag and the flag
// observer writes the tab, and each writes only a differing value, so the
// pair settles after one round. Value observers react to changes only, never
// to the values found when the window opens.
#pragma once

#include "components/ResultRow.h"
#include "studio/window/StudioWindowState.h"

#include "Platform/NotificationCenter.h"

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

struct StudioWindowContext;
class PreviewPlayback;

class StudioWindowReceivers : public QObject {
    Q_OBJECT
public:
    StudioWindowReceivers(StudioWindowContext& context, QObject* parent = nullptr);
    // With the inline player to follow (tests give one with a fake engine).
    StudioWindowReceivers(StudioWindowContext& context, PreviewPlayback& playback, QObject* parent = nullptr);
    ~StudioWindowReceivers() override;

    // Whether the browsing window is on screen; by default the window of the
    // parent widget. Staged pictures are searched only while it is.
    std::function<bool()> isWindowVisible;

    // The reveal of the preview for a selected row (not animated).
    void revealPreview(const std::optional<ResultRow>& row);

private:
    void observeNotifications();
    void observeValues(PreviewPlayback& playback);
    void onMain(std::function<void()> work);

    void toggleTab(StudioRightDrawerTab tab);
    void toggleFileInfo(const std::optional<ResultRow>& row);
    void revealMediaPreview(const std::optional<ResultRow>& row);
    void searchStagedImage(const QString& path);
    void selectionChanged();
    void showsPreviewChanged();
    void tabChanged(std::optional<StudioRightDrawerTab> tab);
    void playbackRowChanged(PreviewPlayback& playback);
    bool windowVisible() const;

    StudioWindowContext& m_context;
    std::vector<ObserverToken> m_tokens;
    // Last values seen by the value observers.
    bool m_showsPreview = false;
    std::optional<QString> m_playbackRowID;
    bool m_selectionPending = false;
};
