/*
 * Builds the panel as one vertical stack and keeps it in step with the preferences, the clipboard
 * and shelf stores and a background folder scan. The constructor adds the lasting rows; the
 * clipboard strip, shelf row and drives row are inserted and removed later, at places worked out
 * from the rows present. Each program-made show runs refreshData, whose result goes through
 * finishRefresh into the member lists, from which showContent and makeContent rebuild the content
 * area. A tab change rebuilds that area from the lists already held, without a new scan. Results
 * are accepted only if both the generation number and the scan's own cancel flag still allow it.
 */
#include "companion/MenuBarCompanionView.h"

#include "capture/ScreenshotFolder.h"
#include "Platform/MimeApplications.h"
#include "Platform/NotificationCenter.h"
#include "companion/MenuBarCategoryPlaceholder.h"
#include "companion/MenuBarCategorySegmentBar.h"
#include "companion/MenuBarClipboardRow.h"
#include "companion/MenuBarClipboardSection.h"
#include "companion/MenuBarDrivesRow.h"
#include "companion/MenuBarEngineStatusRow.h"
#include "companion/MenuBarQuickIntakeRow.h"
#include "companion/MenuBarRecentDownloadsSection.h"
#include "companion/MenuBarRecentImagesSection.h"
#include "companion/MenuBarRecentScreenshotsSection.h"
#include "companion/MenuBarStagingShelfRow.h"
#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/Formatters.h"
#include "components/OffGuiThread.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "files/ApplicationLauncher.h"
#include "files/ClipboardHistoryStore.h"
#include "components/FileManagerReveal.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/StagingShelfStore.h"
#include "appcore/AppModel.h"
#include "appcore/StudioNotifications.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QStorageInfo>
#include <QLabel>
#include <QPropertyAnimation>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Opens a file or folder with the desktop's default application for its
// type. Reading the associations and starting the program happen on the
// pool; only when no application is registered does the desktop's own
// opener get the file, back on the GUI thread.
void openWithDefaultApplication(const QString& path, QThreadPool* pool)
{
    // The application object is the context here, not the panel, and the lambdas hold only the
    // path. The fallback therefore does not depend on the panel, which may close as soon as an
    // item is clicked.
    OffGuiThread::run<bool>(
        QCoreApplication::instance(),
        [path] {
            const auto application = MimeApplications::defaultFor(MimeApplications::mimeTypesOf(path));
            // False covers two cases: no default application was found, or launching it reported
            // failure. Either one leads to the fallback below.
            return application && ApplicationLauncher::open(*application, {path});
        },
        [path](bool opened) {
            if (!opened) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        },
        pool);
}

// Stretches above and below the row, and at both of its ends, keep the spinner and text centred at
// whatever size the layout gives the area.
QWidget* loadingIndicator(QWidget* parent)
{
    auto* area = new QWidget(parent);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addStretch(1);
    row->addWidget(new ActivitySpinner(ActivitySpinner::Size::small, area));
    auto* label = new QLabel(StringTable::localized(QStringLiteral("Loading recent files…")), area);
    label->setFont(AppTypography::system(11));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, SystemColors::secondary().current());
    label->setPalette(palette);
    row->addWidget(label);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    return area;
}

} // namespace

// An empty Environment leaves the store pointers null and the functions unset, so each use falls
// back to the application's own store or action.
MenuBarCompanionView::MenuBarCompanionView(AppModel& model, MenuBarCompanionCategory initialCategory,
                                           CompanionActions actions, QWidget* parent)
    : MenuBarCompanionView(model, initialCategory, std::move(actions), Environment{}, parent)
{
}

MenuBarCompanionView::MenuBarCompanionView(AppModel& model, MenuBarCompanionCategory initialCategory,
                                           CompanionActions actions, Environment environment, QWidget* parent)
    : QWidget(parent), m_model(model), m_actions(std::move(actions)), m_environment(std::move(environment)),
      m_selectedCategory(initialCategory)
{
    // The order in which rows are added below is their order on screen. Later insertions count
    // from m_contentArea or from the top, so a row added here in a new place can shift them.
    setFixedWidth(panelWidth);
    const QList<MenuBarCompanionCategory> categories = activeCategories();
    // A stored tab that has since been turned off is not shown (the stored
    // choice itself stays until the user picks a tab).
    if (!categories.contains(m_selectedCategory)) m_selectedCategory = categories.first();

    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(14, 10, 14, 6);
    m_stack->setSpacing(10);
    // The widget's minimum and maximum size follow the layout, so the panel's height changes as
    // optional rows come and go.
    m_stack->setSizeConstraint(QLayout::SetMinAndMaxSize);

    if (MenuBarPreferences::showQuickIntake()) {
        m_quickIntakeRow = new MenuBarQuickIntakeRow(m_actions.onSnipText, this);
        m_stack->addWidget(m_quickIntakeRow);
    }
    // A single tab needs no bar. m_segmentBar then stays null, which is why its other users test
    // it first.
    if (categories.size() >= 2) {
        m_segmentBar = new MenuBarCategorySegmentBar(
            categories, m_selectedCategory, [this](MenuBarCompanionCategory category) {
                // Only a pick made in the bar is written to the preferences. The fallbacks in the
                // constructor and in refreshData change m_selectedCategory alone, so the stored
                // choice survives them.
                selectCategory(category);
                MenuBarPreferences::setActiveCategory(category);
            },
            this);
        m_stack->addWidget(m_segmentBar);
    }
    m_contentArea = new QWidget(this);
    // The 28 is the stack's left and right margin of 14 each: 350 - 28 = 322 points for the
    // content. A change to the margins must be repeated here.
    m_contentArea->setFixedSize(panelWidth - 28, contentHeight);
    auto* areaLayout = new QVBoxLayout(m_contentArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_contentArea);
    if (MenuBarPreferences::showEngineStatus()) {
        m_engineStatusRow = new MenuBarEngineStatusRow(m_model, m_actions.onPauseChanged, m_actions.onIndexNow, this);
        m_stack->addWidget(m_engineStatusRow);
    }

    // The open list and the strip both show the history, so both are updated. The section exists
    // only while its tab is selected, hence the test.
    connect(&clipboard(), &ClipboardHistoryStore::itemsChanged, this, [this] {
        if (m_clipboardSection) m_clipboardSection->setItems(clipboard().items());
        updateClipboardStrip();
    });
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    for (auto signal : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::maskTitlesChanged,
                        &PrivacyShieldStore::redactSensitiveTextChanged})
        connect(&shield, signal, this, [this] {
            // The strip must go first: updateClipboardStrip keeps a strip whose item is unchanged,
            // and that one would go on showing the title made under the old shield settings.
            dropClipboardStrip();
            updateClipboardStrip();
        });
    // The signals connected above report only later changes, so the present state of both stores
    // is read once here.
    updateClipboardStrip();
    connect(&shelf(), &StagingShelfStore::stagedRowsChanged, this, &MenuBarCompanionView::updateStagingShelfRow);
    updateStagingShelfRow();
    // m_isLoading is still true, so this shows the loading indicator, or the clipboard list if
    // that is the selected tab. The scan itself waits for the show event.
    showContent(false);
}

// The worker may still be running when the panel goes. It holds its own shared reference to the
// flag, so setting it here reaches the worker and the flag outlives the panel.
MenuBarCompanionView::~MenuBarCompanionView() { cancelRefresh(); }

ClipboardHistoryStore& MenuBarCompanionView::clipboard() const
{
    return m_environment.clipboard ? *m_environment.clipboard : ClipboardHistoryStore::shared();
}

StagingShelfStore& MenuBarCompanionView::shelf() const
{
    return m_environment.shelf ? *m_environment.shelf : StagingShelfStore::shared();
}

// The result is never empty, and the constructor and refreshData rely on that when they take
// first().
QList<MenuBarCompanionCategory> MenuBarCompanionView::activeCategories()
{
    QList<MenuBarCompanionCategory> categories;
    if (MenuBarPreferences::showRecentDownloads()) categories << MenuBarCompanionCategory::downloads;
    if (MenuBarPreferences::showScreenshots()) categories << MenuBarCompanionCategory::screenshots;
    if (MenuBarPreferences::showRecentImages()) categories << MenuBarCompanionCategory::images;
    if (MenuBarPreferences::showClipboardHistory()) categories << MenuBarCompanionCategory::clipboard;
    if (categories.isEmpty()) categories << MenuBarCompanionCategory::downloads;
    return categories;
}

// Lists that were not requested stay empty. After a cancel the lists may be only partly filled, so
// the caller must ask the flag again before using them, as refreshData does.
RecentFileLists MenuBarCompanionView::scanFolders(const RecentScanRequest& request,
                                                  const RecentScanCancelled& isCancelled,
                                                  const RecentFileProvider& files)
{
    const RecentFolders folders = RecentFolders::standard();
    RecentFileLists lists;
    lists.downloadsFolder = folders.downloads;
    if (request.downloads) lists.downloads = RecentDownloadsScanner::fetch(request.limit, folders, files, isCancelled);
    if (request.screenshots)
        lists.screenshots = RecentScreenshotsScanner::fetch(
            request.limit, ScreenshotFolder::resolve(ScreenshotFolder::Places::standard()), folders, files, isCancelled);
    if (request.images) lists.images = RecentImagesScanner::fetch(request.limit, folders, files, isCancelled);
    if (request.drives && !isCancelled()) {
        // Each drive is taken by value because its detail text is filled in below before it joins
        // the list.
        for (DetectedStorageLocation drive : ConnectedStorageDetector::detectAvailableLocations()) {
            if (isCancelled()) break;
            // For a plain directory QStorageInfo describes the file system that contains it. If
            // nothing is mounted at /media/stick, for example, rootPath() may be "/", which
            // differs from the drive's path, and the entry is skipped instead of showing the
            // system disk's free space.
            const QStorageInfo storage(drive.path);
            // Only what is mounted there now; an empty mount point is no drive.
            if (!storage.isValid() || !storage.isReady() || storage.rootPath() != drive.path) continue;
            drive.detail = StringTable::formatted(QStringLiteral("%@ free"), {Formatters::byteCount(storage.bytesAvailable())});
            lists.drives << drive;
        }
    }
    return lists;
}

void MenuBarCompanionView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a window is restored. Only
    // a show made by the program starts a scan, and hideEvent draws the same line for cancelling.
    if (!event->spontaneous()) refreshData();
}

void MenuBarCompanionView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) cancelRefresh();
}

void MenuBarCompanionView::refreshData()
{
    cancelRefresh();
    // The clipboard is not part of the folder scan, so it is checked here on the calling thread.
    clipboard().checkPasteboard();
    // Preferences can change after the panel was built. Only the selection is corrected here; the
    // bar keeps the tabs it was created with.
    const QList<MenuBarCompanionCategory> categories = activeCategories();
    if (!categories.contains(m_selectedCategory)) {
        m_selectedCategory = categories.first();
        if (m_segmentBar) m_segmentBar->setSelected(m_selectedCategory);
        showContent(false);
    }

    RecentScanRequest request;
    request.limit = MenuBarPreferences::recentDownloadsCount();
    request.downloads = MenuBarPreferences::showRecentDownloads();
    request.screenshots = MenuBarPreferences::showScreenshots();
    request.images = MenuBarPreferences::showRecentImages();
    request.drives = MenuBarPreferences::showDriveRadar();

    // Every scan gets a flag of its own, shared by the panel and the worker. With one common flag,
    // clearing it for a new scan would also revive the old one.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_cancel = cancel;
    const quint64 generation = ++m_generation;
    m_scanning = true;
    // The function is copied out of the environment so that the worker never touches the panel,
    // which can be destroyed while the scan runs.
    auto scan = m_environment.scan;
    OffGuiThread::run<std::optional<RecentFileLists>>(
        this,
        [scan, request, cancel]() -> std::optional<RecentFileLists> {
            // Relaxed order is enough because the flag protects no other data; a scan that sees it
            // slightly late merely reads a little longer.
            const RecentScanCancelled isCancelled = [cancel] { return cancel->load(std::memory_order_relaxed); };
            RecentFileLists lists = scan ? scan(request, isCancelled) : scanFolders(request, isCancelled);
            if (isCancelled()) return std::nullopt;
            return lists;
        },
        [this, generation, cancel](const std::optional<RecentFileLists>& lists) {
            // If scan 1 is replaced by scan 2, m_generation is 2 when scan 1 reports, so 1 is
            // turned away. It must return before touching m_scanning, which by then speaks for
            // scan 2.
            if (generation != m_generation) return;
            // This is the latest scan, but it may still have been cancelled after the worker
            // handed over its lists and before this ran. The flag is therefore read once more
            // below.
            m_scanning = false;
            // Cancelled: nothing of the panel changes.
            if (!lists || cancel->load()) return;
            finishRefresh(*lists);
        },
        m_environment.pool);
}

// Does not wait for the worker, and may be called when nothing is running. The generation stays as
// it is, so a cancelled scan with no successor is dropped by its flag, not by its number.
// m_isLoading is left alone too: a panel hidden before its first result still shows the indicator
// until a later scan finishes.
void MenuBarCompanionView::cancelRefresh()
{
    if (m_cancel) m_cancel->store(true);
    m_cancel.reset();
    m_scanning = false;
}

void MenuBarCompanionView::finishRefresh(const RecentFileLists& lists)
{
    m_recentDownloads = lists.downloads;
    m_recentScreenshots = lists.screenshots;
    m_recentImages = lists.images;
    m_drives = lists.drives;
    m_downloadsFolder = lists.downloadsFolder;
    // Nothing sets this back to true, so the indicator appears only before the first finished
    // scan. Later scans leave the previous lists visible until the new ones arrive.
    m_isLoading = false;
    // The lists must be stored before this call, since makeContent reads them. It rebuilds the
    // clipboard tab as well, which gets its feedback back from m_clipboardFeedback.
    showContent(false);
    updateDrivesRow();
}

void MenuBarCompanionView::selectCategory(MenuBarCompanionCategory category)
{
    // The bar is set even when the category is unchanged, so its selection cannot drift from the
    // panel's. Only a real change rebuilds the content and fades it in.
    if (m_segmentBar) m_segmentBar->setSelected(category);
    if (category == m_selectedCategory) return;
    m_selectedCategory = category;
    showContent(true);
}

// Creates the widget for the selected tab and records its kind in m_shownContent. Placing it and
// retiring the old widget is left to showContent.
QWidget* MenuBarCompanionView::makeContent()
{
    // The previous section is about to be deleted. Without this reset, the itemsChanged handler
    // and the feedback code would call into a dead widget after a tab change.
    m_clipboardSection = nullptr;
    // The clipboard comes before the loading test because its items are in the store already and
    // do not depend on the scan.
    if (m_selectedCategory == MenuBarCompanionCategory::clipboard) {
        m_shownContent = Content::clipboard;
        m_clipboardSection = new MenuBarClipboardSection(
            [this](const ClipboardHistoryItem& item) { restoreClipboardItem(item); },
            [this] { clearClipboardHistory(); }, m_contentArea);
        m_clipboardSection->setItems(clipboard().items());
        m_clipboardSection->setFeedback(m_clipboardFeedback);
        return m_clipboardSection;
    }
    if (m_isLoading) {
        m_shownContent = Content::loading;
        return loadingIndicator(m_contentArea);
    }
    // The parameters are generic because downloads and media items are different types; both have
    // a path, which is all that is needed.
    auto open = [this](const auto& item) { openItem(item.path); };
    auto reveal = [this](const auto& item) { revealItem(item.path); };
    const MenuBarCard::Services& services = m_environment.cards;
    auto placeholder = [this](const char* title, const char* icon) {
        m_shownContent = Content::placeholder;
        return new MenuBarCategoryPlaceholder(StringTable::localized(QString::fromUtf8(title)),
                                              QString::fromLatin1(icon), m_contentArea);
    };
    // Set before the switch so that an empty list can override it: the placeholder lambda changes
    // it to Content::placeholder.
    m_shownContent = Content::section;
    switch (m_selectedCategory) {
    case MenuBarCompanionCategory::downloads:
        if (m_recentDownloads.isEmpty()) return placeholder("No Recent Downloads", "arrow.down.circle");
        return new MenuBarRecentDownloadsSection(m_recentDownloads, open, reveal, [this] { openDownloadsFolder(); },
                                                 services, m_contentArea);
    case MenuBarCompanionCategory::screenshots:
        if (m_recentScreenshots.isEmpty()) return placeholder("No Recent Screenshots", "camera.viewfinder");
        return new MenuBarRecentScreenshotsSection(m_recentScreenshots, m_actions.onSnipText, open, reveal, services,
                                                   m_contentArea);
    case MenuBarCompanionCategory::images:
        if (m_recentImages.isEmpty()) return placeholder("No Recent Images", "photo.on.rectangle");
        return new MenuBarRecentImagesSection(m_recentImages, open, reveal, services, m_contentArea);
    // The clipboard tab has already returned near the top of the method, so this branch is not
    // taken.
    case MenuBarCompanionCategory::clipboard: break;
    }
    return nullptr;
}

void MenuBarCompanionView::showContent(bool animated)
{
    if (m_contentWidget) {
        // A hidden widget takes no room in a layout, so the old content can wait for the event
        // loop to delete it without sharing the area with the new one.
        m_contentWidget->hide();
        m_contentWidget->deleteLater();
    }
    m_contentWidget = makeContent();
    m_contentArea->layout()->addWidget(m_contentWidget);
    m_contentWidget->show();
    if (!animated) return;
    // A tab change fades the new content in with a short ease-out.
    auto* fade = new QGraphicsOpacityEffect(m_contentWidget);
    // The widget takes ownership of the effect, and the animation is a child of the effect, so
    // both go when the content is deleted.
    m_contentWidget->setGraphicsEffect(fade);
    auto* animation = new QPropertyAnimation(fade, "opacity", fade);
    // Reduced motion halves the fade from 80 to 40 milliseconds; it does not skip it.
    animation->setDuration(PlatformFlags::shared().reduceMotion() ? 40 : 80);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // The effect is taken off at the end so that later paints no longer pass through it. The
    // guarded pointer covers content that has been replaced in the meantime.
    QPointer<QWidget> target = m_contentWidget;
    connect(animation, &QPropertyAnimation::finished, this, [target] {
        if (target) target->setGraphicsEffect(nullptr);
    });
    animation->start();
}

// Compares whether a row is wanted with whether one exists and acts only on a difference, so
// staging further items does not rebuild the row.
void MenuBarCompanionView::updateStagingShelfRow()
{
    const bool wanted = MenuBarPreferences::showStagingShelf() && !shelf().stagedRows().isEmpty();
    if (wanted == (m_stagingShelfRow != nullptr)) return;
    if (!wanted) {
        delete m_stagingShelfRow;
        m_stagingShelfRow = nullptr;
        return;
    }
    m_stagingShelfRow = new MenuBarStagingShelfRow(
        [this] {
            if (m_actions.onDismissMenu) m_actions.onDismissMenu();
            if (m_environment.toggleStagingShelf) m_environment.toggleStagingShelf();
            else NotificationCenter::defaultCenter().post(StudioNotifications::toggleStagingHUD, {});
        },
        [this] { shelf().clear(); }, this);
    // Below the content area and the drives, above the engine-status row.
    const int below = m_drivesRow ? m_stack->indexOf(m_drivesRow) : m_stack->indexOf(m_contentArea);
    // The index is looked up each time because optional rows above shift it. With quick intake,
    // tabs and content at 0, 1 and 2, the row goes to 3; with a drives row at 3, it goes to 4.
    m_stack->insertWidget(below + 1, m_stagingShelfRow);
}

// The strip shows the first item of the history. It is kept while that item stays the same and
// replaced when another takes its place.
void MenuBarCompanionView::updateClipboardStrip()
{
    const QList<ClipboardHistoryItem> items = clipboard().items();
    const bool wanted =
        MenuBarPreferences::showClipboardHistory() && MenuBarPreferences::showClipboardPill() && !items.isEmpty();
    // The order of the tests matters: items.first() is reached only when the strip is wanted, and
    // that implies a list that is not empty.
    if (m_clipboardStrip && (!wanted || m_clipboardStrip->item() != items.first())) dropClipboardStrip();
    if (!wanted || m_clipboardStrip) return;
    // The click handler holds its own copy, so it restores the item the strip shows even if the
    // history has changed since.
    const ClipboardHistoryItem latest = items.first();
    m_clipboardStrip = new MenuBarClipboardRow(latest, [this, latest] { restoreClipboardItem(latest); }, this);
    m_clipboardStrip->setObjectName(QStringLiteral("clipboardStrip"));
    // The title is worked out once, when the strip is made. Later shield changes reach it only
    // through the drop and rebuild connected in the constructor.
    const PrivacyShieldStore& store = PrivacyShieldStore::shared();
    m_clipboardStrip->setShownTitle(MenuBarClipboardSection::shownTitle(
        latest, {store.isActive(), store.maskTitles(), store.redactSensitiveText()}));
    // At the top, under the quick-intake row when there is one.
    m_stack->insertWidget(m_quickIntakeRow ? 1 : 0, m_clipboardStrip);
}

void MenuBarCompanionView::dropClipboardStrip()
{
    // Later: the strip may be the sender of the click that got here.
    if (!m_clipboardStrip) return;
    // The old strip leaves the layout and the screen at once, although its deletion waits.
    // Clearing the pointer lets updateClipboardStrip put a new one in its place within the same
    // call.
    m_stack->removeWidget(m_clipboardStrip);
    m_clipboardStrip->hide();
    m_clipboardStrip->deleteLater();
    m_clipboardStrip = nullptr;
}

void MenuBarCompanionView::updateDrivesRow()
{
    // The row is rebuilt after every finished scan, as the drives and their free space may both
    // have changed.
    if (m_drivesRow) {
        m_stack->removeWidget(m_drivesRow);
        m_drivesRow->hide();
        m_drivesRow->deleteLater();
        m_drivesRow = nullptr;
    }
    // The preference is asked again because it may have been switched off since the scan was
    // requested.
    if (!MenuBarPreferences::showDriveRadar() || m_drives.isEmpty()) return;
    m_drivesRow = new MenuBarDrivesRow(m_drives, [this](const QString& path) { openItem(path); }, this);
    m_drivesRow->setObjectName(QStringLiteral("drives"));
    // Right under the content area, above the staging-shelf row.
    m_stack->insertWidget(m_stack->indexOf(m_contentArea) + 1, m_drivesRow);
}

// Also serves the drives row and the downloads folder, so the path may be a directory. The popup
// is dismissed before the opening starts; without an override in the environment, the work goes to
// the pool.
void MenuBarCompanionView::openItem(const QString& path)
{
    if (m_actions.onDismissMenu) m_actions.onDismissMenu();
    if (m_environment.openFile) m_environment.openFile(path);
    else openWithDefaultApplication(path, m_environment.pool);
}

void MenuBarCompanionView::revealItem(const QString& path)
{
    if (m_actions.onDismissMenu) m_actions.onDismissMenu();
    if (m_environment.revealFile) m_environment.revealFile(path);
    else FileManagerReveal::show({path});
}

void MenuBarCompanionView::openDownloadsFolder()
{
    // The folder the scan resolved; the "Folder" button only shows after it.
    if (m_downloadsFolder.isEmpty()) return;
    openItem(m_downloadsFolder);
}

// Used by the list and the strip alike. The feedback is kept in the panel because a strip click
// can come while no section exists; the section made later still shows it. It stays until the next
// restore or clear replaces it.
void MenuBarCompanionView::restoreClipboardItem(const ClipboardHistoryItem& item)
{
    m_clipboardFeedback = StringTable::localized(clipboard().restore(item) ? QStringLiteral("Copied to clipboard")
                                                                           : QStringLiteral("Couldn’t copy this item"));
    if (m_clipboardSection) m_clipboardSection->setFeedback(m_clipboardFeedback);
}

void MenuBarCompanionView::clearClipboardHistory()
{
    clipboard().clearHistory();
    m_clipboardFeedback = StringTable::localized(QStringLiteral("History cleared"));
    if (m_clipboardSection) {
        // The list is handed over again here, so the section matches the cleared store before the
        // feedback appears and does not depend on the signal for that.
        m_clipboardSection->setItems(clipboard().items());
        m_clipboardSection->setFeedback(m_clipboardFeedback);
    }
}

QList<QFont> MenuBarCompanionView::warmUpFonts()
{
    // A size or weight missing from this table only means that its first use loads the font then,
    // so the table should follow the fonts the rows use. The loading label, for example, uses the
    // 11-pixel normal face.
    struct Face {
        double pixels;
        QFont::Weight weight;
    };
    // The tab bar (10.5 px, normal and selected), the status row and its
    // buttons, the cards' titles, details and badges, the menu rows below.
    static constexpr Face faces[] = {{10.5, QFont::Normal}, {10.5, QFont::DemiBold}, {10.5, QFont::Medium},
                                     {11.5, QFont::DemiBold}, {10, QFont::Normal},   {10, QFont::DemiBold},
                                     {11, QFont::Normal},     {11, QFont::Medium},   {11, QFont::Bold},
                                     {9, QFont::DemiBold},    {13, QFont::Normal}};
    QList<QFont> fonts;
    for (const Face& face : faces) fonts.append(AppTypography::system(face.pixels, face.weight));
    return fonts;
}

void MenuBarCompanionView::warmUp(const QList<QFont>& fonts)
{
    // Contains the letters of the tab names, the digits and some punctuation. The ellipsis is
    // there because elided titles need its glyph too.
    const QString sample = QStringLiteral("Downloads Screenshots Images Clipboard 0123456789 %:/-\u2026");
    // Painting into a QImage is allowed outside the GUI thread, which this needs because it may
    // run on the pool.
    QImage image(256, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const QFont& font : fonts) {
        const QFontMetricsF metrics(font);
        // The results of the measuring and eliding are thrown away; the calls matter for the font
        // data they load. The sample is far wider than 100 pixels in these sizes, so the text
        // really is shortened.
        metrics.horizontalAdvance(sample);
        metrics.elidedText(sample, Qt::ElideRight, 100);
        painter.setFont(font);
        // drawText takes the baseline, so the ascent as y puts the top of the text at the image's
        // upper edge. At y = 0 most of each letter would lie outside the image.
        painter.drawText(QPointF(0, metrics.ascent()), sample);
    }
}
