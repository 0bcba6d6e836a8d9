// StudioContentArea: see StudioContentArea.h.
#include "studio/window/StudioContentArea.h"

#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioAppLink.h"
#include "studio/window/StudioCentreView.h"
#include "studio/window/StudioSectionPages.h"
#include "studio/window/StudioWindowContext.h"
#include "studio/window/StudioToolPageFrame.h"
#include "components/StudioWorkflowTopBar.h"
#include "studio/origins/OriginsPage.h"
#include "origins/OriginsStore.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppModel.h"

#include "components/StudioFadeIn.h"

#include <cmath>
#include <utility>

StudioContentArea::StudioContentArea(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_pages(context.app.makeSectionPages(context))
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
        // Clips sent to the moment studio while it is on screen reach it
        // too (the section itself does not change).
        if (field == SearchModel::Field::momentStudioRows && m_page
            && m_pageKind == StudioNavSection::Kind::momentStudio)
            handPayload(m_page, m_context.search.navSection());
        // Another way of showing the results comes in like a new page.
        if (field == SearchModel::Field::viewMode && m_centre && !m_page && isVisible()) animateEntrance(m_centre);
    });
    showSection();
}

StudioContentArea::~StudioContentArea() = default;

StaleCleanerModel* StudioContentArea::staleCleanerModel() const
{
    return m_pages ? m_pages->staleCleanerModel() : nullptr;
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
    // The pages of the other windows' folders, as the shell makes them.
    if (m_pages)
        if (QWidget* page = m_pages->makePage(section, m_callbacks, this)) return page;
    // The private collection, the origins page and the folders settings: a
    // body under the shared top bar (handPayload puts it in); so is every
    // section of a window without those pages.
    return new StudioToolPageFrame(section, m_callbacks, m_context.search.showsSidebar(),
                                         m_context.search.isFullScreen(), this);
}

void StudioContentArea::handPayload(QWidget* page, const StudioNavSection& section)
{
    if (m_pages && m_pages->handPayload(page, section)) return;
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
    else if (vault && m_pages) body = m_pages->makeVaultPage(*frame);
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
    frame->topBar()->setVisible(!origins && !(vault && body));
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
