// StudioPages: see StudioPages.h.
#include "shell/StudioPages.h"

#include "Platform/UserDefaults.h"
#include "appcore/AppModel.h"
#include "components/FileManagerReveal.h"
#include "media/MomentStudioExportSide.h"
#include "media/MomentStudioState.h"
#include "media/MomentStudioView.h"
#include "onboarding/FeatureGuideView.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/QuickLookCoordinator.h"
#include "searchstate/SearchModel.h"
#include "settings/SettingsPageView.h"
#include "studio/window/StudioToolPageFrame.h"
#include "workflows/stale/StaleCleanerView.h"
#include "workflows/duplicates/DuplicateCleanerView.h"
#include "workflows/organizer/SmartOrganizerView.h"
#include "workflows/vault/SecretVaultPage.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// What the privacy shield hides and masks on the cleanup pages.
template <typename Environment>
void fillShield(Environment& environment)
{
    // The shield is asked on every call rather than copied once, so a changed setting counts the
    // next time a page asks. A path is cloaked only when the shield is active, ghost folders are
    // hidden and the path itself is listed as cloaked. Any Environment passed in needs these four
    // callbacks under the same names.
    environment.isCloaked = [](const QString& path) {
        PrivacyShieldStore& shield = PrivacyShieldStore::shared();
        return shield.isActive() && shield.hideGhostFolders() && shield.isPathCloaked(path);
    };
    environment.masksTitles = [] {
        PrivacyShieldStore& shield = PrivacyShieldStore::shared();
        return shield.isActive() && shield.maskTitles();
    };
    environment.masksPaths = [] {
        PrivacyShieldStore& shield = PrivacyShieldStore::shared();
        return shield.isActive() && shield.maskPaths();
    };
    environment.blursPreviews = [] {
        PrivacyShieldStore& shield = PrivacyShieldStore::shared();
        // Either preview setting is enough, but neither counts while the shield is inactive.
        return shield.isActive() && (shield.blurThumbnails() || shield.hideVisualSearchPreviews());
    };
}

// Calls `changed` on every change of the shield that `fillShield` reads.
void followShield(QObject* receiver, const std::function<void()>& changed)
{
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // Keep this list in step with what fillShield reads: a setting without its signal here would
    // change without the page hearing of it. The receiver is the connection's context, so Qt drops
    // the connections when it is destroyed, and a callback holding a raw pointer to it does not
    // run afterwards.
    for (auto signal : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::hideGhostFoldersChanged,
                        &PrivacyShieldStore::cloakedFolderPathsChanged, &PrivacyShieldStore::maskTitlesChanged,
                        &PrivacyShieldStore::maskPathsChanged, &PrivacyShieldStore::blurThumbnailsChanged,
                        &PrivacyShieldStore::hideVisualSearchPreviewsChanged})
        QObject::connect(&shield, signal, receiver, changed);
}

} // namespace

// The sources function is only stored here; makePage calls it for every page, so objects that
// become available later are still picked up.
StudioPages::StudioPages(StudioWindowContext& context, std::function<Sources()> sources)
    : m_context(context), m_sources(std::move(sources))
{
}

StudioPages::~StudioPages() = default;

QWidget* StudioPages::makePage(const StudioNavSection& section, const StudioPageCallbacks& callbacks, QWidget* parent)
{
    SearchModel& search = m_context.search;
    // Without a sources function each source has its default value, and the branches below must
    // cope with that.
    const Sources sources = m_sources ? m_sources() : Sources{};
    if (section.kind() == StudioNavSection::Kind::featureGuide)
        return new FeatureGuideView(search, callbacks, search.showsSidebar(), search.isFullScreen(), parent);
    // The settings page, over the application's one settings model.
    if (section.kind() == StudioNavSection::Kind::settings && sources.settingsState && sources.settingsBackend)
        return new SettingsPageView(*sources.settingsState, *sources.settingsBackend, m_context.model, search,
                                    callbacks, section.settingsTab().value_or(SettingsTab::general),
                                    search.showsSidebar(), search.isFullScreen(), parent);
    // The duplicate cleaner, over the one duplicate store.
    if (section.kind() == StudioNavSection::Kind::findDuplicates) {
        // This environment is built anew for each duplicate page, unlike the stale cleaner's,
        // which is made once with its model.
        DuplicateCleanerModel::Environment environment;
        environment.engine = sources.duplicateItems;
        fillShield(environment);
        AppModel* model = &m_context.model;
        // The roots are read from the settings when the callback runs, so folders added after the
        // page was made are included. The captured model must outlive the page.
        environment.roots = [model] { return model->settings().roots; };
        auto* cleaner = new DuplicateCleanerView(DuplicateScanStore::shared(), std::move(environment), callbacks,
                                                 search.showsSidebar(), search.isFullScreen(), parent);
        // What the shield cloaks is part of the queue.
        followShield(cleaner, [cleaner] { cleaner->model().privacyChanged(); });
        return cleaner;
    }
    // The stale downloads and screenshots cleaner, over the window's one model.
    if (section.kind() == StudioNavSection::Kind::staleAssets) {
        const StaleCleanerTab tab = section.staleTab().value_or(StaleCleanerTab::downloads);
        // The model is made on the first visit and reused by later pages. Its environment,
        // including the screenshot scan taken from the sources, is therefore the one from that
        // first visit.
        if (!m_staleCleaner) {
            StaleCleanerModel::Environment environment;
            environment.scanScreenshots = sources.staleScreenshots;
            environment.open = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
            environment.reveal = [](const QString& path) { FileManagerReveal::show({path}); };
            environment.quickLookToggle = [](const QString& path) { QuickLookCoordinator::shared().toggle(path, std::nullopt); };
            environment.quickLookShow = [](const QString& path) {
                QuickLookCoordinator& quickLook = QuickLookCoordinator::shared();
                quickLook.setCurrent(path, std::nullopt);
                quickLook.showPanel(std::nullopt);
            };
            environment.quickLookUpdateIfVisible = [](const QString& path) {
                QuickLookCoordinator::shared().updateIfVisible(path, std::nullopt);
            };
            environment.quickLookVisible = [] { return QuickLookCoordinator::shared().isVisible(); };
            environment.quickLookClose = [] { QuickLookCoordinator::shared().closePanel(); };
            // Names, folders and previews follow the privacy shield, as everywhere.
            fillShield(environment);
            // The environment is moved into the model, so every callback has to be set before this
            // line.
            m_staleCleaner = std::make_shared<StaleCleanerModel>(std::move(environment), tab);
            StaleCleanerModel* stale = m_staleCleaner.get();
            // The model is the receiver, not the view, because it outlives single pages.
            // Connecting inside this block keeps it to one set of connections; doing so on each
            // visit would call privacyChanged() several times for one change.
            followShield(stale, [stale] { stale->privacyChanged(); });
        }
        // A reused model did not get this visit's tab through its constructor, so the tab is set
        // here on every visit.
        m_staleCleaner->setWindowTab(tab);
        return new StaleCleanerView(m_staleCleaner, &search, UserDefaults::standard(), callbacks,
                                    search.showsSidebar(), search.isFullScreen(), parent);
    }
    // The moment studio, over the work it holds for the whole run (the rows
    // it was sent are handed over with the payload).
    if (section.kind() == StudioNavSection::Kind::momentStudio) {
        // A state from the sources takes precedence and replaces the one held. If there is none,
        // the held state stays, and a new one is made only when nothing is held yet, so returning
        // to the page keeps the work.
        if (sources.momentStudio) m_momentStudio = sources.momentStudio;
        else if (!m_momentStudio) m_momentStudio = std::make_shared<MomentStudioState>();
        auto* studio = new MomentStudioView(callbacks, m_momentStudio, search.showsSidebar(), search.isFullScreen(),
                                            nullptr, parent);
        MomentStudioExportSide::attach(*studio);
        return studio;
    }
    // The smart organizer, over the shared organizer engine.
    if (section.kind() == StudioNavSection::Kind::smartOrganizer)
        return new SmartOrganizerView(SmartOrganizerModel::standardEnvironment(), callbacks, search.showsSidebar(),
                                      search.isFullScreen(), parent);
    // Reached by section kinds without a branch above, and by the settings section when its state
    // or its backend is missing. Callers must therefore expect null.
    return nullptr;
}

// Passes what a section carries to a page that already exists. The result tells whether the page
// is of a kind handled here, not whether anything was handed over: a studio with no waiting rows
// still gives true.
bool StudioPages::handPayload(QWidget* page, const StudioNavSection& section)
{
    if (qobject_cast<StaleCleanerView*>(page) && m_staleCleaner) {
        // The section's tab is passed on as it is, possibly unset, whereas makePage puts downloads
        // in place of a missing tab.
        m_staleCleaner->setWindowTab(section.staleTab());
        return true;
    }
    // Rows sent to the studio are taken once: a later visit shows the work
    // as the user left it rather than the same rows offered again.
    if (auto* studio = qobject_cast<MomentStudioView*>(page)) {
        SearchModel& search = m_context.search;
        if (!search.momentStudioRows().empty()) {
            // The rows are copied before the model's list is emptied, and emptied before they are
            // offered, so whatever offerRows sets off finds none waiting. Three rows sent once are
            // offered once; the next visit sees an empty list and skips this block.
            const std::vector<ResultRow> rows = search.momentStudioRows();
            search.setMomentStudioRows({});
            studio->offerRows(rows);
        }
        return true;
    }
    if (auto* settings = qobject_cast<SettingsPageView*>(page)) {
        // A settings section without a tab leaves the page on the tab it shows.
        if (const auto tab = section.settingsTab()) settings->setTab(*tab);
        return true;
    }
    // The other pages take no payload of their own.
    return false;
}

QWidget* StudioPages::makeVaultPage(StudioToolPageFrame& frame)
{
    // The vault page is made for a given frame and takes its header from that frame's top bar, so
    // it has its own maker and makePage returns null for it.
    auto* page = new SecretVaultPage(nullptr, nullptr, &m_context.defaults, &frame);
    page->setHeader(frame.topBarContent());
    return page;
}
