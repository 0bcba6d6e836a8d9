#include "studio/sidebar/SidebarLocationsSection.h"

#include "appcore/GuiThread.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/ToastManager.h"
#include "components/FileManagerReveal.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppModel.h"
#include "appcore/FolderHealth.h"
#include "studio/sidebar/SidebarDropOutline.h"
#include "studio/sidebar/SidebarItemRow.h"
#include "studio/sidebar/SidebarLocationsProbe.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioAppLink.h"
#include "studio/window/StudioWindowContext.h"

#include "Platform/AppPaths.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <thread>

// The symbols this section draws that no other folder bundles. The macro
// declares its function in the enclosing namespace, so this stays global.
static void ensurePlaceSymbols()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(placesymbols);
        return true;
    }();
    (void)done;
}

namespace {

QColor tintColor(SidebarFolderTint tint)
{
    switch (tint) {
    case SidebarFolderTint::iconMono: return Tokens::tokenIconMono().current();
    case SidebarFolderTint::orange: return SystemColors::orange().current();
    case SidebarFolderTint::secondary: return SystemColors::secondary().current();
    }
    return Tokens::tokenIconMono().current();
}

// A name inside a toast, masked while the shield is on.
QString shownName(const QString& name)
{
    return PrivacyShieldStore::shared().isActive() ? PrivacyMasker::mask(name) : name;
}

} // namespace

SidebarLocationsSection::SidebarLocationsSection(StudioWindowContext& context, QWidget* parent)
    : SidebarLocationsSection(context, FolderHealth::shared(), parent)
{
}

SidebarLocationsSection::SidebarLocationsSection(StudioWindowContext& context, FolderHealth& health, QWidget* parent)
    : SidebarSectionView(parent), m_context(context), m_probe(new SidebarLocationsProbe(health, this))
{
    ensurePlaceSymbols();
    setObjectName(QStringLiteral("sidebarLocationsSection"));
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(2);
    m_outline = new SidebarDropOutline(this);

    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, &SidebarLocationsSection::refresh);
    connect(&shield, &PrivacyShieldStore::hideGhostFoldersChanged, this, &SidebarLocationsSection::refresh);
    connect(&shield, &PrivacyShieldStore::cloakedFolderPathsChanged, this, &SidebarLocationsSection::refresh);
    connect(&shield, &PrivacyShieldStore::maskPathsChanged, this, &SidebarLocationsSection::refresh);
    // Settings (chosen folders) and status (unreadable folders, and the
    // folder-health answers the model forwards) both change the rows.
    connect(&m_context.model, &AppModel::settingsChanged, this, &SidebarLocationsSection::refresh);
    connect(&m_context.model, &AppModel::statusChanged, this, &SidebarLocationsSection::refresh);
    connect(m_probe, &SidebarLocationsProbe::changed, this, &SidebarLocationsSection::refresh);
    connect(&m_context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        if (field == SearchModel::Field::navSection) updateSelection();
    });
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] {
        for (std::size_t i = 0; i < m_rows.size(); ++i) applyRow(*m_rows[i], m_specs[i]);
        if (m_addRow) m_addRow->setIconColor(SystemColors::secondary().current());
    });
    refresh();
}

SidebarLocationsSection::~SidebarLocationsSection() = default;

QWidget* SidebarLocationsSection::makeHeaderTrailing(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("addFolderButton"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setFixedSize(16, 16);
    button->setIconSize(QSize(10, 10));
    button->setIcon(QIcon(SymbolIcons::pixmap(QStringLiteral("plus"), 10, SystemColors::secondary().current(),
                                              button->devicePixelRatioF())));
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
    button->setToolTip(say("Add Folder to Index…"));
    button->setAccessibleName(say("Add Folder to Index"));
    QPointer<SidebarLocationsSection> self(this);
    connect(button, &QToolButton::clicked, button, [self] {
        if (self) self->addFolders();
    });
    return button;
}

std::vector<SidebarLocationsSection::FolderRow> SidebarLocationsSection::computeRows()
{
    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    const SidebarShieldView shieldView{shield.isActive(), shield.hideGhostFolders()};
    const auto isCloaked = [&shield](const QString& path) { return shield.isCloaked(path); };
    const QStringList listed =
        SidebarLocationsRules::listedFolders(m_context.model.settings().roots, shieldView, isCloaked);
    const QStringList unavailableList = m_context.model.unavailableRoots();
    const QSet<QString> unavailable(unavailableList.begin(), unavailableList.end());

    // A folder that has just become unavailable is diagnosed afresh; until
    // its check returns it reads as needing access.
    QStringList fresh;
    for (const QString& path : unavailable)
        if (!m_probedUnavailable.contains(path)) fresh << path;
    m_probedUnavailable = unavailable;
    if (!fresh.isEmpty()) m_probe->refresh(fresh);

    const QString home = AppPaths::home();
    const QStringList mountRoots = FolderDiagnostic::mountRoots();
    std::vector<FolderRow> rows;
    rows.reserve(std::size_t(listed.size()));
    for (const QString& path : listed) {
        FolderRow row;
        row.path = path;
        const bool isUnavailable = unavailable.contains(path);
        row.status = SidebarLocationsRules::status(
            isUnavailable, isUnavailable ? m_probe->knownIssue(path) : std::nullopt);
        row.cloaked = shield.isCloaked(path);
        row.look = SidebarLocationsRules::look(path, row.status, row.cloaked, shieldView.isActive, home, mountRoots);
        row.tooltip =
            SidebarLocationsRules::tooltip(path, row.status, row.cloaked, shieldView.isActive, shield.maskPaths());
        rows.push_back(std::move(row));
    }
    return rows;
}

void SidebarLocationsSection::refresh()
{
    std::vector<FolderRow> specs = computeRows();
    const bool built = m_rowBuilds > 0;
    if (built && specs == m_specs) return;
    // Same number of rows: the rows are updated where they stand.
    const bool sameShape = built && specs.size() == m_specs.size();
    m_specs = std::move(specs);
    if (!sameShape) {
        build();
        return;
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) applyRow(*m_rows[i], m_specs[i]);
    updateSelection();
}

void SidebarLocationsSection::build()
{
    ++m_rowBuilds;
    auto* column = static_cast<QVBoxLayout*>(layout());
    for (SidebarItemRow* row : m_rows) {
        column->removeWidget(row);
        row->deleteLater();
    }
    m_rows.clear();
    if (m_addRow) {
        column->removeWidget(m_addRow);
        m_addRow->deleteLater();
        m_addRow = nullptr;
    }

    QPointer<SidebarLocationsSection> self(this);
    for (const FolderRow& spec : m_specs) {
        auto* row = new SidebarItemRow(this);
        row->setObjectName(QStringLiteral("folderRow"));
        row->setCount(std::nullopt);
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        const QString path = spec.path;
        row->setAction([self, path] {
            if (self) self->activateFolder(path);
        });
        connect(row, &QWidget::customContextMenuRequested, this, [this, row, path](const QPoint& at) {
            QMenu menu(row);
            fillFolderMenu(menu, path);
            menu.exec(row->mapToGlobal(at));
        });
        applyRow(*row, spec);
        column->addWidget(row);
        m_rows.push_back(row);
    }
    if (m_specs.empty()) {
        m_addRow = new SidebarItemRow(this);
        m_addRow->setObjectName(QStringLiteral("addFolderRow"));
        m_addRow->setTitle(say("Add Folder to Index…"));
        m_addRow->setIcon(QStringLiteral("plus.circle"));
        m_addRow->setIconColor(SystemColors::secondary().current());
        m_addRow->setCount(std::nullopt);
        m_addRow->setSelected(false);
        m_addRow->setAction([self] {
            if (self) self->addFolders();
        });
        column->addWidget(m_addRow);
    }
    updateSelection();
    if (m_outline) m_outline->raise();
    Q_EMIT contentChanged();
}

void SidebarLocationsSection::applyRow(SidebarItemRow& row, const FolderRow& spec)
{
    row.setTitle(StringTable::localized(SidebarLocationsRules::folderName(spec.path)));
    row.setIcon(spec.look.symbol);
    row.setIconColor(tintColor(spec.look.tint));
    row.setShowCount(m_context.model.settings().showSidebarItemCounts);
    row.setToolTip(spec.tooltip);
    row.setAccessibleDescription(SidebarLocationsRules::statusText(spec.status));
}

void SidebarLocationsSection::updateSelection()
{
    const StudioNavSection section = m_context.search.navSection();
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setSelected(SidebarLocationsRules::isSelected(m_specs[i].path, section));
}

const SidebarLocationsSection::FolderRow* SidebarLocationsSection::rowFor(const QString& path) const
{
    for (const FolderRow& row : m_specs)
        if (row.path == path) return &row;
    return nullptr;
}

void SidebarLocationsSection::activateFolder(const QString& path)
{
    const FolderRow* row = rowFor(path);
    if (!row) return;
    if (!SidebarLocationsRules::isProblem(row->status)) {
        m_context.search.browse(StudioNavSection::folder(path), true);
        return;
    }
    // Diagnosed again, off this thread: a folder that came back but is still
    // listed as unavailable needs access; a vanished one is looked for.
    QPointer<SidebarLocationsSection> self(this);
    m_probe->diagnose(path, SidebarLocationsProbe::clickTimeoutMs, this,
                      [self, path](std::optional<FolderAccessIssue> issue) {
                          if (!self) return;
                          if (!issue || *issue == FolderAccessIssue::permissionDenied)
                              self->m_context.app.unlockFolder(path);
                          else
                              self->m_context.app.locateAndReplaceFolder(path, self->window());
                      });
}

void SidebarLocationsSection::fillFolderMenu(QMenu& menu, const QString& path)
{
    const FolderRow* row = rowFor(path);
    if (!row) return;
    QPointer<SidebarLocationsSection> self(this);
    const auto remove = [self, path] {
        if (self) self->m_context.app.removeFolder(path);
    };
    if (SidebarLocationsRules::isProblem(row->status)) {
        menu.addAction(say("Grant Access (1-Click)…"), this, [self, path] {
            if (self) self->m_context.app.unlockFolder(path);
        });
        menu.addAction(say("Locate Moved Folder…"), this, [self, path] {
            if (self) self->m_context.app.locateAndReplaceFolder(path, self->window());
        });
        menu.addAction(say("System Settings…"), this, [self] {
            if (self) self->m_context.app.showFolderPermissionAssistant();
        });
        menu.addSeparator();
        menu.addAction(say("Remove from Index"), this, remove);
        return;
    }
    const bool wasCloaked = PrivacyShieldStore::shared().isCloaked(path);
    menu.addAction(wasCloaked ? say("Uncloak from Privacy Shield") : say("Cloak in Privacy Shield (Ghost Folder)"), this,
                   [self, path, wasCloaked] {
                       if (self) self->toggleCloak(path, wasCloaked);
                   });
    menu.addSeparator();
    menu.addAction(say("Reveal in Finder"), this, [self, path] {
        if (!self) return;
        if (self->m_context.search.desktop.reveal) self->m_context.search.desktop.reveal({path});
        else FileManagerReveal::show({path});
    });
    menu.addSeparator();
    menu.addAction(say("Remove from Index"), this, remove);
}

void SidebarLocationsSection::toggleCloak(const QString& path, bool wasCloaked)
{
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    shield.toggleCloak(path);
    // The folder's own page would now be hidden: leave it for Home first.
    if (shield.isActive() && shield.hideGhostFolders() &&
        m_context.search.navSection() == StudioNavSection::folder(path))
        m_context.search.browse(StudioNavSection::library(), true);
    m_context.search.run();
    const QString name = shownName(SidebarLocationsRules::folderName(path));
    if (wasCloaked)
        ToastManager::shared().show(StringTable::formatted(QStringLiteral("Uncloaked %@"), {name}),
                                    QStringLiteral("eye"));
    else
        ToastManager::shared().show(
            StringTable::formatted(QStringLiteral("Cloaked %@ (Hidden when Privacy Shield is on)"), {name}),
            QStringLiteral("eye.slash.fill"));
}

void SidebarLocationsSection::addFolders() { m_context.app.chooseAndAddFolder(window()); }

void SidebarLocationsSection::addDroppedFolder(const QUrl& url)
{
    if (!url.isLocalFile()) return;
    const QString path = url.toLocalFile();
    // Whether it is a folder is asked on a worker: the drop may come from a
    // mount that does not answer. The thread is left to itself (not one of
    // the jobs a quit waits for): it is inside stat() alone, which no
    // teardown at exit disturbs, and a quit must not wait for a dead mount.
    QPointer<SidebarLocationsSection> self(this);
    std::thread([self, path] {
        const bool isFolder = QFileInfo(path).isDir();
        if (!isFolder) return;
        GuiThread::post(
            [self, path] {
                if (self) self->m_context.app.addFolder(path, nullptr);
            });
    }).detach();
}

void SidebarLocationsSection::setDropTarget(bool on)
{
    if (on == m_dropTarget) return;
    m_dropTarget = on;
    m_outline->setShown(on);
}

void SidebarLocationsSection::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasUrls()) return;
    event->acceptProposedAction();
    setDropTarget(true);
}

void SidebarLocationsSection::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void SidebarLocationsSection::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTarget(false);
    SidebarSectionView::dragLeaveEvent(event);
}

void SidebarLocationsSection::dropEvent(QDropEvent* event)
{
    setDropTarget(false);
    const QList<QUrl> urls = event->mimeData()->urls();
    // An empty drop is refused; otherwise only the first item counts.
    if (urls.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    addDroppedFolder(urls.first());
}
