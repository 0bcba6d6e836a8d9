// The running application as the windows and services below the shell
// reach it: its shared model, whether windows are shown at all, and the few
// requests they make of it. The shell's controller is the one
// implementation; a run (or a test) without a controller has none, and every
// caller copes with that. Main thread.
#pragma once

#include "appcore/PermissionTarget.h"

#include <QString>
#include <functional>
#include <vector>

class AppModel;
struct ResultRow;

class AppLink {
public:
    // The controller of this run, or none.
    static AppLink* shared();
    // "-debugOffscreen YES": windows are made but never shown.
    static bool offscreen();
    static void setOffscreenForTesting(bool value);

    virtual AppModel& model() = 0;
    virtual void showBrowsingWindow() = 0;
    // The browsing window, presented, searching for files that look like the
    // file at `path`; nothing without a browsing window.
    virtual void searchByPicture(const QString& path) = 0;
    // The same for a request from outside the window (the tray, a capture):
    // false when no browsing window takes searches by picture.
    virtual bool searchByPictureFromOutside(const QString& path) = 0;
    // The browsing window on the moment studio with `rows` staged.
    virtual void openMomentStudio(const std::vector<ResultRow>& rows) = 0;
    // The power reading: on mains (true when unknown), and a fresh reading
    // taken off the main thread, `then` called on the main thread after it.
    virtual bool onACPower() = 0;
    virtual void refreshPower(std::function<void()> then) = 0;
    // The one permission assistant, shown (or retargeted) for `target`.
    virtual void showPermissionAssistant(PermissionTarget target) = 0;

protected:
    AppLink() = default;
    // Clears the shared link when it is this one.
    virtual ~AppLink();
    // Makes this the shared link (the newest controller of a run).
    void becomeShared();
    AppLink(const AppLink&) = delete;
    AppLink& operator=(const AppLink&) = delete;
};
