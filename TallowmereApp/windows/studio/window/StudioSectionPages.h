// The full pages of the browsing window's tool sections that other windows'
// folders hold: the feature guide, the settings page, the duplicate and the
// stale cleaners, the moment studio, the smart organizer and the private
// collection. The shell, the one place that knows every page, makes them
// (shell/StudioPages); the content area asks its window's link for one set
// per window (StudioAppLink::makeSectionPages) and keeps it while the window
// lives, since a set may keep what outlives one page (the stale cleaner's
// model and its undo stack). GUI thread.
#pragma once

class QWidget;
class StaleCleanerModel;
class StudioNavSection;
class StudioToolPageFrame;
struct StudioPageCallbacks;

class StudioSectionPages {
public:
    virtual ~StudioSectionPages() = default;

    // A new page for `section`, built with the window's page callbacks and
    // owned by `parent`; null when the section shows a body under the shared
    // top bar instead (StudioToolPageFrame).
    virtual QWidget* makePage(const StudioNavSection& section, const StudioPageCallbacks& callbacks,
                              QWidget* parent) = 0;
    // Hands a kept page the section's new payload (another tab); false when
    // `page` is not one of these pages that take one.
    virtual bool handPayload(QWidget* page, const StudioNavSection& section) = 0;
    // The private collection's page, the body of `frame`, carrying the
    // frame's top bar content as its own header.
    virtual QWidget* makeVaultPage(StudioToolPageFrame& frame) = 0;
    // The stale cleaner's model once its page was first made (tests).
    virtual StaleCleanerModel* staleCleanerModel() const = 0;
};
