// StudioHeaderView: see StudioHeaderView.h.
#include "studio/window/StudioHeaderView.h"
#include "appcore/GuiThread.h"
#include "studio/results/KindFilters.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioViewModePicker.h"
#include "components/TactileButton.h"
#include "components/StudioCardFamily.h"
#include "components/ChromeGlyph.h"
#include "components/PanelSearchField.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppLog.h"
#include "appcore/AppModel.h"
#include "appcore/DebugLogSwitches.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioFilterPopover.h"
#include "studio/window/StudioHeaderActions.h"
#include "studio/window/StudioDrawerRules.h"
#include "studio/window/StudioHeaderRules.h"
#include "studio/window/StudioViewOptionsMenu.h"
#include "studio/window/StudioWindowContext.h"
#include "studio/window/StudioWindowState.h"

#include "Platform/PathText.h"
#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

using namespace ComponentPainter;

namespace {

constexpr TactileButtonStyle toolbarPress{0.96, 0.88};
constexpr TactileButtonStyle filterPress{0.92, 0.88};

// The 36 × 32 capsule of the sidebar, preview and shield switches: primary
// on the active segment colour while on, the mono icon colour on the capsule
// colour while off.
void paintSwitch(QPainter& painter, const QRectF& rect, const QString& symbolName, bool on)
{
    painter.fillPath(capsule(rect), color(on ? Tokens::tokenSegmentActive() : Tokens::tokenCapsule()));
    symbol(painter, symbolName, rect, 13.5, color(on ? SystemColors::primary() : Tokens::tokenIconMono()));
}

// A vertical rule 16 high at opacity 0.25 between the navigation buttons.
QWidget* navDivider()
{
    auto* rule = new QWidget;
    rule->setFixedSize(1, 16);
    rule->setObjectName(QStringLiteral("navDivider"));
    rule->setAttribute(Qt::WA_TransparentForMouseEvents);
    return rule;
}

// The query picture filling a 20 × 20 frame, clipped to radius 4.
QPixmap chipPicture(const QImage& image, qreal ratio)
{
    QPixmap canvas(QSize(20, 20) * ratio);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, 20, 20), 4, 4);
    painter.setClipPath(clip);
    const QSizeF scaled = QSizeF(image.size()).scaled(QSizeF(20, 20), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRectF((20 - scaled.width()) / 2, (20 - scaled.height()) / 2, scaled.width(), scaled.height()),
                      image);
    return canvas;
}

// A chip's close button: the filled cross in the secondary colour.
StudioCardFrame* chipClose(double pixels, const QString& tooltip)
{
    auto* close = StudioCardFrame::iconButton(QStringLiteral("xmark.circle.fill"), pixels, SystemColors::secondary(),
                                            QSize(int(std::ceil(pixels)) + 2, int(std::ceil(pixels)) + 2), tooltip);
    close->setObjectName(QStringLiteral("chipClose"));
    close->setCursor(Qt::ArrowCursor);
    return close;
}

ChromeGlyph* chipTitle(const QString& text, int maximumWidth)
{
    auto* title = ChromeGlyph::text(text, AppTypography::system(11, QFont::Medium), SystemColors::primary());
    title->setObjectName(QStringLiteral("chipTitle"));
    title->setElideMode(Qt::ElideMiddle);
    title->setMaximumWidth(maximumWidth);
    // In the narrowest header the chip keeps its symbol and close button
    // and lets its title go altogether.
    title->setMinimumWidth(1);
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return title;
}

StudioCardFrame* chipCapsule(const QString& kind, int horizontal, int spacing)
{
    auto* chip = new StudioCardFrame(std::nullopt);
    chip->setObjectName(QStringLiteral("chip"));
    chip->setProperty("chipKind", kind);
    chip->setLook(Tokens::tokenCapsule(), std::nullopt);
    // 2.5 above and below, in whole pixels.
    chip->setPadding(horizontal, 2, horizontal, 3);
    chip->row()->setSpacing(spacing);
    // Chips keep their ideal width where the capsule has room; narrower, the
    // title elides.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

// Replaces the widgets of `box`'s layout; the old ones go after the event
// that asked for the change (a chip's own close button, for one).
void clearBox(QWidget* box)
{
    QLayout* layout = box->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setObjectName(QStringLiteral("retired"));
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

StudioHeaderView::StudioHeaderView(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("studioHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    buildToolbar();
    column->addWidget(m_toolbar);

    m_kindRow = new KindFilters(context.search, context.model.hasCode());
    column->addWidget(m_kindRow, 0, Qt::AlignLeft);

    m_pillRow = new QWidget;
    m_pillRow->setObjectName(QStringLiteral("pillRow"));
    auto* pills = new QHBoxLayout(m_pillRow);
    pills->setContentsMargins(0, 0, 0, 0);
    pills->setSpacing(6);
    column->addWidget(m_pillRow);

    SearchModel& search = context.search;
    m_lastSection = search.navSection();
    m_lastLaunchpad = StudioDrawerRules::isHomeLaunchpad(context);

    connect(&search, &SearchModel::changed, this, [this](SearchModel::Field) { refresh(); });
    connect(&context.model, &AppModel::settingsChanged, this, &StudioHeaderView::refresh);
    connect(&context.model, &AppModel::statusChanged, this, &StudioHeaderView::refresh);
    StudioWindowState& state = context.state;
    connect(&state, &StudioWindowState::openRightDrawerTabChanged, this, &StudioHeaderView::refresh);
    connect(&state, &StudioWindowState::showingFilterPopoverChanged, this, [this](bool shown) {
        showFilterPopover(shown);
        m_filterButton->update();
    });
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, &StudioHeaderView::refresh);
    connect(&shield, &PrivacyShieldStore::hideVisualSearchPreviewsChanged, this, &StudioHeaderView::refresh);
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] {
        m_chipKey.clear();
        m_pillKey.clear();
        m_kindKey.clear();
        refresh();
        update();
    });
    // The pinned-switch setting may change in the settings window (any
    // thread): follow it on this one.
    QPointer<StudioHeaderView> self(this);
    m_defaultsObserver = context.defaults.addObserver([self](const QString& key) {
        if (key != GeneralPreferences::pinPrivacyShieldToToolbarKey) return;
        GuiThread::post([self] { if (self) self->refresh(); });
    });
    refresh();
    if (DebugLogSwitches::studioRows()) {
        // Where the filter button is on screen, for the end-to-end checks
        // that click it; written when it moves.
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            if (!m_filterButton->isVisible()) return;
            const QPoint centre = m_filterButton->mapToGlobal(m_filterButton->rect().center());
            const QString line = QStringLiteral("debug: studio header: filter@%1,%2").arg(centre.x()).arg(centre.y());
            if (line == m_loggedPlace) return;
            m_loggedPlace = line;
            AppLog::shared().write(line);
        });
        timer->start(250);
    }
}

StudioHeaderView::~StudioHeaderView()
{
    m_context.defaults.removeObserver(m_defaultsObserver);
    // The children go after this body: nothing they report may reach it.
    m_field->setOnFocus([](bool) {});
    m_field->setOnEdit([](const QString&) {});
    if (m_field->hasFocus()) m_context.state.setFieldFocused(false);
    disconnect(&m_context.state, nullptr, this, nullptr);
    if (m_context.search.field == m_field) m_context.search.field = nullptr;
    if (m_popover) delete m_popover.data();
}

QLineEdit* StudioHeaderView::searchField() const
{
    return m_field;
}

StudioFilterPopover* StudioHeaderView::filterPopover() const
{
    return m_popover.data();
}

QWidget* StudioHeaderView::searchCapsule() const
{
    return m_search;
}

int StudioHeaderView::toolbarLeadingInset() const
{
    return m_toolbarLayout->contentsMargins().left();
}

bool StudioHeaderView::pinsPrivacyShield() const
{
    return m_context.defaults.boolValue(GeneralPreferences::pinPrivacyShieldToToolbarKey).value_or(true);
}

void StudioHeaderView::buildToolbar()
{
    SearchModel& search = m_context.search;
    m_toolbar = new QWidget;
    m_toolbar->setObjectName(QStringLiteral("toolbarRow"));
    m_toolbar->setFixedHeight(52);
    auto* row = new QHBoxLayout(m_toolbar);
    m_toolbarLayout = row;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    m_sidebarButton = new TactileButton({36, 32}, toolbarPress, [&search](QPainter& painter, const QRectF& rect, bool) {
        paintSwitch(painter, rect, QStringLiteral("sidebar.left"), search.showsSidebar());
    });
    m_sidebarButton->setToolTip(say("Toggle Sidebar (⌘⌥S)"));
    m_sidebarButton->setAccessibleName(say("Toggle Sidebar"));
    connect(m_sidebarButton, &QAbstractButton::clicked, this,
            [&search] { search.setShowsSidebar(!search.showsSidebar()); });
    row->addWidget(m_sidebarButton);

    // Navigation capsule.
    m_nav = new StudioCardFrame(std::nullopt);
    m_nav->setObjectName(QStringLiteral("navCapsule"));
    m_nav->setLook(Tokens::tokenCapsule(), std::nullopt);
    m_nav->setFixedHeight(32);
    m_nav->setPadding(0, 0, 0, 0);
    m_nav->row()->setSpacing(0);
    const auto arrow = [](const QString& name, double pixels, QSize size, std::function<bool()> enabled) {
        return new TactileButton(size, std::nullopt, [name, pixels, enabled](QPainter& painter, const QRectF& rect, bool) {
            const TokenColor& ink = enabled() ? SystemColors::primary() : SystemColors::tertiary();
            symbol(painter, name, rect, pixels, color(ink));
        });
    };
    m_back = arrow(QStringLiteral("chevron.backward"), 12.5, {32, 32}, [&search] { return !search.backStack().isEmpty(); });
    m_back->setToolTip(say("Back (⌘[)"));
    m_back->setAccessibleName(say("Back"));
    connect(m_back, &QAbstractButton::clicked, this, [&search] { search.goBack(); });
    m_forward = arrow(QStringLiteral("chevron.forward"), 12.5, {32, 32},
                      [&search] { return !search.forwardStack().isEmpty(); });
    m_forward->setToolTip(say("Forward (⌘])"));
    m_forward->setAccessibleName(say("Forward"));
    connect(m_forward, &QAbstractButton::clicked, this, [&search] { search.goForward(); });
    m_up = new TactileButton({28, 32}, std::nullopt, [](QPainter& painter, const QRectF& rect, bool) {
        symbol(painter, QStringLiteral("arrow.up"), rect, 12, color(Tokens::tokenIconMono()));
    });
    m_up->setToolTip(say("Parent Folder (⌘↑)"));
    m_up->setAccessibleName(say("Parent Folder"));
    connect(m_up, &QAbstractButton::clicked, this, [&search] { search.goUp(); });
    m_upDivider = navDivider();
    m_nav->row()->addWidget(m_back);
    m_nav->row()->addWidget(navDivider(), 0, Qt::AlignVCenter);
    m_nav->row()->addWidget(m_forward);
    m_nav->row()->addWidget(m_upDivider, 0, Qt::AlignVCenter);
    m_nav->row()->addWidget(m_up);
    row->addWidget(m_nav);

    buildSearchCapsule(row);
    // The flexible space of at least 16: the capsule grows to its widest
    // first (it has the stretch), then the space takes the rest.
    row->addSpacerItem(new QSpacerItem(16, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_viewModePicker = new StudioViewModePicker(
        search.viewMode(),
        {StudioViewMode::grid, StudioViewMode::list, StudioViewMode::columns, StudioViewMode::gallery}, 30, 24, 11.5);
    connect(m_viewModePicker, &StudioViewModePicker::viewModeChosen, this,
            [&search](StudioViewMode mode) { search.setViewMode(mode); });
    row->addWidget(m_viewModePicker);

    m_previewButton = new TactileButton({36, 32}, toolbarPress, [this](QPainter& painter, const QRectF& rect, bool) {
        paintSwitch(painter, rect, QStringLiteral("sidebar.right"),
                    StudioHeaderRules::isPreviewShown(m_context));
    });
    m_previewButton->setAccessibleName(say("Preview pane"));
    connect(m_previewButton, &QAbstractButton::clicked, this,
            [this] { StudioHeaderActions::togglePreviewPane(m_context); });
    row->addWidget(m_previewButton);

    m_shieldButton = new TactileButton({36, 32}, toolbarPress, [](QPainter& painter, const QRectF& rect, bool) {
        const bool on = PrivacyShieldStore::shared().isActive();
        paintSwitch(painter, rect, on ? QStringLiteral("shield.lefthalf.filled") : QStringLiteral("shield"), on);
    });
    connect(m_shieldButton, &QAbstractButton::clicked, this,
            [this] { StudioHeaderActions::togglePrivacyShield(m_context); });
    row->addWidget(m_shieldButton);

    m_viewOptions = new StudioViewOptionsMenu(m_context);
    row->addWidget(m_viewOptions);
}

void StudioHeaderView::buildSearchCapsule(QHBoxLayout* row)
{
    SearchModel& search = m_context.search;
    m_search = new StudioCardFrame(std::nullopt);
    m_search->setObjectName(QStringLiteral("searchCapsule"));
    m_search->setLook(Tokens::tokenSearch(), std::nullopt);
    m_search->setFixedHeight(32);
    // 240 wide where the row has room; narrower rather than under the
    // controls beside it when both panes squeeze the header, but never
    // narrower than its contents at their least: the chips elided, the field
    // keeping room for a word (the layout's minimum, which the header's
    // minimum and so the sidebar's give-way follow).
    m_search->setMaximumWidth(480);
    m_search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_search->setPadding(11, 0, 11, 0);
    QHBoxLayout* inner = m_search->row();
    inner->setSpacing(8);

    auto* magnifier = ChromeGlyph::symbol(QStringLiteral("magnifyingglass"), 13.5, Tokens::tokenIconMono());
    magnifier->setFixedWidth(18);
    inner->addWidget(magnifier, 0, Qt::AlignVCenter);

    m_chipBox = new QWidget;
    m_chipBox->setObjectName(QStringLiteral("chips"));
    auto* chips = new QHBoxLayout(m_chipBox);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    // The chips give way before the field: their titles elide.
    m_chipBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    inner->addWidget(m_chipBox, 0, Qt::AlignVCenter);

    m_field = new PanelSearchField(13.5);
    m_field->setObjectName(QStringLiteral("studioSearchField"));
    m_field->setModelText(search.query());
    m_field->setOnEdit([&search](const QString& text) { search.setQuery(text); });
    m_field->setOnFocus([this](bool focused) { m_context.state.setFieldFocused(focused); });
    search.field = m_field;
    // Without chips (see refreshChips).
    m_field->setMinimumWidth(m_field->fontMetrics().averageCharWidth() * readableQueryCharacters + fieldTextInsets);
    inner->addWidget(m_field, 1, Qt::AlignVCenter);

    m_clear = new TactileButton({16, 16}, std::nullopt, [](QPainter& painter, const QRectF& rect, bool) {
        symbol(painter, QStringLiteral("xmark.circle.fill"), rect, 12, color(SystemColors::secondary()));
    });
    m_clear->setToolTip(say("Clear"));
    m_clear->setAccessibleName(say("Clear"));
    connect(m_clear, &QAbstractButton::clicked, this, [&search] { search.setQuery(QString()); });
    inner->addWidget(m_clear, 0, Qt::AlignVCenter);

    // The filter glyph fills a 20 × 20 frame; the badge sits 1 right and 1
    // up from its corner, so the button is one point wider and taller.
    m_filterButton = new TactileButton({21, 21}, filterPress, [this](QPainter& painter, const QRectF& rect, bool) {
        const int count = m_context.search.activeFilterCount();
        const TokenColor& ink = count > 0                                     ? SystemColors::accent()
                                : m_context.state.showingFilterPopover() ? SystemColors::primary()
                                                                            : Tokens::tokenIconMono();
        const QRectF glyph(rect.left(), rect.top() + 1, 20, 20);
        symbol(painter, QStringLiteral("line.3.horizontal.decrease"), glyph, 13, color(ink));
        if (count > 0) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(color(SystemColors::accent()));
            painter.drawEllipse(QRectF(glyph.right() - 4, glyph.top() - 1, 5, 5));
        }
    });
    m_filterButton->setShape(TactileButton::Shape::rectangle);
    connect(m_filterButton, &QAbstractButton::clicked, this,
            [this] { m_context.state.setShowingFilterPopover(!m_context.state.showingFilterPopover()); });
    inner->addWidget(m_filterButton, 0, Qt::AlignVCenter);

    row->addWidget(m_search, 1);
}

void StudioHeaderView::refresh()
{
    SearchModel& search = m_context.search;
    const bool launchpad = StudioDrawerRules::isHomeLaunchpad(m_context);

    m_toolbarLayout->setContentsMargins(StudioHeaderRules::toolbarLeadingInset(search.showsSidebar(), search.isFullScreen()),
                                        0, 0, 0);
    m_sidebarButton->update();

    m_back->setEnabled(!search.backStack().isEmpty());
    m_forward->setEnabled(!search.forwardStack().isEmpty());
    m_back->update();
    m_forward->update();
    const bool showsUp = search.currentBrowsingFolder() || search.effectiveSearchFolder();
    m_upDivider->setVisible(showsUp);
    m_up->setVisible(showsUp);
    const QString rule =
        QStringLiteral("background:%1").arg(color(SystemColors::primary(), 0.25).name(QColor::HexArgb));
    for (QWidget* divider : m_nav->findChildren<QWidget*>(QStringLiteral("navDivider")))
        if (divider->styleSheet() != rule) divider->setStyleSheet(rule);

    refreshChips();
    m_field->setModelText(search.query());
    m_field->setModelPlaceholder(search.queryImageThumbnail() ? say("Refine visual query (or ↩ to match)")
                                                               : StudioHeaderRules::placeholder(search));
    m_field->setColors(color(Tokens::tokenText()), color(Tokens::tokenTextPlaceholder()));
    m_clear->setVisible(!search.query().isEmpty());

    const int count = search.activeFilterCount();
    m_filterButton->setToolTip(StudioHeaderRules::filterButtonHelpText(count, search.navSection()));
    m_filterButton->setAccessibleName(StudioHeaderRules::filterButtonAccessibleLabel(count));
    m_filterButton->update();

    m_viewModePicker->setVisible(!launchpad);
    m_viewModePicker->setViewMode(search.viewMode());
    m_previewButton->setVisible(!launchpad);
    m_previewButton->setToolTip(StudioHeaderRules::previewButtonHelpText(search.viewMode(), search.showsPreview()));
    m_previewButton->update();

    const bool shieldOn = PrivacyShieldStore::shared().isActive();
    m_shieldButton->setVisible(pinsPrivacyShield());
    m_shieldButton->setAccessibleName(StudioHeaderRules::privacyShieldAccessibleLabel(shieldOn));
    m_shieldButton->setToolTip(StudioHeaderRules::privacyShieldToolTip(shieldOn));
    m_shieldButton->update();
    m_viewOptions->refreshFace();

    refreshKindRow();
    refreshPills();
    applyPopoverRules();
}

void StudioHeaderView::applyPopoverRules()
{
    const StudioNavSection section = m_context.search.navSection();
    const bool launchpad = StudioDrawerRules::isHomeLaunchpad(m_context);
    if (section != m_lastSection && !StudioHeaderRules::keepsFilterPopoverOpen(m_lastSection, section))
        m_context.state.setShowingFilterPopover(false);
    if (launchpad && !m_lastLaunchpad) m_context.state.setShowingFilterPopover(false);
    m_lastSection = section;
    m_lastLaunchpad = launchpad;
}

void StudioHeaderView::showFilterPopover(bool show)
{
    if (!show) {
        if (m_popover && m_popover->isVisible()) m_popover->close();
        return;
    }
    if (m_popover && m_popover->isVisible()) return;
    m_popover = new StudioFilterPopover(m_context, this);
    const QRect anchor(m_filterButton->mapToGlobal(QPoint(0, 0)), m_filterButton->size());
    m_popover->popup(anchor);
}

void StudioHeaderView::refreshChips()
{
    const SearchModel& search = m_context.search;
    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    const auto folder = search.effectiveSearchFolder();
    const bool folderChip = search.isSearching() && folder;
    const bool similarityChip = search.isSimilaritySearch() && search.similaritySourceRow();
    const bool visualChip = !similarityChip && search.queryImageThumbnail();
    const bool cloaked = shield.isActive() && shield.hideVisualSearchPreviews();

    QStringList keyParts;
    if (folderChip) keyParts << QStringLiteral("folder:") + *folder;
    if (similarityChip) keyParts << QStringLiteral("similar:") + search.similaritySourceRow()->id;
    if (visualChip)
        keyParts << QStringLiteral("visual:%1:%2:%3")
                        .arg(search.queryImageURL().value_or(QString()))
                        .arg(search.queryImageThumbnail()->cacheKey())
                        .arg(cloaked);
    const QString key = keyParts.join(u'\n');
    if (key == m_chipKey) return;
    m_chipKey = key;
    clearBox(m_chipBox);
    auto* chips = static_cast<QHBoxLayout*>(m_chipBox->layout());
    SearchModel& model = m_context.search;

    if (folderChip) {
        auto* chip = chipCapsule(QStringLiteral("folder"), 6, 3);
        chip->row()->addWidget(ChromeGlyph::symbol(QStringLiteral("folder.fill"), 9.5, Tokens::tokenIconMono()), 0,
                               Qt::AlignVCenter);
        chip->row()->addWidget(chipTitle(PathText::lastComponent(*folder), 110), 0, Qt::AlignVCenter);
        auto* close = chipClose(10, say("Clear folder scope (search all indexed folders)"));
        connect(close, &StudioCardFrame::clicked, this, [&model] { model.clearFolderScope(); });
        chip->row()->addWidget(close, 0, Qt::AlignVCenter);
        chips->addWidget(chip, 0, Qt::AlignVCenter);
        chip->show();
    }
    if (similarityChip) {
        auto* chip = chipCapsule(QStringLiteral("similarity"), 7, 4);
        chip->row()->addWidget(ChromeGlyph::symbol(QStringLiteral("square.on.square"), 10.5, SystemColors::accent()),
                               0, Qt::AlignVCenter);
        chip->row()->addWidget(
            chipTitle(StringTable::formatted(QStringLiteral("Similar to “%@”"), {search.similaritySourceRow()->name}),
                      160),
            0, Qt::AlignVCenter);
        auto* close = chipClose(11, say("Clear similarity search"));
        connect(close, &StudioCardFrame::clicked, this, [&model] { model.clearSimilarity(); });
        chip->row()->addWidget(close, 0, Qt::AlignVCenter);
        chips->addWidget(chip, 0, Qt::AlignVCenter);
        chip->show();
    } else if (visualChip) {
        auto* chip = chipCapsule(QStringLiteral("visual"), 6, 4);
        QString title;
        if (cloaked) {
            auto* badge = new StudioCardFrame(4.0);
            badge->setFixedSize(20, 20);
            badge->setLook(SystemColors::orange().withAlpha(0.12), std::nullopt);
            badge->row()->addWidget(ChromeGlyph::symbol(QStringLiteral("photo.badge.shield.chevron.backward"), 11,
                                                        SystemColors::orange()),
                                    0, Qt::AlignCenter);
            chip->row()->addWidget(badge, 0, Qt::AlignVCenter);
            title = say("Visual Query (Cloaked)");
        } else {
            auto* picture = new QLabel;
            picture->setObjectName(QStringLiteral("chipPicture"));
            picture->setFixedSize(20, 20);
            picture->setPixmap(chipPicture(*search.queryImageThumbnail(), devicePixelRatioF()));
            chip->row()->addWidget(picture, 0, Qt::AlignVCenter);
            const auto url = search.queryImageURL();
            title = url ? PathText::lastComponent(*url) : say("Visual Query");
        }
        chip->row()->addWidget(chipTitle(title, 130), 0, Qt::AlignVCenter);
        auto* close = chipClose(11, say("Clear visual query"));
        connect(close, &StudioCardFrame::clicked, this, [&model] { model.clearQueryImage(); });
        chip->row()->addWidget(close, 0, Qt::AlignVCenter);
        chips->addWidget(chip, 0, Qt::AlignVCenter);
        chip->show();
    }
    m_chipBox->setVisible(!key.isEmpty());
    m_chipBox->adjustSize();
    // A word of the query reads whole however narrow the window: the field
    // scrolls its text only past this. Beside a chip, which says part of
    // what is searched, the field keeps room for fewer characters.
    const int characters = key.isEmpty() ? readableQueryCharacters : readableQueryCharactersBesideChips;
    m_field->setMinimumWidth(m_field->fontMetrics().averageCharWidth() * characters + fieldTextInsets);
}

QList<std::pair<QString, QString>> StudioHeaderView::chips() const
{
    QList<std::pair<QString, QString>> shown;
    for (QWidget* chip : m_chipBox->findChildren<QWidget*>(QStringLiteral("chip"), Qt::FindDirectChildrenOnly)) {
        if (chip->isHidden()) continue;
        const auto* title = chip->findChild<ChromeGlyph*>(QStringLiteral("chipTitle"));
        shown.append({chip->property("chipKind").toString(), title ? title->content() : QString()});
    }
    return shown;
}

QWidget* StudioHeaderView::chipCloseButton(const QString& kind) const
{
    for (QWidget* chip : m_chipBox->findChildren<QWidget*>(QStringLiteral("chip"), Qt::FindDirectChildrenOnly))
        if (!chip->isHidden() && chip->property("chipKind").toString() == kind)
            return chip->findChild<QWidget*>(QStringLiteral("chipClose"));
    return nullptr;
}

void StudioHeaderView::refreshPills()
{
    const QList<QueryPill> pills = m_context.search.activePills();
    QStringList keyParts;
    for (const QueryPill& pill : pills) keyParts << pill.id() + u'\t' + pill.displayTitle();
    const QString key = keyParts.join(u'\n');
    m_pillRow->setVisible(!pills.isEmpty());
    if (key == m_pillKey) return;
    m_pillKey = key;
    clearBox(m_pillRow);
    auto* row = static_cast<QHBoxLayout*>(m_pillRow->layout());
    SearchModel& model = m_context.search;
    for (const QueryPill& pill : pills) {
        auto* capsule = new StudioCardFrame(std::nullopt);
        capsule->setObjectName(QStringLiteral("pill"));
        capsule->setPadding(8, 3, 8, 3);
        capsule->row()->setSpacing(4);
        capsule->setLook(SystemColors::primary().withAlpha(0.12), SystemColors::primary().withAlpha(0.18), 0.5);
        capsule->setToolTip(pill.accessibleDescription());
        capsule->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        capsule->row()->addWidget(ChromeGlyph::symbol(pill.systemImage, 10, SystemColors::primary()), 0,
                                  Qt::AlignVCenter);
        capsule->row()->addWidget(
            ChromeGlyph::text(pill.displayTitle(), AppTypography::system(11, QFont::Medium), SystemColors::primary()),
            0, Qt::AlignVCenter);
        auto* remove = StudioCardFrame::iconButton(
            QStringLiteral("xmark"), 8, SystemColors::secondary(), {12, 12},
            StringTable::formatted(QStringLiteral("Remove %@"), {pill.accessibleDescription()}));
        remove->setObjectName(QStringLiteral("removePill"));
        remove->setToolTip(pill.accessibleDescription());
        connect(remove, &StudioCardFrame::clicked, this, [&model, pill] { model.removePill(pill); });
        capsule->row()->addWidget(remove, 0, Qt::AlignVCenter);
        row->addWidget(capsule, 0, Qt::AlignVCenter);
        capsule->show();
    }
    row->addStretch(1);
}

QList<QWidget*> StudioHeaderView::pillRemoveButtons() const
{
    QList<QWidget*> buttons;
    for (QWidget* button : m_pillRow->findChildren<QWidget*>(QStringLiteral("removePill")))
        if (button->parentWidget() && button->parentWidget()->objectName() == QLatin1String("pill")) buttons.append(button);
    return buttons;
}

// The kind chips, shown while a query is active.
void StudioHeaderView::refreshKindRow()
{
    SearchModel& search = m_context.search;
    const bool shown = search.hasActiveQuery();
    m_kindRow->setVisible(shown);
    if (!shown) return;
    m_kindRow->setShowsCode(m_context.model.hasCode());
    m_kindRow->refresh();
}
