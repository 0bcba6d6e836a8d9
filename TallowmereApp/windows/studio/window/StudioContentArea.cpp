// StudioContentArea: see StudioContentArea.h.
#include "studio/window/StudioContentArea.h"

#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "onboarding/FeatureGuideView.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioAppLink.h"
#include "studio/window/StudioCentreView.h"
#include "studio/window/StudioWindowContext.h"
#include "studio/window/StudioToolPageFrame.h"
#include "media/MomentStudioExportSide.h"
#include "media/MomentStudioView.h"
#include "workflows/duplicates/DuplicateCleanerView.h"
#include "workflows/StaleCleanerView.h"
#include "previews/QuickLookCoordinator.h"
#include "components/FileManagerReveal.h"
#include "Platform/UserDefaults.h"
#include <QDesktopServices>
#include <QUrl>
#include "workflows/vault/SecretVaultPage.h"
#include "components/StudioWorkflowTopBar.h"
#include "studio/origins/OriginsPage.h"
#include "workflows/organizer/SmartOrganizerView.h"
#include "origins/OriginsStore.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppModel.h"

#include "components/StudioFadeIn.h"
#include "settings/SettingsPageView.h"

#include <cmath>
#include <utility>

namespace {

// What the privacy shield hides and masks on the cleanup pages.
template <typename Environment>
void fillShield(Environment& environment)
{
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
        return shield.isActive() && (shield.blurThumbnails() || shield.hideVisualSearchPreviews());
    };
}

// Calls `changed` on every change of the shield that `fillShield` reads.
void followShield(QObject* receiver, const std::function<void()>& changed)
{
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    for (auto signal : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::hideGhostFoldersChanged,
                        &PrivacyShieldStore::cloakedFolderPathsChanged, &PrivacyShieldStore::maskTitlesChanged,
                        &PrivacyShieldStore::maskPathsChanged, &PrivacyShieldStore::blurThumbnailsChanged,
                        &PrivacyShieldStore::hideVisualSearchPreviewsChanged})
        QObject::connect(&shield, signal, receiver, changed);
}

} // namespace

StudioContentArea::StudioContentArea(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    SearchModel& search = m_context.search;
    m_callbacks.onToggleSidebar = [&search] { search.setShowsSidebar(!search.showsSidebar()); };
    m_callbacks.onClose = [&search] { StudioCentreView::pageBack(search); };
    m_callbacks.onInnerBackChange = [&search](std::function<void()> back) {
        StudioCentreView::registerInnerBack(search, std::move(back));
    };
    StudioAppLink& app = m_context.app;
    m_callbacks.onChooseFolder = [&app, this] {
        app.pickFolders(window(), chooseFolderPrompt(), [&app](const QStringList& folders) {
            for (const QString& folder : folders) app.addFolder(folder, nullptr);
        });
    };
    connect(&search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        if (field == SearchModel::Field::navSection) showSection();
        // Another way of showing the results comes in like a new page.
        if (field == SearchModel::Field::viewMode && m_centre && !m_page && isVisible()) animateEntrance(m_centre);
    });
    showSection();
}

QWidget* StudioContentArea::currentPage() const
{
    if (m_page) return m_page;
    return m_centre;
}

void StudioContentArea::showSection()
{
    const StudioNavSection section = m_context.search.navSection();
    const QString pageID = section.pageID();
    const bool pageChanged = std::exchange(m_pageID, pageID) != pageID;
    if (!section.isWorkflow()) {
        // The browsing view comes in anew for another page (a kind, a
        // folder, the timeline ...) as it does after a full page.
        const bool entering = m_page || !m_centre || (pageChanged && isVisible());
        if (m_page) {
            m_page->hide();
            m_page->deleteLater();
            m_page = nullptr;
            m_pageKind.reset();
        }
        if (!m_centre) m_centre = new StudioCentreView(m_context, this);
        m_centre->setGeometry(rect());
        m_centre->show();
        if (entering) animateEntrance(m_centre);
        return;
    }
    if (m_page && m_pageKind == section.kind()) {
        handPayload(m_page, section);
        return;
    }
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    if (m_centre) m_centre->hide();
    m_page = makePage(section);
    handPayload(m_page, section);
    m_pageKind = section.kind();
    m_page->setGeometry(rect());
    m_page->show();
    animateEntrance(m_page);
}

QWidget* StudioContentArea::makePage(const StudioNavSection& section)
{
    if (section.kind() == StudioNavSection::Kind::featureGuide)
        return new FeatureGuideView(m_context.search, m_callbacks, m_context.search.showsSidebar(),
                                    m_context.search.isFullScreen(), this);
    // The settings page, over the application's one settings model.
    if (section.kind() == StudioNavSection::Kind::settings && m_context.app.settingsState()
        && m_context.app.settingsBackend())
        return new SettingsPageView(*m_context.app.settingsState(), *m_context.app.settingsBackend(), m_context.model,
                                    m_context.search, m_callbacks, section.settingsTab().value_or(SettingsTab::general),
                                    m_context.search.showsSidebar(), m_context.search.isFullScreen(), this);
    // The duplicate cleaner, over the one duplicate store.
    if (section.kind() == StudioNavSection::Kind::findDuplicates) {
        DuplicateCleanerModel::Environment environment;
        environment.engine = m_context.app.duplicateItems();
        fillShield(environment);
        AppModel* model = &m_context.model;
        environment.roots = [model] { return model->settings().roots; };
        auto* cleaner = new DuplicateCleanerView(DuplicateScanStore::shared(), std::move(environment), m_callbacks,
                                                 m_context.search.showsSidebar(), m_context.search.isFullScreen(), this);
        // What the shield cloaks is part of the queue.
        followShield(cleaner, [cleaner] { cleaner->model().privacyChanged(); });
        return cleaner;
    }
    // The stale downloads and screenshots cleaner, over the window's one model.
    if (section.kind() == StudioNavSection::Kind::staleAssets) {
        const StaleCleanerTab tab = section.staleTab().value_or(StaleCleanerTab::downloads);
        if (!m_staleCleaner) {
            StaleCleanerModel::Environment environment;
            environment.scanScreenshots = m_context.app.staleScreenshots();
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
            m_staleCleaner = std::make_shared<StaleCleanerModel>(std::move(environment), tab);
            StaleCleanerModel* stale = m_staleCleaner.get();
            followShield(stale, [stale] { stale->privacyChanged(); });
        }
        m_staleCleaner->setWindowTab(tab);
        return new StaleCleanerView(m_staleCleaner, &m_context.search, UserDefaults::standard(), m_callbacks,
                                    m_context.search.showsSidebar(), m_context.search.isFullScreen(), this);
    }
    // The moment studio, staging the rows it was opened with.
    if (section.kind() == StudioNavSection::Kind::momentStudio) {
        auto* studio = new MomentStudioView(m_context.search.momentStudioRows(), m_callbacks,
                                            m_context.search.showsSidebar(), m_context.search.isFullScreen(), nullptr,
                                            this);
        MomentStudioExportSide::attach(*studio);
        return studio;
    }
    // The smart organizer, over the shared organizer engine.
    if (section.kind() == StudioNavSection::Kind::smartOrganizer)
        return new SmartOrganizerView(SmartOrganizerModel::standardEnvironment(), m_callbacks,
                                      m_context.search.showsSidebar(), m_context.search.isFullScreen(), this);
    // The private collection, the origins page and the folders settings: a
    // body under the shared top bar (handPayload puts it in).
    return new StudioToolPageFrame(section, m_callbacks, m_context.search.showsSidebar(),
                                         m_context.search.isFullScreen(), this);
}

void StudioContentArea::handPayload(QWidget* page, const StudioNavSection& section)
{
    if (qobject_cast<StaleCleanerView*>(page) && m_staleCleaner) {
        m_staleCleaner->setWindowTab(section.staleTab());
        return;
    }
    if (auto* settings = qobject_cast<SettingsPageView*>(page)) {
        if (const auto tab = section.settingsTab()) settings->setTab(*tab);
        return;
    }
    auto* frame = qobject_cast<StudioToolPageFrame*>(page);
    if (!frame) return;
    frame->setSection(section);
    // The folders settings show the chosen folders and Add Folders (or the
    // recovery hub) where the window has no settings model (a bare window).
    const bool folders = section.settingsTab() == SettingsTab::folders;
    // The private collection shows its own page under the top bar.
    const bool vault = section.kind() == StudioNavSection::Kind::secretVault;
    // So does the origins screen, which hears every change of the section's source.
    const bool origins = section.kind() == StudioNavSection::Kind::sources;
    const QString bodyKind = folders     ? QStringLiteral("folders")
                             : vault     ? QStringLiteral("vault")
                             : origins   ? QStringLiteral("origins")
                                         : QString();
    if (frame->body() && frame->body()->property("tallowmereBody").toString() == bodyKind) {
        if (auto* page = qobject_cast<OriginsPage*>(frame->body())) page->setSection(section);
        return;
    }
    QWidget* body = nullptr;
    if (folders) body = m_context.app.makeFoldersPage(frame);
    else if (vault) {
        auto* page = new SecretVaultPage(nullptr, nullptr, &m_context.defaults, frame);
        page->setHeader(frame->topBarContent());
        body = page;
    }
    else if (origins) {
        AppModel& model = m_context.model;
        auto* page = new OriginsPage(m_context, OriginsStore::shared(), PrivacyShieldStore::shared(),
                                     [&model] { return model.settings().roots; }, frame);
        page->setSection(section);
        body = page;
    }
    if (body) body->setProperty("tallowmereBody", bodyKind);
    frame->setBody(body);
    // The origins page and the private collection carry their own top bars.
    frame->topBar()->setVisible(!origins && !vault);
}

void StudioContentArea::animateEntrance(QWidget* page)
{
    const bool reduce = PlatformFlags::shared().reduceMotion();
    QPointer<QWidget> target = page;
    // Moves up into place from 2 points below, except under reduce motion.
    StudioFadeIn::run(page, StudioAnimation::easeInOutFor(0.15, reduce), [this, target, reduce](double progress) {
        if (!target) return;
        const int offset = reduce ? 0 : int(std::lround(2 * (1 - progress)));
        target->setGeometry(rect().translated(0, offset));
    });
}

void StudioContentArea::resizeEvent(QResizeEvent*)
{
    if (m_centre) m_centre->setGeometry(rect());
    if (m_page) m_page->setGeometry(rect());
}
