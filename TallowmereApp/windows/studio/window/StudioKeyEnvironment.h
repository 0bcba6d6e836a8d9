// What the browsing window's key commands reach beyond the window's model:
// the keyboard focus of the window, the preview window, notifications,
// toasts, the privacy shield, the player, the staging shelf, the
// collections, the clipboard and the tasks a key starts (copying a picture,
// a cut-out or a still frame, a screen capture). StudioKeyServices is the
// application's; the tests record the calls. Main thread.
#pragma once

#include "components/ResultRow.h"
#include "prefs/PreferenceValues.h"

#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <optional>
#include <vector>

struct ProjectCollection;

class StudioKeyEnvironment {
public:
    virtual ~StudioKeyEnvironment() = default;

    // Keyboard focus inside the browsing window.
    // An input method is composing in the search field (preedit shown).
    virtual bool isComposing() const = 0;
    // A line or text editor of the window has the keyboard focus.
    virtual bool isFocusedOnTextEditor() const = 0;
    // The window's search field has the keyboard focus.
    virtual bool isFocusedOnSearchField() const = 0;
    // Takes the keyboard focus from whatever holds it in the window.
    virtual void clearFocus() = 0;
    virtual void focusSearchField() = 0;

    // The preview window.
    virtual bool isQuickLookOpen() const = 0;
    virtual void toggleQuickLook() = 0;
    virtual void updateQuickLook() = 0;
    virtual void closeQuickLook() = 0;

    // Application-wide services.
    virtual void post(const QString& name, const QVariant& object) = 0;
    virtual void toast(const QString& message, const QString& icon) = 0;
    virtual bool isPrivacyShieldActive() const = 0;
    virtual void setPrivacyShieldActive(bool active) = 0;
    virtual void recordRecentSearch(const QString& query) = 0;
    virtual ReturnKeyAction defaultReturnAction() const = 0;
    // Shows the file selected in the file manager.
    virtual void reveal(const ResultRow& row) = 0;
    // Minimises the application's windows.
    virtual void hideApplication() = 0;

    // The player shared by the previews.
    virtual std::optional<ResultRow> playingRow() const = 0;
    virtual void togglePlayback(const ResultRow& row) = 0;
    virtual void togglePlayPause() = 0;
    virtual void showFloatingReference(const ResultRow& row) = 0;

    // The staging shelf. `toggleStaged` answers whether the row is staged now.
    virtual bool isShelfPresented() const = 0;
    virtual bool toggleStaged(const ResultRow& row) = 0;
    virtual void copyAllStaged(bool isPrivacyShieldActive) = 0;

    // Project collections.
    virtual std::vector<ProjectCollection> collections() const = 0;
    virtual ProjectCollection createCollection(const QString& name) = 0;
    virtual bool addToCollection(const ResultRow& row, const QUuid& collection) = 0;

    // The clipboard.
    virtual void copyFiles(const QStringList& paths, bool isPrivacyShieldActive) = 0;
    virtual void copyText(const QString& text, bool isPrivacyShieldActive) = 0;

    // Tasks that finish later; each ends with its own copy, toast or card.
    virtual void copyPicture(const ResultRow& row) = 0;
    virtual void copyStillFrame(const ResultRow& row) = 0;
};
