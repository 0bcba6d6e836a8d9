/*
 * Turns the store's clusters into origin cards. Each change of the clusters, of the scanning state
 * or of the shield leads to refresh, which computes the visible entries once and rebuilds the
 * header count, the controls and the body from that one list, so the three agree. Buttons do not
 * alter the band themselves: they ask the store for a scan or the search model to browse, and the
 * band follows through the store's signals. Controls, state panel and cards are replaced on every
 * refresh, so pointers to them must not be kept across one.
 */
#include "studio/canvas/HomeOriginsBand.h"

#include "studio/canvas/HomeLinkButton.h"
#include "studio/canvas/HomeOriginFolderCard.h"
#include "studio/canvas/HomeSectionHeader.h"
#include "studio/canvas/HomeStatePanel.h"
#include "studio/canvas/OriginCardColumns.h"
#include "studio/canvas/RetiredWidget.h"
#include "components/ActivitySpinner.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/TactileButton.h"
#include "origins/OriginsStore.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "searchstate/StudioNavSection.h"
#include "studio/window/StudioWindowContext.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using RetiredWidget::retire;

// Works from its two arguments alone and touches no widget, so it can be called without a band.
std::vector<HomeOriginsBand::Entry> HomeOriginsBand::entries(const QList<DiscoveredSourceCluster>& clusters,
                                                             const PrivacyShieldStore& shield)
{
    // Read once, so that every file and the preview choice below are judged by the same shield
    // state.
    const bool active = shield.isActive();
    std::vector<Entry> result;
    for (const DiscoveredSourceCluster& cluster : clusters) {
        QList<SourceFileItem> files;
        // With the shield off the path is not checked at all. With it on, a cluster of five files
        // with two cloaked keeps three, and one with all five cloaked is dropped below.
        for (const SourceFileItem& item : cluster.items)
            if (!active || !shield.isPathCloaked(item.path)) files.append(item);
        if (files.isEmpty()) continue;
        Entry entry;
        // The cluster is copied whole, items included; count and bytes are the figures that cover
        // the visible files only. For visible files of 100, 200 and 300 bytes they are 3 and 600.
        entry.cluster = cluster;
        entry.count = files.size();
        for (const SourceFileItem& item : files) entry.bytes += item.size;
        if (!active) entry.previews = OriginsStore::previewURLs(files, 3);
        result.push_back(std::move(entry));
    }
    return result;
}

HomeOriginsBand::HomeOriginsBand(StudioWindowContext& context, OriginsStore& origins, PrivacyShieldStore& shield,
                                 QWidget* parent)
    : QWidget(parent), m_context(context), m_origins(origins), m_shield(shield),
      m_header(new HomeSectionHeader(StringTable::localized(QStringLiteral("Origins")), this)),
      m_cardArea(new QWidget(this)), m_cardColumns(new OriginCardColumns(m_cardArea))
{
    // m_controls and m_body are made here and not in the initializer list, but refresh uses both,
    // so they must exist before the call at the end.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(m_header, 0, Qt::AlignVCenter);
    header->addSpacing(8);
    // The stretch takes the spare width and so keeps the controls at the far end of the row.
    header->addStretch(1);
    m_controls = new QHBoxLayout;
    m_controls->setSpacing(12);
    header->addLayout(m_controls);
    column->addLayout(header);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    // The card area stays in the body for good and is only hidden or shown; a state panel is added
    // after it when there are no cards.
    m_body->addWidget(m_cardArea);
    column->addLayout(m_body);

    // All four signals lead to the same full rebuild, so their order does not matter.
    connect(&origins, &OriginsStore::clustersChanged, this, &HomeOriginsBand::refresh);
    connect(&origins, &OriginsStore::isScanningChanged, this, &HomeOriginsBand::refresh);
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, &HomeOriginsBand::refresh);
    connect(&shield, &PrivacyShieldStore::cloakedFolderPathsChanged, this, &HomeOriginsBand::refresh);
    refresh();
}

void HomeOriginsBand::scanOrigins()
{
    // Roots and shield state are read at the press, not when the button was made. Nothing is
    // returned: progress and results arrive through the store's two signals.
    m_origins.startScan(m_context.model.settings().roots, m_shield.isActive(), true);
}

void HomeOriginsBand::refresh()
{
    const std::vector<Entry> shown = entries(m_origins.clusters(), m_shield);
    const bool scanning = m_origins.isScanning();
    const bool shield = m_shield.isActive();
    // The number of origins, not of files: three entries give "3". The empty string makes the
    // header hide its subtitle.
    m_header->setSubtitle(shown.empty() ? QString() : QString::number(shown.size()));

    // Header controls.
    // Later, not now: the pressed button may be among them.
    while (QLayoutItem* item = m_controls->takeAt(0)) {
        // takeAt hands over the layout item but not the widget in it, so the two are disposed of
        // separately.
        retire(item->widget());
        delete item;
    }
    // The old widgets are on their way out. Null also tells callers of the accessors that a
    // control is not shown now.
    m_showAll = nullptr;
    m_refresh = nullptr;
    m_spinner = nullptr;
    // A reference to the model itself, so the handlers below that capture it stay valid after this
    // method returns, for as long as the model lives.
    SearchModel& search = m_context.search;
    if (!shown.empty()) {
        auto* showAll = new HomeLinkButton(StringTable::localized(QStringLiteral("Show All")),
                                           QStringLiteral("chevron.right"), SystemColors::accent(), this);
        showAll->setToolTip(StringTable::localized(QStringLiteral("Open Origins")));
        // No id opens the sources section as a whole; the cards below pass their own id.
        connect(showAll, &QAbstractButton::clicked, this,
                [&search] { search.browse(StudioNavSection::sources(std::nullopt), true); });
        m_controls->addWidget(showAll, 0, Qt::AlignVCenter);
        m_showAll = showAll;
    }
    // A running scan wins over the refresh button, so a second scan cannot be started from here.
    // With the shield on and no scan running, neither is shown.
    if (scanning) {
        m_spinner = new ActivitySpinner(ActivitySpinner::Size::small, this);
        m_spinner->setToolTip(StringTable::localized(QStringLiteral("Finding where your downloads came from…")));
        m_controls->addWidget(m_spinner, 0, Qt::AlignVCenter);
    } else if (!shield) {
        auto* refresh = new TactileButton(
            QSize(24, 24), std::nullopt,
            [](QPainter& painter, const QRectF& rect, bool hovered) {
                using namespace ComponentPainter;
                // The colour is looked up at each painting, so it follows the hover state.
                symbol(painter, QStringLiteral("arrow.clockwise"), rect, 12,
                       color(hovered ? SystemColors::primary() : SystemColors::secondary()));
            },
            this);
        refresh->setShape(TactileButton::Shape::rectangle);
        refresh->setToolTip(StringTable::localized(QStringLiteral("Refresh Origins")));
        // The button paints a symbol and has no text, so a screen reader needs the name given
        // here.
        refresh->setAccessibleName(StringTable::localized(QStringLiteral("Refresh Origins")));
        connect(refresh, &QAbstractButton::clicked, this, &HomeOriginsBand::scanOrigins);
        m_controls->addWidget(refresh, 0, Qt::AlignVCenter);
        m_refresh = refresh;
    }

    // Body.
    for (HomeOriginFolderCard* card : m_cards) retire(card);
    // These are plain pointers to children of m_cardArea; clearing the list deletes nothing, which
    // is why the cards are retired first.
    m_cards.clear();
    // Still null on the first refresh and whenever cards were showing, so retire has to accept
    // null.
    retire(m_state);
    m_state = nullptr;
    if (shown.empty()) {
        // Three cases: a scan shows the waiting title alone, the shield without a scan shows the
        // explanation with no button, and otherwise the button is offered too.
        StatusState state;
        if (scanning) {
            state.isLoading = true;
            state.title = StringTable::localized(QStringLiteral("Finding where your downloads came from…"));
        } else {
            state.symbol = QStringLiteral("globe");
            state.title = StringTable::localized(QStringLiteral("No Origins Yet"));
            state.message = StringTable::localized(QStringLiteral("Tallow groups downloads by the app or site they came from."));
            if (!shield) {
                state.actionTitle = StringTable::localized(QStringLiteral("Find Origins"));
                state.action = [this] { scanOrigins(); };
            }
        }
        m_state = new HomeStatePanel(std::move(state), this);
        m_body->addWidget(m_state);
        m_cardArea->hide();
        return;
    }
    for (const Entry& entry : shown) {
        // Copied because the entries die with this call while the card's click handler lives on.
        const QString id = entry.cluster.source.id;
        auto* card = new HomeOriginFolderCard(
            entry.cluster, entry.count, entry.bytes, entry.previews,
            [&search, id] { search.browse(StudioNavSection::sources(id), true); }, m_cardArea);
        card->setObjectName(id);
        m_cardColumns->addWidget(card);
        m_cards.push_back(card);
    }
    // Undoes the hide of an earlier refresh that found no origins.
    m_cardArea->show();
}
