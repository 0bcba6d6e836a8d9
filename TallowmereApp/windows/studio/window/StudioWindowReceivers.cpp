// StudioWindowReceivers: see StudioWindowReceivers.h.
#include "studio/window/StudioWindowReceivers.h"

#include "playback/PreviewPlayback.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "searchstate/SearchModel.h"
#include "appcore/StudioNotifications.h"
#include "studio/window/StudioDrawerRules.h"
#include "studio/window/StudioWindowContext.h"

#include <QImage>
#include <QPointer>
#include <QThread>
#include <QVariantMap>
#include <QWidget>

namespace {

QVariant objectOf(const NotificationCenter::Payload& payload) { return payload.value(CoreNotifications::objectKey); }

// The notification's object when it is of type T; none for anything else.
template <typename T>
std::optional<T> objectAs(const NotificationCenter::Payload& payload)
{
    const QVariant object = objectOf(payload);
    if (object.metaType() != QMetaType::fromType<T>()) return std::nullopt;
    return object.value<T>();
}

bool isColumns(const StudioWindowContext& context) { return context.search.viewMode() == StudioViewMode::columns; }

} // namespace

StudioWindowReceivers::StudioWindowReceivers(StudioWindowContext& context, QObject* parent)
    : StudioWindowReceivers(context, PreviewPlayback::shared(), parent)
{
}

StudioWindowReceivers::StudioWindowReceivers(StudioWindowContext& context, PreviewPlayback& playback, QObject* parent)
    : QObject(parent), m_context(context)
{
    m_showsPreview = context.search.showsPreview();
    if (playback.currentRow()) m_playbackRowID = playback.currentRow()->id;
    observeNotifications();
    observeValues(playback);
}

StudioWindowReceivers::~StudioWindowReceivers()
{
    // Once the tokens are gone no post reaches this object, also not one
    // running on another thread.
    for (ObserverToken& token : m_tokens) token.reset();
}

void StudioWindowReceivers::onMain(std::function<void()> work)
{
    if (QThread::currentThread() == thread()) {
        work();
        return;
    }
    QPointer<StudioWindowReceivers> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, work = std::move(work)] {
            if (self) work();
        },
        Qt::QueuedConnection);
}

bool StudioWindowReceivers::windowVisible() const
{
    if (isWindowVisible) return isWindowVisible();
    auto* widget = qobject_cast<QWidget*>(parent());
    return widget && widget->window()->isVisible();
}

// MARK: notifications

void StudioWindowReceivers::observeNotifications()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    auto observe = [this, &center](const QString& name, std::function<void(const NotificationCenter::Payload&)> act) {
        m_tokens.push_back(center.addObserver(name, [this, act](const QString&, const NotificationCenter::Payload& p) {
            onMain([act, p] { act(p); });
        }));
    };
    SearchModel& search = m_context.search;

    // The drawer group.
    observe(StudioNotifications::toggleStudioBins,
            [this](const NotificationCenter::Payload&) { toggleTab(StudioRightDrawerTab::bins); });
    observe(StudioNotifications::toggleFileInfo,
            [this](const NotificationCenter::Payload& p) { toggleFileInfo(objectAs<ResultRow>(p)); });
    observe(StudioNotifications::didSelectResultItem, [this](const NotificationCenter::Payload& p) {
        if (const std::optional<ResultRow> row = objectAs<ResultRow>(p)) revealPreview(row);
    });
    observe(CoreNotifications::revealMediaPreview,
            [this](const NotificationCenter::Payload& p) { revealMediaPreview(objectAs<ResultRow>(p)); });

    // The search group.
    observe(StudioNotifications::searchCroppedImage, [&search](const NotificationCenter::Payload& p) {
        if (const std::optional<QImage> image = objectAs<QImage>(p); image && !image->isNull())
            search.setQueryImage(*image, std::nullopt);
    });
    observe(StudioNotifications::searchStagedImage, [this](const NotificationCenter::Payload& p) {
        // A row, or (as the search panel receives it) the file's path.
        if (const std::optional<ResultRow> row = objectAs<ResultRow>(p)) searchStagedImage(row->url);
        else if (const std::optional<QString> path = objectAs<QString>(p); path && !path->isEmpty())
            searchStagedImage(*path);
    });
    observe(StudioNotifications::findMatchingBRoll, [&search](const NotificationCenter::Payload& p) {
        if (const std::optional<ResultRow> row = objectAs<ResultRow>(p))
            search.findSimilar(*row, QSet<FileKind>{FileKind::video}, true);
    });
    observe(StudioNotifications::findSimilar, [&search](const NotificationCenter::Payload& p) {
        if (const std::optional<ResultRow> row = objectAs<ResultRow>(p)) search.findSimilar(*row, std::nullopt, true);
    });
    observe(StudioNotifications::searchSpecificText, [&search](const NotificationCenter::Payload& p) {
        if (const std::optional<QString> text = objectAs<QString>(p)) search.setQuery(*text);
    });
    // No poster attaches a timeline filter today; the receiver stands ready for one.
    observe(StudioNotifications::recentTimelineWindowChanged, [&search](const NotificationCenter::Payload& p) {
        const std::optional<StudioTimelineFilter> filter = objectAs<StudioTimelineFilter>(p);
        if (!filter) return;
        search.setRecentWindow(*filter);
        if (search.navSection().kind() == StudioNavSection::Kind::timeline)
            search.browse(StudioNavSection::timeline(*filter), true);
    });
    observe(StudioNotifications::fileWasRenamed, [&search](const NotificationCenter::Payload& p) {
        const std::optional<QVariantMap> urls = objectAs<QVariantMap>(p);
        if (!urls || !urls->contains(StudioNotifications::oldURLKey) || !urls->contains(StudioNotifications::newURLKey))
            return;
        const QString from = urls->value(StudioNotifications::oldURLKey).toString();
        const QString to = urls->value(StudioNotifications::newURLKey).toString();
        if (from.isEmpty() || to.isEmpty()) return;
        search.handleFileRenamed(from, to);
    });
}

void StudioWindowReceivers::toggleTab(StudioRightDrawerTab tab)
{
    // The toggle acts on what is on screen: a tab the window keeps but does
    // not show (the home page shows no preview) counts as closed.
    const StudioWindowState& state = m_context.state;
    const std::optional<StudioRightDrawerTab> shown =
        StudioDrawerRules::isRightDrawerOpen(m_context) ? state.openRightDrawerTab() : std::nullopt;
    m_context.state.setOpenRightDrawerTab(StudioDrawerRules::toggled(shown, tab, m_context.search.viewMode(),
                                                                     m_context.search.showsPreview(),
                                                                     state.previousRightDrawerTab()));
}

void StudioWindowReceivers::toggleFileInfo(const std::optional<ResultRow>& row)
{
    SearchModel& search = m_context.search;
    // The home page shows no information tab.
    if (StudioDrawerRules::isHomeLaunchpad(m_context)) return;
    const bool shown = StudioDrawerRules::isRightDrawerOpen(m_context) &&
                       m_context.state.openRightDrawerTab() == StudioRightDrawerTab::info;
    // A toggle: the tab on screen closes when asked again for the row it
    // shows (Ctrl+I and the View menu's item send the selected row); asked
    // for another row, it turns to that row.
    const bool sameRow = !row || (search.selectedRow() && search.selectedRow()->id == row->id);
    if (shown && sameRow) {
        toggleTab(StudioRightDrawerTab::info);
        return;
    }
    if (row) {
        search.selectPreviewOverride(*row);
        m_context.state.setOpenRightDrawerTab(StudioRightDrawerTab::info);
        return;
    }
    if (search.isResultsContext()) toggleTab(StudioRightDrawerTab::info);
}

void StudioWindowReceivers::revealMediaPreview(const std::optional<ResultRow>& row)
{
    if (row) m_context.search.select(*row);
    m_context.search.setShowsPreview(true);
    m_context.state.setOpenRightDrawerTab(StudioRightDrawerTab::preview);
    m_context.state.setUserDismissedPreview(false);
}

void StudioWindowReceivers::searchStagedImage(const QString& path)
{
    if (!windowVisible()) return;
    SearchModel& search = m_context.search;
    if (search.navSection().isWorkflow()) search.browse(StudioNavSection::library(), true);
    search.setQueryImage(path);
}

void StudioWindowReceivers::revealPreview(const std::optional<ResultRow>& row)
{
    if (m_context.state.userDismissedPreview()) return;
    if (!StudioDrawerRules::autoReveals(GeneralPreferences::previewAutoRevealMode(), row)) return;
    if (isColumns(m_context)) {
        m_context.search.setShowsPreview(true);
        return;
    }
    if (StudioDrawerRules::isRightDrawerOpen(m_context)) return;
    m_context.search.setShowsPreview(true);
    m_context.state.setOpenRightDrawerTab(StudioRightDrawerTab::preview);
}

// MARK: value observers

void StudioWindowReceivers::observeValues(PreviewPlayback& playback)
{
    connect(&m_context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        if (field == SearchModel::Field::showsPreview) showsPreviewChanged();
        if (field != SearchModel::Field::selection || m_selectionPending) return;
        // The model changes the selection, the navigation flag and the
        // override one after another; the reveal reads them once all are set.
        m_selectionPending = true;
        QMetaObject::invokeMethod(this, [this] { selectionChanged(); }, Qt::QueuedConnection);
    });
    connect(&m_context.state, &StudioWindowState::openRightDrawerTabChanged, this,
            [this](std::optional<StudioRightDrawerTab> tab) { tabChanged(tab); });
    QPointer<PreviewPlayback> player(&playback);
    connect(&playback, &PreviewPlayback::currentRowChanged, this, [this, player] {
        if (player) playbackRowChanged(*player);
    });
}

void StudioWindowReceivers::selectionChanged()
{
    m_selectionPending = false;
    if (!m_context.search.selection() || !m_context.search.navigated()) return;
    revealPreview(m_context.search.selectedRow());
}

void StudioWindowReceivers::showsPreviewChanged()
{
    const bool was = m_showsPreview;
    const bool now = m_context.search.showsPreview();
    m_showsPreview = now;
    if (was == now) return;
    if (was && !now) m_context.state.setUserDismissedPreview(true);
    if (isColumns(m_context)) return;
    const std::optional<StudioRightDrawerTab> tab = m_context.state.openRightDrawerTab();
    if (now && !tab) m_context.state.setOpenRightDrawerTab(StudioRightDrawerTab::preview);
    else if (!now && tab == StudioRightDrawerTab::preview) m_context.state.setOpenRightDrawerTab(std::nullopt);
}

void StudioWindowReceivers::tabChanged(std::optional<StudioRightDrawerTab> tab)
{
    if (isColumns(m_context)) return;
    m_context.search.setShowsPreview(tab == StudioRightDrawerTab::preview);
}

void StudioWindowReceivers::playbackRowChanged(PreviewPlayback& playback)
{
    const std::optional<ResultRow>& row = playback.currentRow();
    const std::optional<QString> id = row ? std::optional<QString>(row->id) : std::nullopt;
    if (id == m_playbackRowID) return;
    m_playbackRowID = id;
    if (!row || row->kind != FileKind::video) return;
    if (isColumns(m_context)) {
        if (m_context.search.showsPreview()) return;
        m_context.search.setShowsPreview(true);
        m_context.state.setUserDismissedPreview(false);
        return;
    }
    if (StudioDrawerRules::isRightDrawerOpen(m_context)) return;
    m_context.search.setShowsPreview(true);
    m_context.state.setOpenRightDrawerTab(StudioRightDrawerTab::preview);
    m_context.state.setUserDismissedPreview(false);
}
