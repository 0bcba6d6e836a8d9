// Runs what the panel's command line asks for: a chosen slash command, or the
// one-step action a typed request carries (find duplicates, organise, free
// space, rename screenshots, open an application). Every command first
// empties the query; commands that open a section of the browsing window or
// start an application hide the panel first, the others leave it open.
//
// The search panel controller owns one; what belongs to the controller or to
// other windows is asked of it through SlashCommandHost. Main thread only.
#pragma once

#include "panel/SlashCommandItem.h"
#include "search/ActionIntent.h"

#include <QString>
#include <functional>
#include <optional>

class PrivacyShieldStore;
class ToastManager;

class SlashCommandHost {
public:
    virtual ~SlashCommandHost() = default;
    // Stores the text; runs the query pipeline only when it changed.
    virtual void setQuery(const QString& query) = 0;
    virtual void queryChanged(bool preservingCurrentResults) = 0;
    virtual void hide() = 0;
    virtual void resizeWindow(bool animated) = 0;
    // Shows the browsing window, brings the application forward and browses
    // to a section (recorded in the window's history), when the application
    // and its browsing window exist; otherwise nothing.
    virtual void openBrowsingSection(const QString& section) = 0;
    virtual void enterClipboardHistoryMode(const QString& filter) = 0;
    // Drops the clipboard picture and colour offers.
    virtual void clearClipboardHints() = 0;
    // Scopes the search to the folder of the front file-manager window.
    virtual void scopeToFrontmostFolder() = 0;
    // The id of the first just-landed row; none when there are none.
    virtual std::optional<QString> firstRecentLandedID() const = 0;
    virtual void setShowsZeroQueryDrawer(bool shows) = 0;
    virtual void setSelection(const std::optional<QString>& id) = 0;
    virtual void setNavigated(bool navigated) = 0;
    // The panel note, shown for 1.6 s.
    virtual void flash(const QString& note) = 0;
};

class SlashCommandRunner {
public:
    // Starts an application by name; false when none matched.
    using AppLauncher = std::function<bool(const QString& appName)>;

    // Null shield and toasts: the shared ones. Empty launcher: the installed
    // desktop entries (see launchApplication).
    explicit SlashCommandRunner(SlashCommandHost& host, PrivacyShieldStore* shield = nullptr,
                                ToastManager* toasts = nullptr, AppLauncher launcher = {});

    void executeSlashCommand(const SlashCommandItem& item);
    void executeActionIntent(const ActionIntent& intent);

    // Starts the application whose desktop-file ID (with or without
    // ".desktop") is `appName`, else the first whose name or file name
    // without extension equals it, letter case ignored. As a child with an
    // argument list from its Exec line; the name is only compared.
    static bool launchApplication(const QString& appName);

private:
    void openSection(const QString& section);

    SlashCommandHost& m_host;
    PrivacyShieldStore* m_shield;
    ToastManager* m_toasts;
    AppLauncher m_launcher;
};
