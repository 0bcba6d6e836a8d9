// StudioBinsDrawer: see StudioBinsDrawer.h.
#include "studiowindow/StudioBinsDrawer.h"

#include "collections/CollectionsStore.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "prefs/PrivacyShieldStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using StringTable::localized;

// The list row's index into `entries`, kept on each entry row.
constexpr int entryRole = Qt::UserRole + 1;

} // namespace

// Fills one list with a title row for each collection and its visible entries below, and hands a
// picked entry to the host's callback. Changes of the store, the privacy shield or the appearance
// all lead to reload(), which builds the list anew. Each entry row carries its own CollectionItem,
// so pick() works from the row alone and never looks into the store. The store is held by
// reference and must outlive the drawer.
StudioBinsDrawer::StudioBinsDrawer(CollectionsStore& store, std::function<void()> onClose,
                                   std::function<void(const CollectionItem&)> onSelectItem, QWidget* parent)
    : QWidget(parent), m_store(store), m_onClose(std::move(onClose)), m_onSelectItem(std::move(onSelectItem))
{
    setObjectName(QStringLiteral("binsDrawer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 10, 8);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(localized(QStringLiteral("Collections")), this);
    title->setFont(AppTypography::sectionTitle());
    header->addWidget(title);
    header->addStretch(1);
    auto* closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("binsClose"));
    closeButton->setAutoRaise(true);
    auto paintClose = [closeButton] {
        closeButton->setIcon(QIcon(SymbolIcons::pixmap(QStringLiteral("xmark"), 12,
                                                       ComponentPainter::color(SystemColors::secondary()), 2)));
    };
    paintClose();
    // The icon is a pixmap in a fixed colour, so it must be drawn again for a new appearance. The
    // button is the connection's context, which ends the connection with it.
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, closeButton, paintClose);
    closeButton->setToolTip(localized(QStringLiteral("Close")));
    closeButton->setAccessibleName(localized(QStringLiteral("Close")));
    connect(closeButton, &QToolButton::clicked, this, &StudioBinsDrawer::requestClose);
    header->addWidget(closeButton);
    layout->addLayout(header);

    m_list = new QListWidget(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFont(AppTypography::body());
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
    // itemActivated brings in the keyboard and itemClicked the single click; where the style also
    // activates by mouse, one gesture can reach pick() more than once.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { pick(m_list->row(item)); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pick(m_list->row(item)); });
    layout->addWidget(m_list, 1);

    connect(&m_store, &CollectionsStore::collectionsChanged, this, &StudioBinsDrawer::reload);
    connect(&PrivacyShieldStore::shared(), &PrivacyShieldStore::isActiveChanged, this, &StudioBinsDrawer::reload);
    // The rows carry their colours; a new appearance paints them again.
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, &StudioBinsDrawer::reload);
    // The signals report only later changes, so the first contents are loaded here, after m_list
    // exists.
    reload();
}

void StudioBinsDrawer::reload()
{
    // Deletes the old items along with the selection; no QListWidgetItem pointer may be kept
    // across a reload.
    m_list->clear();
    const bool shield = PrivacyShieldStore::shared().isActive();
    int shown = 0;
    for (const ProjectCollection& collection : m_store.collections()) {
        auto* heading = new QListWidgetItem(collection.name, m_list);
        // Enabled but not selectable: a title can still be clicked, and pick() drops it because it
        // carries no entry.
        heading->setFlags(Qt::ItemIsEnabled);
        heading->setFont(AppTypography::system(11, QFont::DemiBold));
        heading->setForeground(ComponentPainter::color(SystemColors::secondary()));
        const std::vector<CollectionItem> items = m_store.visibleItems(collection.items, shield);
        for (const CollectionItem& entry : items) {
            QString text = QStringLiteral("    ") + entry.fileName;
            if (const std::optional<QString> label = entry.timeLabel()) text += QStringLiteral("  ·  ") + *label;
            auto* row = new QListWidgetItem(text, m_list);
            row->setData(entryRole, QVariant::fromValue(entry));
            row->setToolTip(entry.fileName);
            row->setForeground(ComponentPainter::color(SystemColors::primary()));
            ++shown;
        }
    }
    // Counts entries, not rows: two collections whose entries are all hidden give two titles
    // followed by this line.
    if (shown == 0) {
        auto* empty = new QListWidgetItem(localized(QStringLiteral("No items in your collections yet")), m_list);
        empty->setFlags(Qt::NoItemFlags);
        empty->setForeground(ComponentPainter::color(SystemColors::secondary()));
    }
}

void StudioBinsDrawer::pick(int row)
{
    QListWidgetItem* item = m_list->item(row);
    // item() returns null for a row outside the list, such as -1.
    if (!item) return;
    const QVariant entry = item->data(entryRole);
    // Titles and the empty line hold no CollectionItem, so their variant has another type. This
    // test tells them from entries without knowing the layout of the list.
    if (entry.metaType() != QMetaType::fromType<CollectionItem>()) return;
    if (m_onSelectItem) m_onSelectItem(entry.value<CollectionItem>());
}

void StudioBinsDrawer::requestClose()
{
    // Calling an empty std::function throws, hence the test.
    if (m_onClose) m_onClose();
}
