// The browsing window's tool pages from the other windows' folders, one set
// per window: what each page is built over (the one settings model, the one
// duplicate store and the engine's candidates, the privacy shield, the
// window's defaults) and the stale cleaner's model, made when the cleaner is
// first shown and kept for the window's lifetime (its undo stack outlives
// the page); likewise the moment studio's state (the application's own when
// it hands one in), so that the clips the user staged, their trims, the
// caption and the settings are there again after the page was left. Made by AppControllerStudioLink (and the window tests' link).
// GUI thread.
#pragma once

#include "cleanup/StaleScreenshotItem.h"
#include "studio/window/StudioSectionPages.h"
#include "studio/window/StudioWindowContext.h"
#include "workflows/duplicates/DuplicateScanStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MomentStudioState;
class SettingsBackend;
class SettingsState;

class StudioPages final : public StudioSectionPages {
public:
    // What the pages read beyond the window; an unset one leaves its page
    // plain (no settings model: the settings section's plain page) or
    // without its source (no candidates: the cleaner cannot scan).
    using StaleScreenshotScan =
        std::function<void(double cutoff, std::function<void(std::optional<std::vector<StaleScreenshotItem>>)> reply)>;
    struct Sources {
        SettingsState* settingsState = nullptr;
        SettingsBackend* settingsBackend = nullptr;
        DuplicateScanStore::ItemSource duplicateItems;
        // The index's old screenshots older than a date, answered on the main
        // thread (none for a failed scan); unset: the screenshot tab shows
        // its error.
        StaleScreenshotScan staleScreenshots;
        // The moment studio's work, kept by the application for the whole
        // run (a closed and reopened window finds it too); unset: the pages
        // keep one for the window's lifetime.
        std::shared_ptr<MomentStudioState> momentStudio;
    };

    // `sources` is asked each time a page is made, so a page reads what the
    // application has wired in by then.
    StudioPages(StudioWindowContext& context, std::function<Sources()> sources);
    ~StudioPages() override;

    QWidget* makePage(const StudioNavSection& section, const StudioPageCallbacks& callbacks, QWidget* parent) override;
    bool handPayload(QWidget* page, const StudioNavSection& section) override;
    QWidget* makeVaultPage(StudioToolPageFrame& frame) override;
    StaleCleanerModel* staleCleanerModel() const override { return m_staleCleaner.get(); }
    // The moment studio's work, made when the studio is first shown.
    MomentStudioState* momentStudioState() const { return m_momentStudio.get(); }

private:
    StudioWindowContext& m_context;
    std::function<Sources()> m_sources;
    std::shared_ptr<StaleCleanerModel> m_staleCleaner;
    std::shared_ptr<MomentStudioState> m_momentStudio;
};
