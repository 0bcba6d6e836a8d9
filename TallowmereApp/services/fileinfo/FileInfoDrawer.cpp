// FileInfoDrawer: see FileInfoDrawer.h.
#include "fileinfo/FileInfoDrawer.h"

#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/OffGuiThread.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioInspectorHeader.h"
#include "components/SymbolIcons.h"
#include "extract/FileMetadataExtractor.h"
#include "fileinfo/CameraExifCard.h"
#include "fileinfo/DocumentMetricsCard.h"
#include "fileinfo/DrawerFooterBar.h"
#include "fileinfo/DrawerTagsCard.h"
#include "fileinfo/FileIdentityCard.h"
#include "fileinfo/FileSystemCard.h"
#include "fileinfo/MediaSpecsCard.h"
#include "fileinfo/ProvenanceCard.h"
#include "prefs/PrivacyShieldStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using StringTable::localized;

namespace {

// The half-point line in the separator colour under the header and above
// the footer.
class SeparatorLine : public QWidget {
public:
    // The widget is 1 pt high although the line fills just its upper half, because widget heights
    // are whole numbers.
    explicit SeparatorLine(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, 0, width(), 0.5), ComponentPainter::color(SystemColors::separator()));
    }
};

// Leaves the colour alone and marks the label with a property; tintSecondary finds it by that mark
// and must run after the label has been made. Plain text format keeps markup characters in the
// text from being interpreted.
QLabel* secondaryLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setProperty("drawerSecondary", true);
    return label;
}

// Searches the whole tree under the root, so labels may sit at any depth. Unmarked labels keep
// their own colours.
void tintSecondary(QWidget* root)
{
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->property("drawerSecondary").toBool()) continue;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ComponentPainter::color(SystemColors::secondary()));
        label->setPalette(palette);
    }
}

} // namespace

// Passes an empty extractor, which the other constructor replaces with the standard one.
FileInfoDrawer::FileInfoDrawer(std::optional<ResultRow> row, bool isPrivacyShieldActive, std::function<void()> onClose,
                               bool embedded, QWidget* parent)
    : FileInfoDrawer(std::move(row), isPrivacyShieldActive, std::move(onClose), embedded, Extractor{}, parent)
{
}

FileInfoDrawer::FileInfoDrawer(std::optional<ResultRow> row, bool isPrivacyShieldActive, std::function<void()> onClose,
                               bool embedded, Extractor extractor, QWidget* parent)
    : QWidget(parent), m_row(std::move(row)), m_shield(isPrivacyShieldActive), m_embedded(embedded),
      m_onClose(std::move(onClose)), m_extract(std::move(extractor))
{
    // An empty function would throw when called on the pool thread, so the default is put in place
    // before the first load.
    if (!m_extract)
        m_extract = [](const QString& path, FileKind kind) { return FileMetadataExtractor::extract(path, kind); };
    setObjectName(QStringLiteral("fileInfoDrawer"));
    setMinimumWidth(minimumWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The connections and startLoad below use m_identity and the containers without null checks,
    // so the frame has to be built first.
    buildFrame();

    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The identity card checks the shield itself, so the name can be refreshed whether the shield
    // is on or off. The path setting goes into the other cards when they are made, so they are
    // rebuilt, and just while the shield is on.
    connect(&shield, &PrivacyShieldStore::maskTitlesChanged, this, [this] { m_identity->refreshName(); });
    connect(&shield, &PrivacyShieldStore::maskPathsChanged, this, [this] {
        if (m_shield) rebuildCards();
    });
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this](Appearance) {
        tintSecondary(this);
        // The pixmap was drawn in a fixed colour, so a palette change cannot recolour it and it is
        // rendered anew.
        if (auto* symbol = m_emptyState->findChild<QLabel*>(QStringLiteral("emptyStateSymbol")))
            symbol->setPixmap(SymbolIcons::pixmap(QStringLiteral("info.circle"), 32,
                                                  ComponentPainter::color(SystemColors::secondary()), devicePixelRatioF()));
        rebuildCards();  // the cards' symbols take the new colours
        update();
    });
    // Also needed without a row: it is what hides the loading row, cards and footer and leaves the
    // empty state showing.
    startLoad();
}

FileInfoDrawer::~FileInfoDrawer() = default;

// MARK: frame

void FileInfoDrawer::buildFrame()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    InspectorHeaderContent content;
    content.icon = QStringLiteral("info.circle.fill");
    content.title = QStringLiteral("File Info & Specs");
    content.iconColor = Tokens::tokenIconMono();
    content.closeTooltip = localized(QStringLiteral("Close Info Drawer (⌘I)"));
    // An embedded drawer gets no close handler in its header.
    if (!m_embedded) {
        content.onClose = [this] {
            // The caller may have passed no handler, and calling an empty std::function throws.
            if (m_onClose) m_onClose();
        };
    }
    m_header = new StudioInspectorHeader(content, nullptr, this);
    m_header->setObjectName(QStringLiteral("fileInfoHeader"));
    column->addWidget(m_header);
    column->addWidget(new SeparatorLine(this));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("fileInfoScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so labels wrap to it. This matters because the
    // horizontal scroll bar is off, and wider content could not be reached with one.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* scrolled = new QWidget;
    scrolled->setAutoFillBackground(false);
    m_content = new QVBoxLayout(scrolled);
    m_content->setContentsMargins(14, 14, 14, 14);
    m_content->setSpacing(14);

    // Empty state: the symbol over the invitation, 40 pt clear above and below.
    m_emptyState = new QWidget(scrolled);
    m_emptyState->setObjectName(QStringLiteral("fileInfoEmptyState"));
    auto* empty = new QVBoxLayout(m_emptyState);
    empty->setContentsMargins(0, 40, 0, 40);
    empty->setSpacing(10);
    auto* symbol = new QLabel(m_emptyState);
    symbol->setObjectName(QStringLiteral("emptyStateSymbol"));
    symbol->setPixmap(SymbolIcons::pixmap(QStringLiteral("info.circle"), 32,
                                          ComponentPainter::color(SystemColors::secondary()), devicePixelRatioF()));
    empty->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* invitation =
        secondaryLabel(localized(QStringLiteral("Select a file to view technical specs and metadata")),
                       AppTypography::body(), m_emptyState);
    invitation->setAlignment(Qt::AlignHCenter);
    invitation->setWordWrap(true);
    empty->addWidget(invitation);
    m_content->addWidget(m_emptyState);

    // The card exists even without a row, built from a default one, so later code need not test it
    // for null. rebuild hides it until there is a row.
    m_identity = new FileIdentityCard(m_row.value_or(ResultRow{}), m_shield, scrolled);
    m_content->addWidget(m_identity);

    // The loading row: a small spinner beside the text, centred, 12 pt clear
    // above and below.
    m_loadingRow = new QWidget(scrolled);
    m_loadingRow->setObjectName(QStringLiteral("fileInfoLoading"));
    auto* loading = new QHBoxLayout(m_loadingRow);
    loading->setContentsMargins(0, 12, 0, 12);
    loading->setSpacing(8);
    loading->addStretch(1);
    loading->addWidget(new ActivitySpinner(ActivitySpinner::Size::small, m_loadingRow), 0, Qt::AlignVCenter);
    loading->addWidget(secondaryLabel(localized(QStringLiteral("Reading technical specs…")),
                                      AppTypography::system(11.5), m_loadingRow),
                       0, Qt::AlignVCenter);
    loading->addStretch(1);
    m_content->addWidget(m_loadingRow);

    // The snapshot cards get a container of their own, so rebuildCards can delete all its child
    // widgets without touching the identity card, tags card or loading row.
    m_cards = new QWidget(scrolled);
    m_cards->setObjectName(QStringLiteral("fileInfoCards"));
    auto* cards = new QVBoxLayout(m_cards);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(14);
    m_content->addWidget(m_cards);
    // The stretch takes the spare height, which keeps the cards at the top of a tall drawer.
    m_content->addStretch(1);
    m_scroll->setWidget(scrolled);
    column->addWidget(m_scroll, 1);

    m_footerRule = new SeparatorLine(this);
    column->addWidget(m_footerRule);
    // The box and its margins stay for the drawer's lifetime; rebuildCards replaces the bar inside
    // it.
    m_footerBox = new QWidget(this);
    m_footerBox->setObjectName(QStringLiteral("fileInfoFooter"));
    auto* footer = new QHBoxLayout(m_footerBox);
    footer->setContentsMargins(14, 10, 14, 10);
    footer->setSpacing(0);
    column->addWidget(m_footerBox);
    // Runs last, when the marked labels of the empty state and loading row exist.
    tintSecondary(this);
}

void FileInfoDrawer::paintEvent(QPaintEvent*)
{
    if (!m_embedded) return;
    // Embedded beside other content: a half-point line down the leading edge.
    QPainter painter(this);
    // The leading edge is the right one in right-to-left layouts: at a width of 360 the line
    // starts at 359.5.
    const double x = layoutDirection() == Qt::RightToLeft ? width() - 0.5 : 0;
    painter.fillRect(QRectF(x, 0, 0.5, height()), ComponentPainter::color(SystemColors::separator()));
}

// MARK: rows and loads

void FileInfoDrawer::setRow(const std::optional<ResultRow>& row)
{
    // Two missing rows count as the same. The comparison of has_value comes first, so m_row is
    // dereferenced only when both rows exist.
    const bool sameIdentity = row.has_value() == m_row.has_value() && (!row || row->id == m_row->id);
    m_row = row;
    if (!sameIdentity) {
        startLoad();
        return;
    }
    // The same id with newer values updates the identity card in place; no extraction starts, and
    // the cards and tags are left as they are.
    if (m_row) m_identity->setRow(*m_row);
}

void FileInfoDrawer::setPrivacyShieldActive(bool active)
{
    if (active == m_shield) return;
    // Set before rebuildCards, which hands the new value to the cards and the footer it makes.
    m_shield = active;
    m_identity->setPrivacyShieldActive(active);
    rebuildCards();
}

void FileInfoDrawer::startLoad()
{
    // Raised before the check for a missing row, so clearing the row also invalidates a read in
    // progress. Otherwise its late result would bring back a snapshot for a drawer that shows no
    // file.
    const quint64 generation = ++m_generation;
    if (!m_row) {
        // Clearing the snapshot and its row makes rebuildCards remove the footer as well as the
        // cards.
        m_snapshot.reset();
        m_snapshotRow.reset();
        m_isLoading = false;
        rebuildCards();
        rebuild(false);
        return;
    }
    const ResultRow row = *m_row;
    m_identity->setRow(row);
    // The tags card is made for the first real row and reused from then on, which keeps a
    // half-typed tag name across rows. Its place is looked up from the identity card's index, so
    // it lands directly below it.
    if (!m_tags) {
        m_tags = new DrawerTagsCard(row, m_identity->parentWidget());
        m_content->insertWidget(m_content->indexOf(m_identity) + 1, m_tags);
    } else {
        m_tags->setRow(row);
    }
    // The old file's cards go now, and with them any checksum still being
    // worked out for it; the previous snapshot stays for the footer.
    m_isLoading = true;
    rebuildCards();
    rebuild(false);

    // The job works on copies of the extractor and the row, because the drawer's members may
    // change while it runs on the pool thread.
    const Extractor extract = m_extract;
    OffGuiThread::run<FileMetadataSnapshot>(
        this, [extract, row] { return extract(row.url, row.kind); },
        [this, generation, row](FileMetadataSnapshot snapshot) {
            // If row A started as 4 and row B as 5, A's result arrives with 4 != 5 and is dropped,
            // whichever read finishes first.
            if (generation != m_generation) return;  // a newer row took over
            m_snapshot = std::move(snapshot);
            // Stored with the snapshot so the two stay a pair when m_row moves on to another file.
            m_snapshotRow = row;
            m_isLoading = false;
            rebuildCards();
            rebuild(false);
            Q_EMIT snapshotShown();
        });
}

// False while another file loads: with A's snapshot held and B as the row, the paths differ.
// rebuild uses this to hide A's size and switch off A's footer.
bool FileInfoDrawer::snapshotDescribesRow() const { return m_snapshot && m_row && m_snapshot->url == m_row->url; }

// MARK: content

void FileInfoDrawer::rebuild(bool cards)
{
    if (cards) rebuildCards();
    const bool hasRow = m_row.has_value();
    m_emptyState->setVisible(!hasRow);
    m_identity->setVisible(hasRow);
    if (m_tags) m_tags->setVisible(hasRow);
    m_loadingRow->setVisible(hasRow && m_isLoading);
    m_cards->setVisible(hasRow && !m_isLoading && m_snapshot);
    m_identity->setSizeText(snapshotDescribesRow() ? std::optional<QString>(m_snapshot->formattedSize) : std::nullopt);
    // Does not ask whether the snapshot fits the row, so the footer keeps its space during the
    // next load; the enabled state below makes that distinction.
    const bool footer = m_snapshot.has_value() && m_footer;
    m_footerRule->setVisible(footer);
    m_footerBox->setVisible(footer);
    // A footer left from another file's snapshot must not copy or reveal
    // that file for this one.
    if (m_footer) m_footer->setEnabled(snapshotDescribesRow());
}

void FileInfoDrawer::rebuildCards()
{
    // The cards are pure functions of the snapshot, so they are made again
    // rather than updated; the tags card keeps its place and state.
    for (QWidget* card : m_cards->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete card;
    // The cast relies on buildFrame having given m_cards a QVBoxLayout; the kind of layout must
    // change in both places together.
    auto* stack = static_cast<QVBoxLayout*>(m_cards->layout());
    if (m_snapshot && m_row && !m_isLoading) {
        const FileMetadataSnapshot& snapshot = *m_snapshot;
        if (MediaSpecsCard::isPresent(snapshot)) stack->addWidget(new MediaSpecsCard(snapshot, m_cards));
        if (CameraExifCard::isPresent(snapshot)) stack->addWidget(new CameraExifCard(snapshot, m_cards));
        if (DocumentMetricsCard::isPresent(snapshot)) stack->addWidget(new DocumentMetricsCard(snapshot, m_cards));
        // This card and the next are made for every snapshot, while the three above depend on what
        // the file's snapshot contains.
        stack->addWidget(new ProvenanceCard(snapshot, m_shield, m_cards));
        stack->addWidget(new FileSystemCard(snapshot, *m_row, m_shield, m_cards));
    }
    // The footer follows the snapshot and the row it was read for; while
    // another file loads it stays (switched off by `rebuild`) so the drawer
    // does not jump.
    delete m_footer;
    m_footer = nullptr;
    if (m_snapshot && m_snapshotRow) {
        // Uses the row stored with the snapshot and not m_row, which may already be the next file;
        // the bar would otherwise mix one file's data with another's row.
        m_footer = new DrawerFooterBar(*m_snapshot, *m_snapshotRow, m_shield, m_footerBox);
        m_footerBox->layout()->addWidget(m_footer);
    }
    // Shows or hides what was just made. The argument must be false, since true would call back
    // into this method without end.
    rebuild(false);
}

// Lists the titles from top to bottom. The cards are created in the order they are stacked, so the
// order of m_cards' children matches the screen.
QStringList FileInfoDrawer::cardTitles() const
{
    if (!m_row) return {};
    QStringList titles{QStringLiteral("Identity")};
    if (m_tags) titles << m_tags->title();
    if (m_cards->isHidden()) return titles;
    // The children include the layout object too; the cast skips it and whatever else is not a
    // DrawerCard.
    for (QObject* child : m_cards->children())
        if (auto* card = qobject_cast<DrawerCard*>(child)) titles << card->title();
    return titles;
}

// This and the two queries below read the hidden flags that rebuild sets, so they give the same
// answer when the drawer itself is not on screen.
bool FileInfoDrawer::showsEmptyState() const { return !m_emptyState->isHidden(); }

bool FileInfoDrawer::showsLoadingRow() const { return !m_loadingRow->isHidden(); }

// Stays true while the next file loads, when the former file's footer is still shown but disabled.
bool FileInfoDrawer::showsFooter() const { return m_footer && !m_footerBox->isHidden(); }
