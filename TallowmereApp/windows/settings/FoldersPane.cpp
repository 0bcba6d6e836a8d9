// FoldersPane: the Indexed Folders pane's sections and rows, and the drive
// listing that feeds its "Connected drives" section.
#include "settings/FoldersPane.h"

#include "Platform/PathText.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/ElidedLabel.h"
#include "components/OffGuiThread.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "index/FolderSelection.h"
#include "settings/FolderStatusRow.h"
#include "settings/InlineConfirmButton.h"
#include "settings/SettingsAnchor.h"
#include "settings/SettingsBackend.h"
#include "settings/SettingsEmptyRow.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsRowDivider.h"
#include "settings/SettingsRowLabel.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsState.h"
#include "settings/SettingsStatusLabel.h"
#include "settings/TypeExclusionsEditor.h"
#include "appcore/AppModel.h"
#include "appcore/FolderDiagnostic.h"
#include "appcore/LogText.h"
#include "folders/MountWatcher.h"

#include <QApplication>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
}

QLabel* label(const QString& text, const QFont& font, const TokenColor& color, QWidget* parent)
{
    auto* shown = new QLabel(text, parent);
    shown->setFont(font);
    QPalette palette = shown->palette();
    palette.setColor(QPalette::WindowText, color.current());
    shown->setPalette(palette);
    return shown;
}

const TokenColor& toneColor(IndexingRowState::Tone tone)
{
    switch (tone) {
    case IndexingRowState::Tone::orange: return SystemColors::orange();
    case IndexingRowState::Tone::green: return SystemColors::green();
    case IndexingRowState::Tone::secondary: return SystemColors::secondary();
    case IndexingRowState::Tone::accent: break;
    }
    return SystemColors::accent();
}

// A rounded plate behind a group of controls: the orange banner over the
// pane while some chosen folder cannot be read (with a hairline border), and
// the faint plate of each skipped folder.
class Plate : public QWidget {
public:
    Plate(double radius, const TokenColor& tint, double fill, double border, QWidget* parent)
        : QWidget(parent), m_radius(radius), m_tint(tint), m_fill(fill), m_border(border)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = ComponentPainter::rounded(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), m_radius);
        if (m_border > 0)
            ComponentPainter::fillAndStroke(painter, shape, ComponentPainter::color(m_tint, m_fill),
                                            ComponentPainter::color(m_tint, m_border), 0.5);
        else
            painter.fillPath(shape, ComponentPainter::color(m_tint, m_fill));
    }

private:
    double m_radius;
    TokenColor m_tint;
    double m_fill;
    double m_border;
};

QWidget* listHolder(const SettingsEntry& entry, QVBoxLayout*& list, QWidget* parent)
{
    auto* anchor = new SettingsAnchor(entry, parent);
    list = new QVBoxLayout(anchor);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    return anchor;
}

// The drives under the mount roots and the canonical path of each; runs on
// the pool, as listing a mount root and resolving a mount can block.
QList<FoldersPane::Drive> listDrives(const QStringList& roots)
{
    QList<FoldersPane::Drive> drives;
    for (const QString& root : roots)
        for (const DetectedStorageLocation& location : ConnectedStorageDetector::detectAvailableLocations(root))
            drives << FoldersPane::Drive{location, FolderSelection::canonicalURL(location.path)};
    return drives;
}

} // namespace

FoldersPane::FoldersPane(SettingsContext& context, QWidget* parent)
    : SettingsPane(SettingsTab::folders, context, parent), m_mountRoots(FolderDiagnostic::mountRoots())
{
    buildBanner();
    buildIndexing();
    buildFolders();
    buildDrives();
    buildExclusions();
    buildPermissions();
    AppModel& model = context.model;
    connect(&model, &AppModel::settingsChanged, this, &FoldersPane::scheduleUpdate);
    connect(&model, &AppModel::statusChanged, this, &FoldersPane::scheduleUpdate);
    connect(&model, &AppModel::downloadChanged, this, &FoldersPane::scheduleUpdate);
    connect(&context.state, &SettingsState::changed, this, &FoldersPane::scheduleUpdate);
    connect(&context.state, &SettingsState::summariesChanged, this, &FoldersPane::scheduleUpdate);
    updateAll();
    detectDrives();
}

// The skipped-types field hands its text over as it is hidden while the
// pane is torn down; the settings change that follows must not reach this
// pane's slots once its own members are gone.
FoldersPane::~FoldersPane()
{
    disconnect(&context().model, nullptr, this, nullptr);
    disconnect(&context().state, nullptr, this, nullptr);
}

void FoldersPane::reload()
{
    SettingsPane::reload();
    updateAll();
}

void FoldersPane::scheduleUpdate()
{
    if (m_updateQueued) return;
    m_updateQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_updateQueued = false;
        updateAll();
    });
}

void FoldersPane::updateAll()
{
    updateBanner();
    updateIndexing();
    updateFolders();
    updateDrives();
    m_typeEditor->setTypes(context().model.settings().excludedTypes);
    updateSkipFolders();
    updatePermissions();
}

void FoldersPane::refreshLater()
{
    QPointer<SettingsState> state = &context().state;
    QTimer::singleShot(0, &context().state, [state] {
        if (state) state->refresh();
    });
}

// ---- banner ----

void FoldersPane::buildBanner()
{
    m_banner = new Plate(12, SystemColors::orange(), 0.08, 0.25, this);
    m_banner->setObjectName(QStringLiteral("foldersBanner"));
    auto* row = new QHBoxLayout(m_banner);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    auto* lock = new QLabel(m_banner);
    lock->setFixedWidth(28);
    lock->setAlignment(Qt::AlignCenter);
    lock->setPixmap(SymbolIcons::pixmap(QStringLiteral("lock.fill"), 15, SystemColors::orange().current(), devicePixelRatioF()));
    row->addWidget(lock);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_bannerTitle = label(QString(), AppTypography::system(13, QFont::DemiBold, AppTypography::Design::standard, true),
                          SystemColors::primary(), m_banner);
    m_bannerText = label(QString(), AppTypography::system(11), SystemColors::secondary(), m_banner);
    m_bannerText->setWordWrap(true);
    texts->addWidget(m_bannerTitle);
    texts->addWidget(m_bannerText);
    row->addLayout(texts, 1);
    row->addSpacing(12);
    auto* grant = new SmoothActionButton(say("Grant Access\u2026"), true, m_banner);
    grant->setObjectName(QStringLiteral("bannerGrant"));
    connect(grant, &QAbstractButton::clicked, this, &FoldersPane::unlockAll);
    row->addWidget(grant);
    addSection(m_banner);
}

void FoldersPane::updateBanner()
{
    const QStringList blocked = IndexingRowState::blocked(context().model.status());
    m_banner->setVisible(!blocked.isEmpty());
    if (blocked.isEmpty()) return;
    m_bannerTitle->setText(StringTable::formatted(QStringLiteral("Tallow can't read %lld folders"), {qint64(blocked.size())}));
    m_bannerText->setText(StringTable::formatted(QStringLiteral("macOS is blocking %@. Grant access to search it."),
                                                 {IndexingRowState::blockedNames(blocked)}));
}

void FoldersPane::unlockAll()
{
    QPointer<SettingsState> state = &context().state;
    context().backend.unlockAllUnreadableFolders([state](int) {
        if (state) state->refresh();
    });
}

// ---- indexing ----

void FoldersPane::buildIndexing()
{
    auto* section = new SettingsSection(QStringLiteral("Indexing"), QString(), this);
    auto* row = new SettingsAnchor(SettingsCatalog::entry(QStringLiteral("indexingStatus")), section);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    m_statusSymbol = new QLabel(row);
    m_statusSymbol->setObjectName(QStringLiteral("indexingSymbol"));
    m_statusSymbol->setFixedWidth(28);
    m_statusSymbol->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_statusSymbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_statusLine = label(QString(), AppTypography::system(13, QFont::Medium, AppTypography::Design::standard, true),
                         SystemColors::primary(), row);
    m_statusLine->setObjectName(QStringLiteral("indexingStatusLine"));
    m_waiting = label(QString(), AppTypography::system(11), SystemColors::secondary(), row);
    m_waiting->setObjectName(QStringLiteral("indexingWaiting"));
    m_waiting->setWordWrap(true);
    m_progress = new QProgressBar(row);
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(240);
    m_progress->setFixedHeight(6);
    m_metrics = label(QString(), AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true),
                      SystemColors::secondary(), row);
    m_metrics->setObjectName(QStringLiteral("indexingMetrics"));
    for (QWidget* line : std::initializer_list<QWidget*>{m_statusLine, m_waiting, m_progress, m_metrics}) texts->addWidget(line);
    layout->addLayout(texts, 1);
    layout->addSpacing(12);

    auto* resume = new SmoothActionButton(say("Resume"), true, row);
    resume->setObjectName(QStringLiteral("indexingResume"));
    connect(resume, &QAbstractButton::clicked, this, [this] { context().backend.setIndexingPaused(false); });
    auto* indexNow = new SmoothActionButton(say("Index Now"), true, row);
    indexNow->setObjectName(QStringLiteral("indexingIndexNow"));
    indexNow->setToolTip(say("Index this backlog once on battery. Your battery setting doesn't change."));
    connect(indexNow, &QAbstractButton::clicked, this, [this] { context().backend.indexNowOnBattery(); });
    auto* pause = new SmoothActionButton(say("Pause"), false, row);
    pause->setObjectName(QStringLiteral("indexingPause"));
    connect(pause, &QAbstractButton::clicked, this, [this] { context().backend.setIndexingPaused(true); });
    m_resume = resume;
    m_indexNow = indexNow;
    m_pause = pause;
    for (QAbstractButton* button : {m_resume, m_indexNow, m_pause}) layout->addWidget(button);
    m_rescan = new InlineConfirmButton(say("Rescan"), say("Rescanning"), false, [this] {
        context().backend.rescan();
        refreshLater();
    }, row);
    m_rescan->setObjectName(QStringLiteral("rescanButton"));
    layout->addWidget(m_rescan);
    section->addRow(row);
    addSection(section);
}

void FoldersPane::updateIndexing()
{
    const AppModel& model = context().model;
    m_indexing = IndexingRowState::make(model);
    m_statusSymbol->setProperty("symbol", m_indexing.symbol);
    m_statusSymbol->setPixmap(SymbolIcons::pixmap(m_indexing.symbol, 17, toneColor(m_indexing.tone).current(),
                                                  devicePixelRatioF()));
    m_statusLine->setText(model.statusLine());
    m_waiting->setVisible(m_indexing.waitingText.has_value());
    if (m_indexing.waitingText) m_waiting->setText(IndexingRowState::waitingReason(*m_indexing.waitingText));
    const std::optional<double> progress = model.progress();
    m_progress->setVisible(progress.has_value());
    if (progress) m_progress->setValue(int(std::clamp(*progress, 0.0, 1.0) * 1000));
    m_metrics->setText(IndexingRowState::metrics(model.indexBreakdown()));
    m_resume->setVisible(m_indexing.action == IndexingRowState::Action::resume);
    m_indexNow->setVisible(m_indexing.action == IndexingRowState::Action::indexNow);
    m_pause->setVisible(m_indexing.action == IndexingRowState::Action::pause);
    m_rescan->setEnabled(m_indexing.rescanEnabled);
    m_rescan->setToolTip(m_indexing.rescanTooltip);
}

// ---- chosen folders ----

void FoldersPane::buildFolders()
{
    auto* section = new SettingsSection(QStringLiteral("Folders"), QString(), this);
    auto* add = new SmoothActionButton(say("Add Folder\u2026"), true, section);
    add->setObjectName(QStringLiteral("addFolderButton"));
    connect(add, &QAbstractButton::clicked, this, [this] {
        if (context().state.addFolders) context().state.addFolders();
    });
    section->setAccessory(add);
    section->addRow(listHolder(SettingsCatalog::entry(QStringLiteral("folders")), m_folderList, section));
    addSection(section);
}

QList<FolderStatusRow*> FoldersPane::folderRows() const
{
    QList<FolderStatusRow*> rows;
    for (int i = 0; i < m_folderList->count(); ++i)
        if (QWidget* holder = m_folderList->itemAt(i)->widget())
            if (auto* row = holder->findChild<FolderStatusRow*>()) rows << row;
    return rows;
}

void FoldersPane::updateFolders()
{
    const auto& summaries = context().state.summaries();
    if (m_folderListBuilt && summaries == m_shownSummaries) return;
    m_folderListBuilt = true;
    m_shownSummaries = summaries;
    clear(m_folderList);
    QWidget* holder = m_folderList->parentWidget();
    if (!summaries) {
        auto* waiting = new QWidget(holder);
        auto* layout = new QVBoxLayout(waiting);
        layout->setContentsMargins(16, 16, 16, 16);
        auto* busy = new QProgressBar(waiting);
        busy->setObjectName(QStringLiteral("foldersLoading"));
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setFixedHeight(6);
        layout->addWidget(busy);
        m_folderList->addWidget(waiting);
        return;
    }
    if (summaries->empty()) {
        m_folderList->addWidget(new SettingsEmptyRow(say("No folders yet. Tallow only searches the folders you add."), holder));
        return;
    }
    bool first = true;
    for (const Engine::RootSummary& summary : *summaries) {
        if (!first) m_folderList->addWidget(new SettingsRowDivider(holder));
        first = false;
        auto* padded = new QWidget(holder);
        auto* layout = new QVBoxLayout(padded);
        layout->setContentsMargins(16, 10, 16, 10);
        const QString path = summary.path;
        layout->addWidget(new FolderStatusRow(summary, context().backend, [this, path] { removeFolder(path); }, padded));
        m_folderList->addWidget(padded);
    }
}

// The removal is undone by putting the folder back where it was, with the
// skipped folders inside it that the removal dropped; anything else changed
// since stays as it is now.
void FoldersPane::removeFolder(const QString& path)
{
    AppModel* model = &context().model;
    SettingsBackend* backend = &context().backend;
    const QStringList roots = model->settings().roots;
    const qsizetype place = roots.indexOf(path);
    QStringList skipsInside;
    for (const QString& skip : model->settings().excludedFolders)
        if (FolderSelection::isInside(skip, path)) skipsInside << skip;
    backend->removeFolder(path);
    backend->toastWithAction(StringTable::formatted(QStringLiteral("Stopped searching '%@'"), {PathText::lastComponent(path)}),
                             QStringLiteral("folder.badge.minus"), say("Undo"), [model, backend, path, place, skipsInside] {
                                 QStringList now = model->settings().roots;
                                 if (now.contains(path)) return;
                                 now.insert(std::clamp<qsizetype>(place, 0, now.size()), path);
                                 QStringList skips = model->settings().excludedFolders;
                                 for (const QString& skip : skipsInside)
                                     if (!skips.contains(skip)) skips << skip;
                                 backend->applyFolders(now, skips);
                             });
}

// ---- connected drives ----

void FoldersPane::buildDrives()
{
    m_drivesSection = new SettingsSection(QStringLiteral("Connected drives"), QString(), this);
    m_drivesSection->setObjectName(QStringLiteral("drivesSection"));
    m_drivesSection->addRow(listHolder(SettingsCatalog::entry(QStringLiteral("connectedStorage")), m_driveList, m_drivesSection));
    m_drivesSection->setVisible(false);
    addSection(m_drivesSection);
}

void FoldersPane::setMountRoots(const QStringList& roots)
{
    m_mountRoots = roots;
    detectDrives();
}

void FoldersPane::detectDrives()
{
    const int generation = ++m_driveGeneration;
    const QStringList roots = m_mountRoots;
    OffGuiThread::run<QList<Drive>>(this, [roots] { return listDrives(roots); },
                                    [this, generation](QList<Drive> drives) {
                                        if (generation != m_driveGeneration) return;
                                        m_drives = std::move(drives);
                                        updateDrives();
                                        Q_EMIT drivesDetected();
                                    });
}

void FoldersPane::showEvent(QShowEvent* event)
{
    SettingsPane::showEvent(event);
    if (event->spontaneous()) return;
    if (!m_mounts) {
        m_mounts = new MountWatcher(this);
        connect(m_mounts, &MountWatcher::volumeChanged, this, [this] {
            if (isVisible()) detectDrives();
        });
    }
    detectDrives();
}

void FoldersPane::updateDrives()
{
    const QStringList roots = context().model.settings().roots;
    if (m_driveListBuilt && m_drives == m_shownDrives && roots == m_shownDriveRoots) return;
    m_driveListBuilt = true;
    m_shownDrives = m_drives;
    m_shownDriveRoots = roots;
    clear(m_driveList);
    m_drivesSection->setVisible(!m_drives.isEmpty());
    QWidget* holder = m_driveList->parentWidget();
    bool first = true;
    for (const Drive& drive : m_drives) {
        if (!first) m_driveList->addWidget(new SettingsRowDivider(holder));
        first = false;
        const bool searched = roots.contains(drive.canonicalPath);
        auto* row = new QWidget(holder);
        row->setObjectName(QStringLiteral("driveRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(16, 10, 16, 10);
        layout->setSpacing(12);
        auto* icon = new QLabel(row);
        icon->setFixedWidth(28);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(SymbolIcons::pixmap(drive.location.iconSystemName, 17, SystemColors::secondary().current(),
                                            devicePixelRatioF()));
        layout->addWidget(icon);
        // The settings rows' own two lines, whose colours follow the theme.
        const QString detail = StringTable::localized(drive.location.detail);
        auto* texts = new SettingsRowLabel(drive.location.name, searched ? say("Searched \u00B7 ") + detail : detail, row);
        texts->setToolTip(drive.location.path);
        layout->addWidget(texts, 1);
        layout->addSpacing(12);
        auto* button = new SmoothActionButton(searched ? say("Stop Searching") : say("Search This Drive"), !searched, row);
        button->setObjectName(QStringLiteral("driveButton"));
        // The chosen folder is stored canonical, so removal names it that way.
        const QString path = searched ? drive.canonicalPath : drive.location.path;
        connect(button, &QAbstractButton::clicked, this, [this, searched, path] {
            if (searched) context().backend.removeFolder(path);
            else context().backend.addFolder(path);
            refreshLater();
        });
        layout->addWidget(button);
        m_driveList->addWidget(row);
    }
}

// ---- exclusions ----

void FoldersPane::buildExclusions()
{
    auto* section = new SettingsSection(QStringLiteral("Exclusions"), QString(), this);
    SettingsBackend* backend = &context().backend;
    m_typeEditor = new TypeExclusionsEditor(context().model.settings().excludedTypes,
                                            [backend](const QString& text) { backend->setExcludedTypes(text); });
    section->addRow(new SettingsRow(SettingsCatalog::entry(QStringLiteral("skipTypes")), m_typeEditor, std::nullopt, section));
    section->addDivider();

    const SettingsEntry& skipEntry = SettingsCatalog::entry(QStringLiteral("skipFolders"));
    auto* block = new SettingsAnchor(skipEntry, section);
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    header->addWidget(new SettingsRowLabel(skipEntry.title, skipEntry.subtitle, block), 1);
    auto* add = new SmoothActionButton(say("Add\u2026"), false, block);
    add->setObjectName(QStringLiteral("skipFoldersAdd"));
    connect(add, &QAbstractButton::clicked, this, &FoldersPane::addSkippedFolders);
    header->addWidget(add, 0, Qt::AlignVCenter);
    layout->addLayout(header);
    m_skipList = new QVBoxLayout;
    m_skipList->setSpacing(8);
    layout->addLayout(m_skipList);
    section->addRow(block);
    addSection(section);
}

void FoldersPane::updateSkipFolders()
{
    const QStringList skips = context().model.settings().excludedFolders;
    if (m_skipListBuilt && skips == m_shownSkips) return;
    m_skipListBuilt = true;
    m_shownSkips = skips;
    clear(m_skipList);
    QWidget* holder = m_skipList->parentWidget();
    for (const QString& path : skips) {
        auto* plate = new Plate(6, SystemColors::primary(), 0.04, 0, holder);
        plate->setObjectName(QStringLiteral("skipFolderRow"));
        auto* row = new QHBoxLayout(plate);
        row->setContentsMargins(10, 4, 10, 4);
        row->setSpacing(8);
        auto* icon = new QLabel(plate);
        icon->setPixmap(QIcon::fromTheme(QStringLiteral("folder"), QApplication::style()->standardIcon(QStyle::SP_DirIcon))
                            .pixmap(QSize(16, 16), devicePixelRatioF()));
        row->addWidget(icon);
        auto* text = new ElidedLabel(LogText::abbreviated(path), AppTypography::system(12), SystemColors::primary(), 1.0,
                                     Qt::ElideMiddle, plate);
        text->setToolTip(path);
        row->addWidget(text, 1);
        row->addSpacing(8);
        QAbstractButton* remove = FolderStatusRow::makeRemoveButton(13, plate);
        const QString tip = StringTable::formatted(QStringLiteral("Stop skipping %@"), {PathText::lastComponent(path)});
        remove->setToolTip(tip);
        remove->setAccessibleName(tip);
        connect(remove, &QAbstractButton::clicked, this, [this, path] { removeSkippedFolder(path); });
        row->addWidget(remove);
        m_skipList->addWidget(plate);
    }
}

void FoldersPane::addSkippedFolders()
{
    QPointer<FoldersPane> self(this);
    context().backend.pickFolders(say("Skip"), [self](const QStringList& picked) {
        if (!self) return;
        // Read again: the list may have changed while the chooser was open.
        const QStringList current = self->context().model.settings().excludedFolders;
        QStringList added;
        for (const QString& path : picked)
            if (!current.contains(path) && !added.contains(path)) added << path;
        if (!added.isEmpty()) self->context().backend.setExcluded(current + added);
    });
}

void FoldersPane::removeSkippedFolder(const QString& path)
{
    AppModel* model = &context().model;
    SettingsBackend* backend = &context().backend;
    QStringList kept = model->settings().excludedFolders;
    kept.removeAll(path);
    backend->setExcluded(kept);
    backend->toastWithAction(StringTable::formatted(QStringLiteral("Stopped skipping '%@'"), {PathText::lastComponent(path)}),
                             QStringLiteral("folder.badge.plus"), say("Undo"), [model, backend, path] {
                                 const QStringList now = model->settings().excludedFolders;
                                 if (!now.contains(path)) backend->setExcluded(now + QStringList{path});
                             });
}

// ---- permissions ----

void FoldersPane::buildPermissions()
{
    auto* section = new SettingsSection(QStringLiteral("Permissions"), QString(), this);
    auto* check = new InlineConfirmButton(say("Check Again"), say("Checked"), false, [this] {
        if (context().backend.recheckUnreadableRoots()) context().backend.playSuccessSound();
        refreshLater();
    }, section);
    check->setObjectName(QStringLiteral("checkAgain"));
    section->setAccessory(check);

    auto* files = new QWidget(section);
    auto* filesLayout = new QHBoxLayout(files);
    filesLayout->setContentsMargins(0, 0, 0, 0);
    filesLayout->setSpacing(8);
    auto* grant = new SmoothActionButton(say("Grant Access\u2026"), true, files);
    grant->setObjectName(QStringLiteral("filesAccessGrant"));
    connect(grant, &QAbstractButton::clicked, this, &FoldersPane::unlockAll);
    auto* open = new SmoothActionButton(say("Open System Settings"), false, files);
    open->setObjectName(QStringLiteral("filesAccessOpen"));
    connect(open, &QAbstractButton::clicked, this,
            [this] { context().backend.showPermissionAssistant(PermissionTarget::folders); });
    m_filesAllowed = new SettingsStatusLabel(say("Allowed"), true, files);
    m_filesAllowed->setObjectName(QStringLiteral("filesAccessAllowed"));
    m_filesGrant = grant;
    m_filesOpen = open;
    filesLayout->addWidget(grant);
    filesLayout->addWidget(open);
    filesLayout->addWidget(m_filesAllowed);
    m_filesRow = new SettingsRow(SettingsCatalog::entry(QStringLiteral("filesAccess")), files, std::nullopt, section);
    section->addRow(m_filesRow);
    section->addDivider();

    auto* screen = new QWidget(section);
    auto* screenLayout = new QHBoxLayout(screen);
    screenLayout->setContentsMargins(0, 0, 0, 0);
    m_screenAllowed = new SettingsStatusLabel(say("Allowed"), true, screen);
    m_screenAllowed->setObjectName(QStringLiteral("screenAllowed"));
    auto* allow = new SmoothActionButton(say("Allow\u2026"), false, screen);
    allow->setObjectName(QStringLiteral("screenAllow"));
    connect(allow, &QAbstractButton::clicked, this, [this] {
        SettingsBackend& backend = context().backend;
        backend.requestScreenRecordingAccess();
        refreshLater();
        if (!backend.screenRecordingAccess()) backend.showPermissionAssistant(PermissionTarget::screenRecording);
    });
    m_screenAllow = allow;
    screenLayout->addWidget(m_screenAllowed);
    screenLayout->addWidget(allow);
    // Linux has no system-wide grant for reading every folder: what the
    // user's account can read is what the index can read, so the section
    // ends with the screen row and the search offers no such row either.
    section->addRow(new SettingsRow(SettingsCatalog::entry(QStringLiteral("screenAccess")), screen, std::nullopt, section));
    addSection(section);
}

void FoldersPane::updatePermissions()
{
    const AppSettings& settings = context().model.settings();
    const QStringList blocked = IndexingRowState::blocked(context().model.status());
    const bool hasFolders = !settings.roots.isEmpty() || !settings.codeRoots.isEmpty() || !blocked.isEmpty();
    m_filesGrant->setVisible(hasFolders && !blocked.isEmpty());
    m_filesOpen->setVisible(hasFolders && !blocked.isEmpty());
    m_filesAllowed->setVisible(hasFolders && blocked.isEmpty());
    if (!hasFolders) m_filesRow->setSubtitle(say("Tallow reads only the folders you add."));
    else if (!blocked.isEmpty())
        m_filesRow->setSubtitle(StringTable::formatted(QStringLiteral("Blocked: %@."), {IndexingRowState::blockedNames(blocked)}));
    else m_filesRow->setSubtitle(say("Every added folder can be read."));
    const bool screen = context().state.hasScreenRecordingAccess();
    m_screenAllowed->setVisible(screen);
    m_screenAllow->setVisible(!screen);
}
