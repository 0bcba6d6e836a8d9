// FeatureGuideView: see FeatureGuideView.h.
#include "onboarding/FeatureGuideView.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioWorkflowTopBar.h"
#include "components/SymbolIcons.h"
#include "onboarding/FeatureGuideDemoPanel.h"
#include "onboarding/FeatureGuideShortcutCard.h"
#include "onboarding/FeatureGuideSurface.h"
#include "onboarding/FeatureGuideTabStrip.h"
#include "onboarding/FeatureGuideTryOutRow.h"
#include "searchstate/SearchModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using StringTable::localized;
using ComponentPainter::color;

namespace {

// What colour a label or symbol of the page takes; applyColors() reads it
// back on every change of appearance.
enum class Ink { primary, secondary, accent, iconMono };
const char* const inkProperty = "featureGuideInk";
const char* const symbolProperty = "featureGuideSymbol";
const char* const symbolSizeProperty = "featureGuideSymbolSize";

QColor inkColor(Ink ink)
{
    switch (ink) {
    case Ink::primary: return color(SystemColors::primary());
    case Ink::secondary: return color(SystemColors::secondary());
    case Ink::accent: return color(SystemColors::accent());
    case Ink::iconMono: return color(Tokens::tokenIconMono());
    }
    return {};
}

QLabel* makeLabel(const QString& text, const QFont& font, Ink ink, bool wraps = false)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setProperty(inkProperty, int(ink));
    label->setWordWrap(wraps);
    if (wraps) {
        // A new policy would drop the height-for-width that word wrap turned on.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        label->setSizePolicy(policy);
    }
    return label;
}

QLabel* makeSymbol(const QString& name, double pixels, Ink ink)
{
    auto* label = new QLabel;
    label->setProperty(inkProperty, int(ink));
    label->setProperty(symbolProperty, name);
    label->setProperty(symbolSizeProperty, pixels);
    label->setFixedSize(int(std::ceil(pixels)) + 2, int(std::ceil(pixels)) + 2);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The hero's emblem: a 48-point tile tinted with the accent, the magnifier
// with its sparkle on it.
QPixmap heroEmblem(double ratio)
{
    QPixmap pixmap(QSize(48, 48) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    ComponentPainter::fillAndStroke(painter, ComponentPainter::rounded(QRectF(0, 0, 48, 48), 12),
                                    color(SystemColors::accent(), 0.12), color(SystemColors::accent(), 0.22));
    ComponentPainter::symbol(painter, QStringLiteral("sparkle.magnifyingglass"), QRectF(0, 0, 48, 48), 21,
                             color(SystemColors::accent()));
    return pixmap;
}

QVBoxLayout* stackIn(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

FeatureGuideView::FeatureGuideView(SearchModel& search, const StudioPageCallbacks& callbacks, bool showsSidebar,
                                   bool isFullScreen, QWidget* parent)
    : QWidget(parent), m_search(search)
{
    WorkflowTopBarContent bar;
    bar.showsSidebar = showsSidebar;
    bar.isFullScreen = isFullScreen;
    bar.onToggleSidebar = callbacks.onToggleSidebar;
    bar.onClose = callbacks.onClose;
    bar.icon = QStringLiteral("book.pages");
    bar.title = localized(QStringLiteral("Feature Guide"));
    bar.subtitle = localized(QStringLiteral("Semantic search across media & docs"));
    m_topBar = new StudioWorkflowTopBar(bar, nullptr, nullptr, this);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // Below the narrowest the sections can go (about 500 points: four
    // shortcut cards side by side) the page scrolls sideways instead of cutting.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);

    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    auto* outer = new QHBoxLayout(m_content);
    outer->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget;
    outer->addWidget(m_column);
    auto* sections = new QVBoxLayout(m_column);
    sections->setContentsMargins(columnInsetX, columnInsetY, columnInsetX, columnInsetY);
    sections->setSpacing(24);
    sections->addWidget(makeHero());
    sections->addWidget(makePlayground());
    sections->addWidget(makeTryOutSection());
    sections->addWidget(makeShortcutSection());
    sections->addWidget(makeTipsCard());
    sections->addStretch(1);
    m_content->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setWidget(m_content);
    // The scroll area fills what it holds; the page's canvas shows through instead.
    m_content->setAutoFillBackground(false);

    auto* page = stackIn(this, 0);
    page->addWidget(m_topBar);
    page->addWidget(m_scroll, 1);

    applyColors();
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { applyColors(); });
}

QWidget* FeatureGuideView::makeHero()
{
    m_hero = new FeatureGuideSurface(12);
    auto* card = new QVBoxLayout(m_hero);
    card->setContentsMargins(20, 20, 20, 20);
    card->setSpacing(14);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* emblem = new QLabel;
    emblem->setObjectName(QStringLiteral("heroEmblem"));
    emblem->setFixedSize(48, 48);
    row->addWidget(emblem, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(makeLabel(localized(QStringLiteral("Semantic Search")),
                              AppTypography::system(11.5, QFont::DemiBold), Ink::secondary));
    text->addWidget(makeLabel(localized(QStringLiteral("Stop Guessing Filenames. Search What's Inside.")),
                              AppTypography::pageTitle(), Ink::primary, true));
    text->addSpacing(2);
    // Line spacing of 3.5 points on 13-point text.
    const QString body = localized(QStringLiteral(
        "Traditional desktop search only scans file names and metadata tags. Tallow indexes images, frames, spoken "
        "audio, documents, and code locally on your computer so you can describe what you remember."));
    QLabel* bodyLabel = makeLabel(QStringLiteral("<div style=\"line-height:127%\">%1</div>").arg(body.toHtmlEscaped()),
                                  AppTypography::system(13), Ink::secondary, true);
    bodyLabel->setObjectName(QStringLiteral("heroBody"));
    bodyLabel->setTextFormat(Qt::RichText);
    text->addWidget(bodyLabel);
    // Height a wrapped label asks for beyond its lines goes below the text,
    // never between the three texts.
    text->addStretch(1);
    row->addLayout(text, 1);
    card->addLayout(row);
    return m_hero;
}

QWidget* FeatureGuideView::makePlayground()
{
    auto* playground = new QWidget;
    auto* stack = stackIn(playground, 14);
    auto* header = m_playgroundHeader = new QBoxLayout(QBoxLayout::LeftToRight);
    header->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(makeLabel(localized(QStringLiteral("Media Jump Examples")),
                                AppTypography::system(15, QFont::DemiBold), Ink::primary));
    titles->addWidget(
        makeLabel(localized(QStringLiteral("Select a media type to see how Tallow jumps straight to matching moments")),
                  AppTypography::system(12), Ink::secondary, true));
    header->addLayout(titles, 1);
    m_tabStrip = new FeatureGuideTabStrip;
    header->addWidget(m_tabStrip, 0, Qt::AlignVCenter | Qt::AlignLeft);
    stack->addLayout(header);
    m_panel = new FeatureGuideDemoPanel;
    stack->addWidget(m_panel);
    connect(m_tabStrip, &FeatureGuideTabStrip::tabClicked, this, &FeatureGuideView::setActiveDemoTab);
    connect(m_panel, &FeatureGuideDemoPanel::switchStepped, m_tabStrip, &FeatureGuideTabStrip::setHighlight);
    return playground;
}

QWidget* FeatureGuideView::makeTryOutSection()
{
    auto* section = new QWidget;
    auto* stack = stackIn(section, 14);
    auto* header = new QHBoxLayout;
    header->addWidget(makeLabel(localized(QStringLiteral("Try in Your Own Files")),
                                AppTypography::system(15, QFont::DemiBold), Ink::primary));
    header->addStretch(1);
    header->addWidget(makeLabel(localized(QStringLiteral("Click any example to run a live search")),
                                AppTypography::system(11.5), Ink::secondary));
    stack->addLayout(header);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    for (const auto& sample : FeatureGuideContent::sampleQueries()) {
        auto* row = new FeatureGuideTryOutRow(sample);
        const QString query = sample.query;
        connect(row, &FeatureGuideTryOutRow::pointerEntered, this, [this, query] { setHoveredQuery(query); });
        connect(row, &FeatureGuideTryOutRow::pointerLeft, this, [this, query] {
            if (m_hoveredQuery == query) setHoveredQuery(std::nullopt);
        });
        connect(row, &FeatureGuideTryOutRow::clicked, this, [this, query] { runSampleQuery(query); });
        rows->addWidget(row);
        m_rows << row;
    }
    stack->addLayout(rows);
    return section;
}

QWidget* FeatureGuideView::makeShortcutSection()
{
    auto* section = new QWidget;
    auto* stack = stackIn(section, 12);
    stack->addWidget(makeLabel(localized(QStringLiteral("Keyboard Shortcuts")),
                               AppTypography::system(15, QFont::DemiBold), Ink::primary));
    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    for (const auto& entry : FeatureGuideContent::shortcutCards()) {
        auto* card = new FeatureGuideShortcutCard(entry);
        cards->addWidget(card, 1);
        m_cards << card;
    }
    stack->addLayout(cards);
    return section;
}

QWidget* FeatureGuideView::makeTipsCard()
{
    m_tips = new FeatureGuideSurface(12);
    auto* card = new QVBoxLayout(m_tips);
    card->setContentsMargins(18, 18, 18, 18);
    card->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(makeSymbol(QStringLiteral("lightbulb"), 14, Ink::iconMono));
    header->addWidget(makeLabel(localized(QStringLiteral("Tips for Natural Search")),
                                AppTypography::system(13, QFont::DemiBold), Ink::primary));
    header->addStretch(1);
    card->addLayout(header);
    auto* tips = new QVBoxLayout;
    tips->setSpacing(6);
    for (const auto& tip : FeatureGuideContent::searchTips()) {
        // The bullet and the title stay on the first line while the detail wraps under its own start.
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(makeLabel(QStringLiteral("\u2022"), AppTypography::system(12, QFont::Bold), Ink::secondary), 0,
                        Qt::AlignTop);
        line->addWidget(makeLabel(localized(tip.title), AppTypography::system(12, QFont::DemiBold), Ink::primary), 0,
                        Qt::AlignTop);
        QLabel* detail = makeLabel(localized(QStringLiteral("\u2014 ") + localized(tip.detail)),
                                   AppTypography::system(12), Ink::secondary, true);
        detail->setObjectName(QStringLiteral("tipDetail"));
        line->addWidget(detail, 1, Qt::AlignTop);
        tips->addLayout(line);
    }
    card->addLayout(tips);
    return m_tips;
}

void FeatureGuideView::setActiveDemoTab(VisualDemoTab tab)
{
    if (tab == m_activeDemoTab) return;
    m_activeDemoTab = tab;
    m_panel->showTab(tab);
}

void FeatureGuideView::setHoveredQuery(const std::optional<QString>& query)
{
    m_hoveredQuery = query;
    for (FeatureGuideTryOutRow* row : std::as_const(m_rows)) row->setHovered(query == row->sample().query);
}

void FeatureGuideView::runSampleQuery(const QString& query)
{
    // Leaving for the library of every kind clears the window's search
    // context first, so the query set next always differs and searches; the
    // explicit run covers the pills and filters as they now are. The content
    // area drops this page on the move; it goes on the next turn.
    SearchModel& search = m_search;
    search.browse(StudioNavSection::library(), true);
    search.setQuery(query);
    search.run();
}

void FeatureGuideView::centreColumn()
{
    // At most 880 points wide and centred; narrower pages give it their width.
    // From the viewport's width, which changes before the scroll area asks
    // the content for its height: margins from the content's own (older)
    // width would size the page for the wrong column.
    const int spare = std::max(0, m_scroll->viewport()->width() - columnMaximum);
    m_content->layout()->setContentsMargins(spare / 2, 0, spare - spare / 2, 0);
    // A column too narrow for the playground's titles beside the tab strip
    // puts the strip under them, and one too narrow for the strip's titles
    // shows its symbols alone.
    // Decided on the width shown, not on the content's, which a full strip holds open.
    const int sections = std::min(columnMaximum, m_scroll->viewport()->width()) - 2 * columnInsetX;
    const bool beside = sections >= m_tabStrip->fullWidth() + 8 + minimumTitleWidth;
    m_playgroundHeader->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_tabStrip->setCompact(sections < m_tabStrip->fullWidth());
}

bool FeatureGuideView::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_content || watched == m_scroll->viewport()) && event->type() == QEvent::Resize) centreColumn();
    return QWidget::eventFilter(watched, event);
}

void FeatureGuideView::applyColors()
{
    const double ratio = std::max(2.0, devicePixelRatioF());
    for (QLabel* label : findChildren<QLabel*>()) {
        const QVariant ink = label->property(inkProperty);
        if (!ink.isValid()) continue;
        const QColor colour = inkColor(Ink(ink.toInt()));
        const QString symbol = label->property(symbolProperty).toString();
        if (!symbol.isEmpty()) {
            QPixmap pixmap = SymbolIcons::pixmap(symbol, label->property(symbolSizeProperty).toDouble(), colour, ratio);
            pixmap.setDevicePixelRatio(ratio);
            label->setPixmap(pixmap);
            continue;
        }
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::Text, colour);
        label->setPalette(palette);
    }
    if (auto* emblem = findChild<QLabel*>(QStringLiteral("heroEmblem"))) emblem->setPixmap(heroEmblem(ratio));
    update();
}

void FeatureGuideView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color(Tokens::finderCanvas()));
}
