// StudioViewOptionsMenu: see StudioViewOptionsMenu.h.
#include "studio/window/StudioViewOptionsMenu.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/StudioInspectorButtons.h"
#include "components/SymbolIcons.h"
#include "components/ToastManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "search/ItemGrouping.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioAppLink.h"
#include "studio/window/StudioHeaderActions.h"
#include "studio/window/StudioDrawerRules.h"
#include "studio/window/StudioHeaderRules.h"
#include "studio/window/StudioWindowContext.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>

namespace {

QIcon symbolIcon(const QString& name)
{
    return QIcon(SymbolIcons::pixmap(name, 14, ComponentPainter::color(SystemColors::primary()), 2.0));
}

// A key shown beside an item without binding it (the tab starts QMenu's
// shortcut column).
QString withKeyHint(const QString& title, const QString& keys)
{
    return title + u'\t' + StringTable::localized(keys);
}

// An exclusive group of checkable items, one per value, inside `menu`.
template <typename Value, typename Values, typename Title, typename Icon, typename Choose>
void addPicker(QMenu* menu, const Values& values, Value current, Title title, Icon icon, Choose choose)
{
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const Value value : values) {
        QAction* item = menu->addAction(title(value));
        const QString symbol = icon(value);
        if (!symbol.isEmpty()) item->setIcon(symbolIcon(symbol));
        item->setCheckable(true);
        item->setChecked(value == current);
        item->setActionGroup(group);
        QObject::connect(item, &QAction::triggered, menu, [choose, value] { choose(value); });
    }
}

QString sortSymbol(StudioSortOrder order)
{
    switch (order) {
    case StudioSortOrder::relevance: return QStringLiteral("arrow.up.arrow.down");
    case StudioSortOrder::dateDesc:
    case StudioSortOrder::sizeDesc:
    case StudioSortOrder::nameAsc: return QStringLiteral("arrow.down");
    case StudioSortOrder::dateAsc:
    case StudioSortOrder::sizeAsc:
    case StudioSortOrder::nameDesc: return QStringLiteral("arrow.up");
    }
    return {};
}

} // namespace

// The application's link has no contact sheet writer yet: say so rather than
// pretend to export.
void StudioAppLink::exportContactSheet(const QString&, const QString&, const std::vector<ResultRow>&)
{
    ToastManager::shared().show(say("Contact sheet export is not available yet"), QStringLiteral("doc.text"),
                                ToastStyle::info);
}

StudioViewOptionsMenu::StudioViewOptionsMenu(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_face(new StudioViewOptionsMenuLabel(false)), m_menu(new QMenu(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_face);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_face->setAccessibleName(say("View options and workspace tools"));
    m_menu->setObjectName(QStringLiteral("viewOptionsMenu"));
    connect(m_menu, &QMenu::aboutToShow, this, &StudioViewOptionsMenu::rebuild);
    connect(m_face, &QAbstractButton::clicked, this, &StudioViewOptionsMenu::open);
    refreshFace();
}

void StudioViewOptionsMenu::open()
{
    m_menu->popup(m_face->mapToGlobal(QPoint(0, m_face->height() + 4)));
}

void StudioViewOptionsMenu::refreshFace()
{
    const SearchModel& search = m_context.search;
    const bool launchpad = StudioDrawerRules::isHomeLaunchpad(m_context);
    m_face->setActive(StudioHeaderRules::viewOptionsFaceActive(launchpad, search.sortOrder(), search.groupMode()));
    m_face->setToolTip(StudioHeaderRules::viewOptionsToolTip(launchpad, search.sortOrder()));
}

void StudioViewOptionsMenu::addSectionTitle(QMenu* menu, const QString& title)
{
    if (menu->style()->styleHint(QStyle::SH_Menu_SupportsSections, nullptr, menu)) {
        menu->addSection(title);
        return;
    }
    // Styles without section headers: a rule between sections and the title
    // as an item that cannot be chosen.
    if (!menu->isEmpty()) menu->addSeparator();
    QAction* heading = menu->addAction(title);
    heading->setEnabled(false);
    heading->setObjectName(QStringLiteral("sectionTitle"));
}

void StudioViewOptionsMenu::rebuild()
{
    // The submenus of the last opening are children of the menu, not of
    // its actions, so clear() leaves them.
    for (QMenu* old : m_menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
    m_menu->clear();
    if (StudioDrawerRules::isHomeLaunchpad(m_context))
        buildLaunchpad();
    else
        buildPage();
    buildExportAndPrivacy();
}

void StudioViewOptionsMenu::buildLaunchpad()
{
    addSectionTitle(m_menu, say("Workspace"));
    QAction* collections = m_menu->addAction(symbolIcon(QStringLiteral("rectangle.stack")),
                                             withKeyHint(say("Collections"), QStringLiteral("⌘B")));
    connect(collections, &QAction::triggered, this,
            [this] { StudioHeaderActions::toggleCollections(m_context, true); });
    QAction* settings = m_menu->addAction(symbolIcon(QStringLiteral("gearshape")), say("Settings…"));
    connect(settings, &QAction::triggered, this,
            [this] { m_context.search.browse(StudioNavSection::settings(SettingsTab::general), true); });
}

void StudioViewOptionsMenu::buildPage()
{
    SearchModel& search = m_context.search;
    addSectionTitle(m_menu, say("Sort & Group"));
    QMenu* sort = m_menu->addMenu(symbolIcon(QStringLiteral("arrow.up.arrow.down")),
                                  StudioHeaderRules::sortMenuTitle(search.sortOrder()));
    addPicker(
        sort, StudioSortOrders::all, search.sortOrder(),
        [](StudioSortOrder order) { return StringTable::localized(StudioSortOrders::rawValue(order)); }, &sortSymbol,
        [&search](StudioSortOrder order) { search.setSortOrder(order); });
    QMenu* group = m_menu->addMenu(symbolIcon(QStringLiteral("rectangle.3.group")),
                                   withKeyHint(StudioHeaderRules::groupMenuTitle(search.groupMode()),
                                               QStringLiteral("⌃⌘0")));
    addPicker(
        group, allItemGroupModes, search.groupMode(),
        [](ItemGroupMode mode) { return StringTable::localized(toText(mode)); },
        [](ItemGroupMode mode) { return ItemGroupModes::icon(mode); },
        [&search](ItemGroupMode mode) { search.setGroupMode(mode); });

    addSectionTitle(m_menu, say("Grid Presentation"));
    QMenu* aspect = m_menu->addMenu(say("Image Aspect"));
    addPicker(
        aspect, std::array{GridImageAspectMode::fit, GridImageAspectMode::fill}, search.gridImageAspectMode(),
        [](GridImageAspectMode mode) {
            return mode == GridImageAspectMode::fit ? say("Full Image (Fit)") : say("Fill Card (Crop)");
        },
        [](GridImageAspectMode mode) {
            return mode == GridImageAspectMode::fit ? QStringLiteral("aspectratio")
                                                    : QStringLiteral("rectangle.arrowtriangle.2.outward");
        },
        [&search](GridImageAspectMode mode) { search.setGridImageAspectMode(mode); });
    QMenu* style = m_menu->addMenu(say("Grid Style"));
    addPicker(
        style, std::array{GridCardStyle::studio, GridCardStyle::finder}, search.gridCardStyle(),
        [](GridCardStyle cards) { return cards == GridCardStyle::studio ? say("Studio Cards") : say("Finder Icons"); },
        [](GridCardStyle cards) {
            return cards == GridCardStyle::studio ? QStringLiteral("rectangle.grid.2x2") : QStringLiteral("macwindow");
        },
        [&search](GridCardStyle cards) { search.setGridCardStyle(cards); });

    addSectionTitle(m_menu, say("View Options"));
    QMenu* details = m_menu->addMenu(symbolIcon(QStringLiteral("slider.horizontal.3")), say("Subtitle Details"));
    using Detail = StudioHeaderActions::SubtitleDetail;
    const std::pair<Detail, const char*> toggles[] = {{Detail::type, "Show File Type"},
                                                      {Detail::size, "Show File Size"},
                                                      {Detail::dimensions, "Show Dimensions & Details"}};
    for (const auto& [detail, title] : toggles) {
        QAction* toggle = details->addAction(say(title));
        toggle->setCheckable(true);
        toggle->setChecked(StudioHeaderActions::subtitleDetail(m_context, detail));
        connect(toggle, &QAction::toggled, this, [this, detail = detail](bool on) {
            StudioHeaderActions::setSubtitleDetail(m_context, detail, on);
        });
    }
    QAction* collections = m_menu->addAction(symbolIcon(QStringLiteral("rectangle.stack")),
                                             withKeyHint(say("Collections"), QStringLiteral("⌘B")));
    connect(collections, &QAction::triggered, this,
            [this] { StudioHeaderActions::toggleCollections(m_context, false); });
}

void StudioViewOptionsMenu::buildExportAndPrivacy()
{
    SearchModel& search = m_context.search;
    if (search.hasResults()) {
        addSectionTitle(m_menu, say("Export"));
        QAction* exportItem =
            m_menu->addAction(symbolIcon(QStringLiteral("doc.text")), say("Export Results as PDF Contact Sheet…"));
        connect(exportItem, &QAction::triggered, this, [this] {
            m_context.app.exportContactSheet(QStringLiteral("Tallow Studio - Asset Dossier"), m_context.search.query(),
                                             m_context.search.currentRows());
        });
    }
    addSectionTitle(m_menu, say("Privacy"));
    const bool active = PrivacyShieldStore::shared().isActive();
    QAction* privacy = active ? m_menu->addAction(symbolIcon(QStringLiteral("shield.slash")), say("Disable Privacy Shield"))
                              : m_menu->addAction(symbolIcon(QStringLiteral("shield.lefthalf.filled")),
                                                  say("Enable Privacy Shield (⌥⌘H)"));
    connect(privacy, &QAction::triggered, this, [this] { StudioHeaderActions::togglePrivacyShield(m_context); });
}
