// SidebarLibrarySection: see SidebarLibrarySection.h.
#include "studio/sidebar/SidebarLibrarySection.h"

#include "components/StringTable.h"
#include "studio/window/StudioKeyServices.h"
#include "shelf/RecentlyOpenedStore.h"
#include "appcore/AppModel.h"
#include "studio/sidebar/SidebarItemRow.h"
#include "searchstate/SearchModel.h"
#include "searchstate/StudioEnums.h"
#include "studio/window/StudioWindowContext.h"

#include <QActionGroup>
#include <QMenu>
#include <QVBoxLayout>

using StringTable::localized;

namespace {

// Builds the sidebar's library rows from one table and keeps them in step with the application. A
// click turns the row into a navigation target and hands it to the search model. Changes of
// section, settings, status or kind counts come back through signals to refresh(), which sets each
// row's count and selection again from the models, so the rows hold no navigation state of their
// own. Pictures and Recent also open a context menu, built anew for each request.
struct RowSpec {
    SidebarLibrarySection::Row row;
    const char* title;
    const char* icon;
};

// The order is a rule: the constructor appends the rows in table order and row() uses the enum
// value as the index, so each entry must stand at the position of its Row value. The titles are
// string table keys that the row translates when it shows them.
constexpr RowSpec rowSpecs[] = {
    {SidebarLibrarySection::Row::home, "Home", "house"},
    {SidebarLibrarySection::Row::pictures, "Pictures", "photo"},
    {SidebarLibrarySection::Row::documents, "Documents", "doc.text"},
    {SidebarLibrarySection::Row::videos, "Videos", "film"},
    {SidebarLibrarySection::Row::audio, "Audio", "waveform"},
    {SidebarLibrarySection::Row::recent, "Recent", "clock.arrow.circlepath"},
    {SidebarLibrarySection::Row::origins, "Origins", "tray.2"},
    {SidebarLibrarySection::Row::code, "Code", "chevron.left.forwardslash.chevron.right"},
};

// A kind without an entry counts as 0, so that it can be added to another kind.
qint64 countOf(const SidebarKindCountLoader::Counts& kinds, FileKind kind)
{
    const auto found = kinds.find(kind);
    return found == kinds.end() ? 0 : found->second;
}

// Keeps a missing kind apart from a counted one, for rows that show a single kind.
std::optional<long long> entryOf(const SidebarKindCountLoader::Counts& kinds, FileKind kind)
{
    const auto found = kinds.find(kind);
    if (found == kinds.end()) return std::nullopt;
    return found->second;
}

} // namespace

SidebarLibrarySection::SidebarLibrarySection(StudioWindowContext& context, QWidget* parent)
    : SidebarSectionView(parent), m_context(context), m_loader(new SidebarKindCountLoader(context.app, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const RowSpec& spec : rowSpecs) {
        auto* row = new SidebarItemRow(this);
        row->setTitle(QString::fromUtf8(spec.title));
        row->setIcon(QString::fromUtf8(spec.icon));
        row->setIconToken(Tokens::tokenIconMono());
        const Row which = spec.row;
        row->setAction([this, which] {
            using S = StudioNavSection;
            S target = S::library();
            switch (which) {
            case Row::home: target = S::library(); break;
            case Row::pictures: target = S::library(ResultGroupKind::images); break;
            case Row::documents: target = S::library(ResultGroupKind::documents); break;
            case Row::videos: target = S::library(ResultGroupKind::video); break;
            case Row::audio: target = S::library(ResultGroupKind::audio); break;
            // The window is read at the click, not when the row is built, so the row follows the
            // choice last made in its context menu.
            case Row::recent: target = S::timeline(m_context.search.recentWindow()); break;
            case Row::origins: target = S::sources(); break;
            case Row::code: target = S::library(ResultGroupKind::code); break;
            }
            m_context.search.browse(target, true);
        });
        if (which == Row::pictures || which == Row::recent) {
            row->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(row, &QWidget::customContextMenuRequested, this, [this, row, which](const QPoint& at) {
                QMenu menu;
                if (which == Row::pictures)
                    fillPicturesMenu(menu);
                else
                    fillRecentMenu(menu);
                // exec() returns only once the menu has closed, so the menu can live on the stack
                // and its actions run before it is destroyed.
                menu.exec(row->mapToGlobal(at));
            });
        }
        column->addWidget(row);
        m_rows.push_back(row);
    }
    connect(&m_context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        // The search model reports every field through one signal; only these two can affect the
        // rows, so the others cause no refresh.
        if (field == SearchModel::Field::navSection || field == SearchModel::Field::recentWindow) refresh();
    });
    connect(&m_context.model, &AppModel::settingsChanged, this, &SidebarLibrarySection::refresh);
    connect(&m_context.model, &AppModel::statusChanged, this, &SidebarLibrarySection::statusChanged);
    connect(m_loader, &SidebarKindCountLoader::countsChanged, this, &SidebarLibrarySection::refresh);
    // Must follow the loop above, because refresh() reaches every row through m_rows.
    statusChanged();
}

SidebarItemRow* SidebarLibrarySection::row(Row which) const
{
    return m_rows[size_t(which)];
}

// Home uses the searchable total, the other counted rows the loader's kinds. With 3 images and 2
// screenshots Pictures gets 5; before the first answer it gets 0 while Videos gets no value, and
// the row draws neither.
std::optional<long long> SidebarLibrarySection::countFor(Row which, qint64 searchable,
                                                         const SidebarKindCountLoader::Counts& kinds)
{
    switch (which) {
    case Row::home: return searchable >= 1 ? std::optional<long long>(searchable) : std::nullopt;
    case Row::pictures: return countOf(kinds, FileKind::image) + countOf(kinds, FileKind::screenshot);
    case Row::documents: return countOf(kinds, FileKind::pdf) + countOf(kinds, FileKind::doc);
    case Row::videos: return entryOf(kinds, FileKind::video);
    case Row::audio: return entryOf(kinds, FileKind::audio);
    case Row::code: return entryOf(kinds, FileKind::code);
    case Row::recent:
    case Row::origins: return std::nullopt;
    }
    return std::nullopt;
}

// An empty kind equals no ResultGroupKind, so the whole library selects Home alone. Screenshots
// have no row of their own and light Pictures; Recent stands for both the recent and the timeline
// section.
bool SidebarLibrarySection::isSelected(Row which, const StudioNavSection& shown)
{
    using K = StudioNavSection::Kind;
    const bool library = shown.kind() == K::library;
    const std::optional<ResultGroupKind> kind = shown.libraryKind();
    switch (which) {
    case Row::home: return library && !kind;
    case Row::pictures:
        return library && (kind == ResultGroupKind::images || kind == ResultGroupKind::screenshots);
    case Row::documents: return library && kind == ResultGroupKind::documents;
    case Row::videos: return library && kind == ResultGroupKind::video;
    case Row::audio: return library && kind == ResultGroupKind::audio;
    case Row::code: return library && kind == ResultGroupKind::code;
    case Row::recent: return shown.kind() == K::recent || shown.kind() == K::timeline;
    case Row::origins: return shown.kind() == K::sources;
    }
    return false;
}

// The loader runs once at the start and again only when the number of
// indexed files changed; other status ticks just refresh the Home count.
void SidebarLibrarySection::statusChanged()
{
    const qint64 files = m_context.model.status().files;
    if (files != m_lastFiles) {
        m_lastFiles = files;
        m_loader->request();
    }
    // Does not wait for the count just requested: Home is up to date at once, while the kind rows
    // keep their old numbers until countsChanged brings a second refresh.
    refresh();
}

void SidebarLibrarySection::refresh()
{
    const StudioNavSection& shown = m_context.search.navSection();
    const AppSettings& settings = m_context.model.settings();
    const qint64 searchable = m_context.model.status().searchable;
    for (const RowSpec& spec : rowSpecs) {
        SidebarItemRow* item = row(spec.row);
        item->setCount(countFor(spec.row, searchable, m_loader->counts()));
        item->setShowCount(settings.showSidebarItemCounts);
        item->setSelected(isSelected(spec.row, shown));
    }
    const bool showsCode = !settings.codeRoots.isEmpty();
    // isVisibleTo() asks whether the row would show if this section did. isVisible() is false
    // whenever a parent is hidden, so in a hidden sidebar the comparison would keep failing and
    // contentChanged would go out at each refresh.
    if (row(Row::code)->isVisibleTo(this) != showsCode) {
        row(Row::code)->setVisible(showsCode);
        Q_EMIT contentChanged();
    }
}

void SidebarLibrarySection::fillPicturesMenu(QMenu& menu)
{
    struct Capture {
        const char* title;
        const char* prefix;
        const char* flag;
    };
    // The shortcut hints are only text: the items bind no keys.
    static constexpr Capture captures[] = {
        {"Capture Selected Area… (⌥⌘4)", "Area", "-i"},
        {"Capture Full Screen (⌥⌘3)", "Screen", "-m"},
        {"Capture Window…", "Window", "-w"},
    };
    for (const Capture& capture : captures) {
        const QString prefix = QString::fromUtf8(capture.prefix);
        const QStringList flags{QString::fromUtf8(capture.flag), QStringLiteral("-x")};
        // Prefix and flags are captured by value because the action runs after this loop has
        // ended. "Capture Window…" passes "Window" with "-w" and "-x".
        menu.addAction(localized(QString::fromUtf8(capture.title)), &menu, [this, prefix, flags] {
            // A handler set on this section takes precedence over the shared one; with neither,
            // the item does nothing.
            if (m_capture) m_capture(prefix, flags);
            else if (StudioKeyServices::screenCapture()) StudioKeyServices::screenCapture()(prefix, flags);
        });
    }
}

void SidebarLibrarySection::fillRecentMenu(QMenu& menu)
{
    QMenu* windows = menu.addMenu(localized(QStringLiteral("Timeline Window")));
    // The exclusive group makes the items act as radio buttons. It belongs to the submenu and goes
    // away with it.
    auto* group = new QActionGroup(windows);
    group->setExclusive(true);
    const StudioTimelineFilter current = m_context.search.recentWindow();
    for (StudioTimelineFilter filter : StudioTimelineFilters::all) {
        QAction* item = windows->addAction(StudioTimelineFilters::label(filter), windows, [this, filter] {
            // Stored as well as browsed to, so that a later click on Recent opens the same window.
            m_context.search.setRecentWindow(filter);
            m_context.search.browse(StudioNavSection::timeline(filter), true);
        });
        item->setCheckable(true);
        item->setChecked(filter == current);
        group->addAction(item);
    }
    menu.addSeparator();
    menu.addAction(localized(QStringLiteral("Clear Recent History")), &menu, [this] {
        if (m_clearRecents)
            m_clearRecents();
        else
            RecentlyOpenedStore::shared().clearAll();
        // Has to come after the clearing, whichever branch did it; loading earlier would still
        // read the old entries.
        m_context.search.loadRecent(false, false);
    });
}
