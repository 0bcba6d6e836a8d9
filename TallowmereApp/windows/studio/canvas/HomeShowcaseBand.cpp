/*
 * Chooses which rows the home shows and puts them in a card grid or, when there are none, a state
 * panel. Signals from the shield, the pinned rows, the search model and the app model all end in
 * refresh, which reads everything anew, cuts the rows to the grid's width, and then updates the
 * fade, the switcher, the trailing controls and the content in that order. The trailing controls
 * and the panel are each kept under a text key and rebuilt only when it changes, so frequent
 * refreshes leave them in place.
 */
#include "studio/canvas/HomeShowcaseBand.h"

#include "studio/canvas/HomeCardGrid.h"
#include "studio/canvas/HomeLinkButton.h"
#include "studio/canvas/HomePinnedRows.h"
#include "studio/canvas/HomeSectionHeader.h"
#include "studio/canvas/HomeShowcaseSwitcher.h"
#include "studio/canvas/HomeStatePanel.h"
#include "studio/canvas/RetiredWidget.h"
#include "studio/menus/StudioResultContextMenu.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"

#include "components/PlatformFlags.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPointer>
#include <QPropertyAnimation>
#include <QLabel>
#include <QVBoxLayout>

using RetiredWidget::retire;

HomeShowcaseBand::HomeShowcaseBand(StudioWindowContext& context, PinnedFilesStore& pinned, PrivacyShieldStore& shield,
                                   QWidget* parent)
    : QWidget(parent), m_context(context), m_shield(shield), m_pinnedRows(new HomePinnedRows(pinned, shield, this))
{
    // The switcher, both layouts and the grid must all exist before the refresh at the end, which
    // uses them without a null check.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new HomeSectionHeader(StringTable::localized(QStringLiteral("Your Files")), this), 0,
                      Qt::AlignVCenter);
    m_switcher = new HomeShowcaseSwitcher(this);
    m_switcher->onSelect = [this](HomeShowcaseMode mode) {
        // The chosen mode is stored in the model, and refresh reads it back from there, so the
        // shield can still override it.
        m_context.search.setHomeShowcaseMode(mode, m_context.model.status().searchable);
        refresh();
    };
    header->addWidget(m_switcher, 0, Qt::AlignVCenter);
    header->addSpacing(8);
    header->addStretch(1);
    m_trailing = new QHBoxLayout;
    m_trailing->setSpacing(10);
    header->addLayout(m_trailing);
    column->addLayout(header);

    m_contentBox = new QWidget(this);
    m_content = new QVBoxLayout(m_contentBox);
    m_content->setContentsMargins(0, 0, 0, 0);
    HomeCardGrid::Actions actions;
    // The grid's actions capture the model through this reference and not the local name, so they
    // stay usable after the constructor ends.
    SearchModel& search = context.search;
    actions.select = [&search](const ResultRow& row, Qt::KeyboardModifiers modifiers) { search.select(row, modifiers); };
    actions.open = [&search](const ResultRow& row) { search.open(row); };
    actions.isSelected = [&search](const ResultRow& row) { return search.isSelected(row); };
    actions.selectedURLs = [&search] { return search.selectedURLs(); };
    actions.widthChanged = [this](double width) { setGridWidth(width); };
    // The window's own result menu, with its collection, pin and tag items.
    actions.menu = [this](const ResultRow& row, QWidget* parent) {
        return StudioResultContextMenu::build(row, m_context, parent);
    };
    m_grid = new HomeCardGrid(std::move(actions), m_contentBox);
    m_content->addWidget(m_grid);
    column->addWidget(m_contentBox);

    // The shield turning on folds the pinned files back to two rows.
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, [this] {
        // Only turning on resets the flag. The toggle cannot be reached under the shield, so the
        // pinned files are still folded when it goes off again.
        if (m_shield.isActive()) m_pinnedExpanded = false;
        refresh();
    });
    connect(m_pinnedRows, &HomePinnedRows::rowsChanged, this, &HomeShowcaseBand::refresh);
    connect(&context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        using F = SearchModel::Field;
        // Other fields of the model are ignored, so their changes cause no rebuild. The two
        // selection fields change no rows; they matter to the grid, whose cards ask isSelected.
        switch (field) {
        case F::homeShowcaseMode:
        case F::homeRelatedRows:
        case F::homeRelatedAnchor:
        case F::isHomeRelatedLoading:
        case F::allRecentRows:
        case F::selection:
        case F::selectedIDs:
            refresh();
            break;
        default:
            break;
        }
    });
    connect(&context.model, &AppModel::statusChanged, this, &HomeShowcaseBand::refresh);
    refresh();
}

bool HomeShowcaseBand::isAbsent(qint64 searchable, bool hasRecentRows, bool hasPinnedRows, HomeShowcaseMode mode)
{
    // All four must hold. With nothing indexed, recent or pinned, choosing Pinned still keeps the
    // band, so the user can switch back. The shield forces the Recent mode, so under it only the
    // first three decide.
    return searchable < 1 && !hasRecentRows && !hasPinnedRows && mode == HomeShowcaseMode::recentlyAdded;
}

void HomeShowcaseBand::setGridWidth(double width)
{
    // Refilling the grid may make it report its width again; an unchanged width ends that round
    // here.
    if (width <= 0 || width == m_gridWidth) return;
    // Compared before the new width is stored. A resize that keeps the number of columns is
    // remembered but rebuilds nothing, as the rows shown would be the same.
    const bool columnsChange = HomeShowcaseLayout::columns(width) != HomeShowcaseLayout::columns(m_gridWidth);
    m_gridWidth = width;
    if (columnsChange) refresh();
}

std::optional<ResultRow> HomeShowcaseBand::relatedAnchor() const
{
    // An anchor set in the model goes first, then the first recent row; with neither, the waiting
    // title names no file.
    if (m_context.search.homeRelatedAnchor()) return m_context.search.homeRelatedAnchor();
    const std::vector<ResultRow> recent = m_context.search.recentRows();
    if (!recent.empty()) return recent.front();
    return std::nullopt;
}

void HomeShowcaseBand::refresh()
{
    SearchModel& search = m_context.search;
    const bool shield = m_shield.isActive();
    // The shield overrides the mode for display only. The model keeps the user's choice, which
    // returns when the shield goes off.
    m_mode = shield ? HomeShowcaseMode::recentlyAdded : search.homeShowcaseMode();
    const std::vector<ResultRow>& pinnedRows = m_pinnedRows->rows();
    const int pinnedCount = int(pinnedRows.size());
    const int collapsedLimit = HomeShowcaseLayout::collapsedLimit(m_gridWidth);
    // With a collapsed limit of 10, ten pinned files offer no toggle and eleven do.
    const bool canExpand = collapsedLimit < pinnedCount;
    const std::vector<ResultRow> recent = search.recentRows();
    const qint64 searchable = m_context.model.status().searchable;

    std::vector<ResultRow> rows;
    bool expanded = false;
    switch (m_mode) {
    case HomeShowcaseMode::recentlyAdded: rows = recent; break;
    case HomeShowcaseMode::pinned:
        rows = pinnedRows;
        // m_pinnedExpanded is the user's wish and expanded is what applies now. When a wider grid
        // fits all the files the wish is kept, and it counts again once the grid narrows.
        expanded = canExpand && m_pinnedExpanded;
        break;
    case HomeShowcaseMode::related: rows = search.homeRelatedRows(); break;
    }
    m_displayed = HomeShowcaseLayout::displayedRows(rows, m_mode, m_gridWidth, expanded);
    m_shouldShow = !isAbsent(searchable, !recent.empty(), pinnedCount > 0, m_mode);

    // A new mode or a change of the pinned expansion fades the content in.
    const std::pair<HomeShowcaseMode, bool> shown{m_mode, expanded};
    // Nothing was shown before the first refresh, so that one does not fade. Going from folded to
    // expanded does; a change of the rows alone does not. This runs before the content is
    // replaced, so the new content starts out transparent.
    if (m_lastShown && *m_lastShown != shown) fadeContentIn();
    m_lastShown = shown;

    m_switcher->setState(m_mode, shield);
    rebuildTrailing(pinnedCount, canExpand, expanded);
    // Set on every refresh because rebuildTrailing keeps the old label while its key is unchanged,
    // and the colour may have changed since.
    if (m_pinnedCount) {
        QPalette palette = m_pinnedCount->palette();
        palette.setColor(QPalette::WindowText, ComponentPainter::color(SystemColors::secondary()));
        m_pinnedCount->setPalette(palette);
    }

    // The waiting panel is for an empty list only: related rows already there stay on screen while
    // new ones load.
    if (m_mode == HomeShowcaseMode::related && search.isHomeRelatedLoading() && m_displayed.empty()) {
        const std::optional<ResultRow> anchor = relatedAnchor();
        StatusState state;
        state.isLoading = true;
        state.title = anchor ? StringTable::formatted(QStringLiteral("Finding files related to “%@”…"), {anchor->name})
                             : StringTable::localized(QStringLiteral("Finding related files…"));
        // The title is part of the key, so another anchor's name replaces the panel. The key must
        // be built before the state is moved away.
        const QString key = QStringLiteral("loading:") + state.title;
        showState(key, std::move(state));
    } else if (!m_displayed.empty()) {
        // The empty key removes any panel and shows the grid again before it is filled.
        showState({}, {});
        m_grid->setRows(m_displayed, shield);
    } else {
        StatusState state;
        switch (m_mode) {
        case HomeShowcaseMode::recentlyAdded:
            state.title = StringTable::localized(QStringLiteral("Nothing New"));
            state.message = StringTable::localized(QStringLiteral("Recently added files appear here once they're indexed."));
            state.symbol = QStringLiteral("clock");
            break;
        case HomeShowcaseMode::pinned:
            state.title = StringTable::localized(QStringLiteral("No Pinned Files"));
            state.message = StringTable::localized(QStringLiteral("Right-click any file and choose Pin to Home."));
            state.symbol = QStringLiteral("pin");
            break;
        case HomeShowcaseMode::related:
            state.title = StringTable::localized(QStringLiteral("No Related Files Yet"));
            state.message = StringTable::localized(QStringLiteral("Files similar to your recent ones appear here."));
            state.symbol = QStringLiteral("sparkle.magnifyingglass");
            break;
        }
        // One key for each mode, so repeated refreshes of an empty mode keep the same panel.
        const QString key = QStringLiteral("empty:") + HomeShowcaseModes::rawValue(m_mode);
        showState(key, std::move(state));
    }
}

MotionSpec HomeShowcaseBand::contentMotion(bool reduceMotion)
{
    return StudioAnimation::easeInOutFor(0.15, reduceMotion);
}

void HomeShowcaseBand::fadeContentIn()
{
    const MotionSpec motion = contentMotion(PlatformFlags::shared().reduceMotion());
    // Stopping early does not emit finished, so the old fade cannot remove the effect installed
    // below. m_fade is a QPointer and turns null by itself when its animation is deleted.
    if (m_fade) m_fade->stop();
    auto* effect = new QGraphicsOpacityEffect(m_contentBox);
    effect->setOpacity(0);
    // The box owns its effect and deletes the one before it, along with the animation that is that
    // effect's child. This is why the old fade is stopped first.
    m_contentBox->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setDuration(motion.milliseconds());
    fade->setEasingCurve(motion.curve);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    m_fade = fade;
    QPointer<QWidget> box(m_contentBox);
    connect(fade, &QPropertyAnimation::finished, m_contentBox, [box] {
        if (box) box->setGraphicsEffect(nullptr);  // settled: drawn directly again
    });
    fade->start();
}

void HomeShowcaseBand::showState(const QString& key, StatusState state)
{
    // An empty key means the grid; the state passed with it is ignored.
    if (key.isEmpty()) {
        if (m_state) {
            retire(m_state);
            m_state = nullptr;
            m_stateKey.clear();
        }
        m_grid->show();
        return;
    }
    // The hidden grid is emptied too, so it does not hold on to rows that are no longer displayed.
    m_grid->setRows({}, m_shield.isActive());
    m_grid->hide();
    // With the same key the given state is dropped unread, so whatever should change the panel has
    // to be part of the key.
    if (m_state && key == m_stateKey) return;
    retire(m_state);
    m_state = new HomeStatePanel(std::move(state), m_contentBox);
    m_stateKey = key;
    m_content->addWidget(m_state);
}

void HomeShowcaseBand::rebuildTrailing(int pinnedCount, bool canExpand, bool isExpanded)
{
    SearchModel& search = m_context.search;
    const std::optional<ResultRow>& anchor = search.homeRelatedAnchor();
    QString key;
    // Everything the controls display goes into the key: 12 pinned files, expandable and folded,
    // give "pinned:12:1:0". Something newly displayed must be added here, or it would not be
    // updated.
    if (m_mode == HomeShowcaseMode::pinned && pinnedCount > 0)
        key = QStringLiteral("pinned:%1:%2:%3").arg(pinnedCount).arg(canExpand).arg(isExpanded);
    else if (m_mode == HomeShowcaseMode::related && !search.homeRelatedRows().empty() && anchor)
        key = QStringLiteral("related:") + anchor->id + u':' + anchor->name;
    // Most often nothing changed, as after a click that only selects a card, and the buttons stay
    // as they are.
    if (key == m_trailingKey) return;
    m_trailingKey = key;
    // Later, not now: the pressed toggle is among them.
    while (QLayoutItem* item = m_trailing->takeAt(0)) {
        retire(item->widget());
        delete item;
    }
    m_pinnedCount = nullptr;
    m_expand = nullptr;
    m_similar = nullptr;
    // Recent mode, no pinned files, or related files without rows or an anchor: the row stays
    // empty.
    if (key.isEmpty()) return;

    if (m_mode == HomeShowcaseMode::pinned) {
        m_pinnedCount = new QLabel(StringTable::formatted(QStringLiteral("%@ pinned"), {Formatters::groupedInteger(pinnedCount)}), this);
        m_pinnedCount->setFont(AppTypography::system(12, QFont::Medium, AppTypography::Design::standard, true));
        m_trailing->addWidget(m_pinnedCount, 0, Qt::AlignVCenter);
        if (canExpand) {
            auto* toggle = new HomeLinkButton(
                StringTable::localized(isExpanded ? QStringLiteral("Show Less") : QStringLiteral("Show All")),
                isExpanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), SystemColors::accent(), this);
            toggle->setToolTip(isExpanded ? StringTable::localized(QStringLiteral("Show two rows of pinned files"))
                                          : StringTable::formatted(QStringLiteral("Show all %@ pinned files"),
                                                                   {Formatters::groupedInteger(pinnedCount)}));
            connect(toggle, &QAbstractButton::clicked, this, [this] {
                // The refresh changes the last part of the key, so this very button is replaced
                // while its click is still being handled.
                m_pinnedExpanded = !m_pinnedExpanded;
                refresh();
            });
            m_trailing->addWidget(toggle, 0, Qt::AlignVCenter);
            m_expand = toggle;
        }
        return;
    }
    // A filled key outside Pinned mode comes from the related branch, which required an anchor, so
    // it is set here. It is copied for the click handler, since the model's anchor may have
    // changed by then.
    const ResultRow row = *anchor;
    auto* similar = new HomeLinkButton(StringTable::formatted(QStringLiteral("Similar to %@"), {row.name}), QString(),
                                       SystemColors::secondary(), this);
    similar->setMaximumLabelWidth(240);
    similar->setToolTip(StringTable::formatted(QStringLiteral("Search for everything similar to %@"), {row.name}));
    connect(similar, &QAbstractButton::clicked, this,
            [&search, row] { search.findSimilar(row, std::nullopt, true); });
    m_trailing->addWidget(similar, 0, Qt::AlignVCenter | Qt::AlignRight);
    m_similar = similar;
}
