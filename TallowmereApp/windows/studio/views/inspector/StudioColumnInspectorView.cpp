// StudioColumnInspectorView: see StudioColumnInspectorView.h.
#include "studio/views/inspector/StudioColumnInspectorView.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/OffGuiThread.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioInspectorHeader.h"
#include "components/Thumbnails.h"
#include "extract/FileMetadataExtractor.h"
#include "components/PanelRowRules.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PDFPreviewState.h"
#include "previews/PreviewPicture.h"
#include "previewrender/Previews.h"
#include "studio/views/inspector/InspectorHeroView.h"
#include "studio/views/inspector/InspectorInfoRows.h"
#include "studio/views/inspector/InspectorPdfPager.h"
#include "searchstate/SearchModel.h"
#include "studio/views/inspector/StudioInspectorQuickActions.h"
#include "studio/views/inspector/StudioInspectorTagsSection.h"
#include "appcore/StudioNotifications.h"
#include "tags/FinderTag.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

namespace {

using StringTable::localized;

// The hero asks the renderer for this side at this scale, the thumbnail
// service for the smaller one when the renderer has nothing.
constexpr double heroSide = 640;
constexpr double fallbackSide = 480;
constexpr double heroScale = 2;
constexpr int sectionWidth = 440;
constexpr int sectionInset = 20;

// One table shared by every inspector, built from the live services on the first call. It is
// handed out by reference so setServices() can replace it in place. An inspector copies it while
// being constructed, so a replacement reaches only the inspectors made afterwards.
StudioColumnInspectorView::Services& installedServices()
{
    static StudioColumnInspectorView::Services services = StudioColumnInspectorView::Services::live();
    return services;
}

void tint(QWidget* widget, const TokenColor& token)
{
    // Works on a copy of the widget's own palette, so the roles not set here keep their colours.
    // Both text roles are set because widgets differ in which one they draw with; a QLabel uses
    // WindowText by default.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ComponentPainter::color(token));
    palette.setColor(QPalette::Text, ComponentPainter::color(token));
    widget->setPalette(palette);
}

// The text is kept plain, so a file name or metadata value holding "<b>" shows those characters
// instead of being read as markup. The secondary mark compares addresses, not colours: pass the
// reference SystemColors::secondary() returns, since a copy of that token would be marked primary
// and get the primary colour at the next appearance change.
QLabel* makeLabel(const QString& text, const QFont& font, const TokenColor& token, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    tint(label, token);
    // Retinted when the appearance changes.
    label->setProperty("inspectorSecondary", &token == &SystemColors::secondary());
    return label;
}

// The hairline above and below the scrolling part: the separator colour.
class Hairline : public QWidget {
public:
    explicit Hairline(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ComponentPainter::color(SystemColors::separator()));
    }
};

// "Show Less" / "Show More": plain text in the mono icon colour.
class QuietTextButton : public QAbstractButton {
public:
    explicit QuietTextButton(QWidget* parent = nullptr) : QAbstractButton(parent)
    {
        setFont(AppTypography::system(11, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        // Without focus the button leaves the keyboard where it was when it is clicked.
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override
    {
        // The measured width is rounded up and given 2 more: a text 58.3 wide asks for 59 + 2 =
        // 61. The hint depends on the text, so "Show Less" and "Show More" can ask for different
        // widths.
        return QSize(int(std::ceil(ComponentPainter::textWidth(text(), font()))) + 2, fontMetrics().height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        ComponentPainter::text(painter, QRectF(rect()), text(), font(),
                               ComponentPainter::color(Tokens::tokenIconMono(), isDown() ? 0.6 : 1.0),
                               Qt::AlignVCenter | Qt::AlignRight);
    }
};

// One download address: up to two lines, cut in the middle when longer.
// A link (accent colour, tooltip, pointing hand) opens on a click; plain
// text (secondary colour) does nothing.
class WhereFromEntry : public QWidget {
public:
    // The entry knows only what to show and whether it is a link. What a click does comes in
    // through open, so the address behind a masked label never has to be stored in the widget's
    // text.
    WhereFromEntry(const InspectorInfoRows::WhereFrom& entry, std::function<void()> open, QWidget* parent)
        : QWidget(parent), m_text(entry.shown), m_isLink(entry.link.has_value()), m_open(std::move(open))
    {
        setFont(AppTypography::system(11));
        setAccessibleName(m_text);
        if (m_isLink) {
            setCursor(Qt::PointingHandCursor);
            setToolTip(m_text);
        }
        // Ignored makes the layout disregard the 200 wide size hint and give the entry whatever
        // width there is, so a long address cannot widen the inspector. Height for width then lets
        // the entry ask for one or two lines to suit.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool isLink() const { return m_isLink; }
    // Both the height and the painting go through here, so the room asked for matches the lines
    // drawn. A width of zero or less, as before the first layout, gives the whole text as one
    // line.
    QStringList lines(double width) const
    {
        const QFontMetricsF metrics(font());
        if (width <= 0 || metrics.horizontalAdvance(m_text) <= width) return {m_text};
        // Elides to the width of two lines less one average character, because a break between
        // characters usually leaves a little of the first line empty. With a width of 100 and an
        // average of 6 the limit is 194: a text 150 wide stays whole and is only split, one 500
        // wide loses its middle.
        const QString cut = metrics.elidedText(m_text, Qt::ElideMiddle, 2 * width - metrics.averageCharWidth());
        // Finds the longest start that still fits the first line. It begins at one character, so
        // even a width narrower than a single letter puts something on that line and the loop
        // ends.
        int split = 1;
        while (split < cut.size() && metrics.horizontalAdvance(cut.left(split + 1)) <= width) ++split;
        return {cut.left(split), cut.mid(split)};
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        return int(std::ceil(lines(width).size() * QFontMetricsF(font()).lineSpacing()));
    }
    QSize sizeHint() const override { return QSize(200, heightForWidth(200)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const TokenColor& token = m_isLink ? SystemColors::accent() : SystemColors::secondary();
        const double line = QFontMetricsF(font()).lineSpacing();
        double y = 0;
        for (const QString& text : lines(width())) {
            ComponentPainter::text(painter, QRectF(0, y, width(), line), text, font(), ComponentPainter::color(token),
                                   Qt::AlignLeft | Qt::AlignVCenter);
            y += line;
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Acts on the release and only inside the entry, so dragging off before letting go cancels
        // the click. m_open is tested because calling an empty std::function throws.
        if (m_isLink && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_open)
            m_open();
    }

private:
    QString m_text;
    bool m_isLink;
    std::function<void()> m_open;
};

// A section at most 440 wide, centred, 20 in from either side.
QWidget* capped(QWidget* section)
{
    // The box is made without a parent and takes over the section when it is added, so the caller
    // must put the box into a layout. The section has the only stretch factor and grows first;
    // past its maximum the two outer stretches share the rest. A box 600 wide leaves 560 inside
    // the insets: 440 for the section and 60 on either side.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(sectionInset, 0, sectionInset, 0);
    row->setSpacing(0);
    row->addStretch(0);
    section->setMaximumWidth(sectionWidth);
    row->addWidget(section, 1);
    row->addStretch(0);
    return box;
}

} // namespace

// MARK: services

StudioColumnInspectorView::Services StudioColumnInspectorView::Services::live()
{
    Services services;
    services.metadata = [](const QString& path, FileKind kind, QObject* context,
                           std::function<void(FileMetadataSnapshot)> done) {
        // The path and the kind are captured by value, so the work off the GUI thread reads
        // nothing that belongs to the view.
        OffGuiThread::run<FileMetadataSnapshot>(
            context, [path, kind] { return FileMetadataExtractor::extract(path, kind); }, std::move(done));
    };
    services.tags = [](const QString& path, QObject* context, std::function<void(QList<FileTag>)> done) {
        OffGuiThread::run<QList<FileTag>>(context, [path] { return FinderTag::readTags(path); }, std::move(done));
    };
    services.load = [](const ResultRow& row, double side, double scale, QObject* context, ImageReply done) {
        Previews::shared().load(row, side, scale, context, std::move(done));
    };
    services.loadPage = [](const ResultRow& row, int page, double side, double scale, QObject* context,
                           ImageReply done) {
        Previews::shared().loadPage(row, page, side, scale, context, std::move(done));
    };
    services.thumbnail = [](const QString& path, double side, double scale, QObject* context, ImageReply done) {
        // Thumbnails takes no context object, unlike the other loaders here, so the guard is made
        // by hand: once the context is gone the picture is dropped and done is not called.
        QPointer<QObject> alive(context);
        Thumbnails::shared().load(path, side, scale, [alive, done = std::move(done)](const QImage& image) {
            if (alive) done(image);
        });
    };
    // The preview pane's counter: remembered per file for the run, else
    // counted on a worker.
    services.countPages = PreviewPicture::sharedSource().countPages;
    services.openAddress = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return services;
}

void StudioColumnInspectorView::setServices(Services services)
{
    // The metadata function decides whether a table counts as filled. One without it, such as a
    // default constructed Services, brings the live services back, even if its other functions are
    // set.
    installedServices() = services.metadata ? std::move(services) : Services::live();
}

// MARK: building

StudioColumnInspectorView::StudioColumnInspectorView(const ResultRow& row, bool isPrivacyShieldActive,
                                                     SearchModel& search, bool showsHeroPreview, QWidget* parent)
    : QWidget(parent), m_row(row), m_shieldActive(isPrivacyShieldActive), m_search(search),
      m_showsHeroPreview(showsHeroPreview), m_services(installedServices())
{
    Previews::ensureSymbols();
    setObjectName(QStringLiteral("columnInspector"));
    setMinimumWidth(minimumWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    InspectorHeaderContent header;
    header.icon = QStringLiteral("doc.text.magnifyingglass");
    header.title = localized(QStringLiteral("Inspector"));
    header.iconColor = Tokens::tokenIconMono();
    header.closeTooltip = localized(QStringLiteral("Hide Inspector (⇧⌘P)"));
    header.onClose = [this] { hideInspector(); };
    column->addWidget(new StudioInspectorHeader(header, nullptr, this));
    column->addWidget(new Hairline(this));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("inspectorScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, which the wrapping labels and the
    // height-for-width rows need. With the horizontal bar switched off, anything wider could not
    // be scrolled to.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 24);
    stack->setSpacing(20);

    // Without the hero none of these widgets exist. refreshHero() and startPictureLoad() both
    // check for that, and new code that touches m_hero must do the same.
    if (m_showsHeroPreview) {
        m_heroBox = new QWidget(content);
        auto* heroRow = new QVBoxLayout(m_heroBox);
        heroRow->setContentsMargins(0, 18, 0, 0);
        m_hero = new InspectorHeroView(m_heroBox);
        heroRow->addWidget(m_hero);
        stack->addWidget(m_heroBox);
        connect(m_hero->pager(), &InspectorPdfPager::previousPressed, this, &StudioColumnInspectorView::previousPage);
        connect(m_hero->pager(), &InspectorPdfPager::nextPressed, this, &StudioColumnInspectorView::nextPage);
        connect(m_hero->pager(), &InspectorPdfPager::extractPressed, this, &StudioColumnInspectorView::extractOrSplit);
    }

    // Identity: the name over "<kind> · <size>", 4 apart.
    m_identity = new QWidget;
    m_identity->setObjectName(QStringLiteral("inspectorIdentity"));
    auto* identity = new QVBoxLayout(m_identity);
    identity->setContentsMargins(0, 0, 0, 0);
    identity->setSpacing(4);
    m_title = makeLabel({}, AppTypography::system(15, QFont::Bold), SystemColors::primary(), m_identity);
    m_title->setObjectName(QStringLiteral("inspectorTitle"));
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_title->setWordWrap(true);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for three lines, rounded up, plus one pixel: a line spacing of 18.4 gives 55.2, then
    // 56, then 57. A longer name is cut off there instead of pushing the rest down.
    m_title->setMaximumHeight(int(std::ceil(3 * QFontMetricsF(m_title->font()).lineSpacing())) + 1);
    m_kindAndSize = makeLabel({}, AppTypography::system(12, QFont::Normal, AppTypography::Design::standard, true),
                              SystemColors::secondary(), m_identity);
    m_kindAndSize->setObjectName(QStringLiteral("inspectorKindAndSize"));
    m_kindAndSize->setAlignment(Qt::AlignHCenter);
    identity->addWidget(m_title);
    identity->addWidget(m_kindAndSize);
    stack->addWidget(capped(m_identity));

    // Information: the heading bar, then the rows while they are open.
    m_information = new QWidget;
    m_information->setObjectName(QStringLiteral("inspectorInformation"));
    auto* information = new QVBoxLayout(m_information);
    information->setContentsMargins(0, 0, 0, 0);
    information->setSpacing(10);
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(0, 0, 0, 0);
    heading->addWidget(makeLabel(localized(QStringLiteral("Information")), AppTypography::system(11.5, QFont::DemiBold),
                                 SystemColors::primary(), m_information));
    heading->addStretch(1);
    m_showMoreButton = new QuietTextButton(m_information);
    m_showMoreButton->setObjectName(QStringLiteral("inspectorShowMore"));
    connect(m_showMoreButton, &QAbstractButton::clicked, this, &StudioColumnInspectorView::toggleShowAllInfo);
    heading->addWidget(m_showMoreButton);
    information->addLayout(heading);
    // Kept as a member because rebuildInformation() empties and refills this layout alone; the
    // heading above it stays in place.
    m_informationRows = new QVBoxLayout;
    m_informationRows->setContentsMargins(0, 2, 0, 0);
    m_informationRows->setSpacing(7);
    information->addLayout(m_informationRows);
    stack->addWidget(capped(m_information));

    m_tags = new StudioInspectorTagsSection(search);
    m_tags->setRow(m_row, m_shieldActive);
    // Changes made in the tags section come back here, so m_currentTags follows both the section
    // and the tags read by startMetadataAndTags().
    connect(m_tags, &StudioInspectorTagsSection::tagsChanged, this,
            [this](const std::vector<FileTag>& tags) { m_currentTags = tags; });
    stack->addWidget(capped(m_tags));
    stack->addStretch(1);

    // The scroll area takes ownership of the content here, after its layout has been filled.
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);
    column->addWidget(new Hairline(this));
    // Placed below the scroll area and not inside it, so the actions stay put while the rest
    // scrolls. setRow() and setActivePage() use m_tags and m_actions without a null check and rely
    // on both being made in this constructor.
    m_actions = new StudioInspectorQuickActions(search, this);
    m_actions->setRow(m_row, m_shieldActive);
    m_actions->setActivePage(m_activePage);
    column->addWidget(m_actions);

    observePaging();
    // Walks all labels below the view, including the information rows, which come and go. Only
    // labels from makeLabel() carry the property; for others the variant is invalid and their
    // colours are left alone. The hairlines and text buttons look their colours up while painting
    // and need no new palette.
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] {
        for (QLabel* label : findChildren<QLabel*>())
            if (const QVariant secondary = label->property("inspectorSecondary"); secondary.isValid())
                tint(label, secondary.toBool() ? SystemColors::secondary() : SystemColors::primary());
        update();
    });
    // The three privacy settings share one handler, since between them they affect the title, the
    // shown addresses and the picture. Nothing is loaded again: the snapshot and the picture are
    // already held, and only their display changes.
    auto redraw = [this] {
        rebuildIdentity();
        rebuildInformation();
        refreshHero();
    };
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    connect(&store, &PrivacyShieldStore::maskTitlesChanged, this, redraw);
    connect(&store, &PrivacyShieldStore::maskPathsChanged, this, redraw);
    connect(&store, &PrivacyShieldStore::blurThumbnailsChanged, this, redraw);

    // First fill from the row alone, before any metadata or picture has been asked for. The loads
    // wait for appear(), so an inspector that is built but never shown starts none.
    rebuildIdentity();
    rebuildInformation();
    refreshHero();
}

StudioColumnInspectorView::~StudioColumnInspectorView()
{
    // Lets go of the paging observers while the rest of the view is still whole. Their closures
    // hold the view only through a QPointer.
    m_stepObserver.reset();
    m_jumpObserver.reset();
}

void StudioColumnInspectorView::observePaging()
{
    // Posted by the window's keys on the GUI thread; from another thread the
    // call is queued to this view.
    QPointer<StudioColumnInspectorView> self(this);
    // Called on the view's own thread the work runs at once, otherwise it waits in the event
    // queue. The pointer is tested a second time inside because the view may be gone by the time
    // queued work runs.
    auto onThisThread = [self](std::function<void(StudioColumnInspectorView&)> work) {
        if (!self) return;
        QMetaObject::invokeMethod(self.data(), [self, work] {
            if (self) work(*self);
        }, Qt::AutoConnection);
    };
    NotificationCenter& center = NotificationCenter::defaultCenter();
    m_stepObserver = center.addObserver(
        StudioNotifications::stepPDFPage, [onThisThread](const QString&, const NotificationCenter::Payload& payload) {
            // The number is read from the payload before any change of thread, so queued work
            // carries only that value. The page and the total are read when the work runs, so two
            // queued steps build on each other instead of both starting from the same page.
            const auto step = InspectorHeroRules::integerObject(payload.value(CoreNotifications::objectKey));
            onThisThread([step](StudioColumnInspectorView& view) {
                if (auto page = InspectorHeroRules::stepped(view.m_row.kind, view.m_activePage, view.m_totalPages, step))
                    view.setActivePage(*page, true);
            });
        });
    m_jumpObserver = center.addObserver(
        StudioNotifications::jumpToPDFPage, [onThisThread](const QString&, const NotificationCenter::Payload& payload) {
            const auto target = InspectorHeroRules::integerObject(payload.value(CoreNotifications::objectKey));
            onThisThread([target](StudioColumnInspectorView& view) {
                // An empty answer from the rules leaves the page as it is. An accepted one is
                // mirrored, like a press on the pager.
                if (auto page = InspectorHeroRules::jumped(view.m_row.kind, view.m_activePage, view.m_totalPages, target))
                    view.setActivePage(*page, true);
            });
        });
}

// MARK: row, appearance and pages

void StudioColumnInspectorView::setRow(const ResultRow& row, bool isPrivacyShieldActive)
{
    // Must be compared before m_row is overwritten. The same id with changed details only
    // refreshes the texts and the hero and keeps the snapshot, picture and page; another id goes
    // through rowChange() and new loads.
    const bool newRow = row.id != m_row.id;
    m_row = row;
    m_shieldActive = isPrivacyShieldActive;
    m_tags->setRow(m_row, m_shieldActive);
    m_actions->setRow(m_row, m_shieldActive);
    // Comes after m_row is set, because it looks up the page and count for the new row, and before
    // the rebuilds, so the new name is never shown beside the old file's metadata.
    if (newRow) rowChange();
    rebuildIdentity();
    rebuildInformation();
    refreshHero();
    // Last, when the row and its page are settled. While the view is hidden this does nothing, and
    // appear() starts the loads later.
    if (newRow) syncTasks();
}

void StudioColumnInspectorView::rowChange()
{
    m_isLoading = true;
    m_thumbnailImage = QImage();
    m_snapshot.reset();
    // The page was just read from the shared state, so it is not written back. Syncing is left to
    // setRow(), which does it once at the end.
    setActivePage(PDFPreviewState::shared().currentPage(m_row), false, false);
    // Counts as a single page until the real count arrives, so nextPage() cannot run past the end
    // of a document of unknown length.
    m_totalPages = 1;
    updatePDFPageCount();
}

void StudioColumnInspectorView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when the window is minimised or
    // restored. They are skipped here and in hideEvent(), so minimising does not stop the loads
    // and restoring does not repeat them.
    if (!event->spontaneous() && !m_onScreen) appear();
}

void StudioColumnInspectorView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous() && m_onScreen) disappear();
}

void StudioColumnInspectorView::appear()
{
    // Set first, since syncTasks() returns at once while this is false.
    m_onScreen = true;
    // The preview pane may have moved to another page while the inspector was hidden, so the
    // remembered page is fetched again.
    setActivePage(PDFPreviewState::shared().currentPage(m_row), false, false);
    updatePDFPageCount();
    // Needed on its own because setActivePage() returns early, without a refresh, when the page
    // has not changed.
    refreshHero();
    syncTasks();
}

void StudioColumnInspectorView::disappear()
{
    m_onScreen = false;
    // Stopping a load: its replies find another generation and do nothing.
    ++m_countGeneration;
    ++m_metadataGeneration;
    ++m_pictureGeneration;
    // Cleared keys make the next appear() load again. If they stayed, syncTasks() would take the
    // abandoned loads for finished ones and the hero could wait for a picture that is no longer
    // accepted.
    m_metadataKey.clear();
    m_pictureKey.clear();
}

void StudioColumnInspectorView::setActivePage(int page, bool mirror, bool sync)
{
    // Nothing happens for the page already shown, not even the mirroring. Otherwise m_activePage
    // is set before the calls below, which read it. Callers that pass sync as false, rowChange()
    // and appear(), rely on a syncTasks() that follows later.
    if (page == m_activePage) return;
    m_activePage = page;
    // Every page the user moves to is remembered for the preview pane too.
    if (mirror) PDFPreviewState::shared().setPage(page, m_row);
    m_actions->setActivePage(page);
    refreshHero();
    if (sync) syncTasks();
}

void StudioColumnInspectorView::previousPage()
{
    // Page numbers start at 1, so from page 1 this does nothing.
    if (m_activePage >= 2) setActivePage(m_activePage - 1, true);
}

void StudioColumnInspectorView::nextPage()
{
    if (m_activePage < m_totalPages) setActivePage(m_activePage + 1, true);
}

void StudioColumnInspectorView::extractOrSplit()
{
    // Stored even if the page was never mirrored, and before the target row is set, so whatever
    // reacts to the new target already finds the right page.
    PDFPreviewState::shared().setPage(m_activePage, m_row);
    m_search.setPdfCutTargetRow(m_row);
}

// Only changes the flag in the search model; the view does not hide or delete itself.
void StudioColumnInspectorView::hideInspector() { m_search.setShowsPreview(false); }

void StudioColumnInspectorView::updatePDFPageCount()
{
    // Raised before the kind is checked, so moving from a PDF to another kind of file also makes a
    // count still under way worthless.
    const std::uint64_t generation = ++m_countGeneration;
    if (m_row.kind != FileKind::pdf) {
        m_totalPages = 1;
        refreshHero();
        return;
    }
    if (!m_services.countPages) return;
    const QString id = m_row.id;
    QPointer<StudioColumnInspectorView> self(this);
    m_services.countPages(m_row.url, m_row.modified, this, [self, generation, id](std::optional<int> counted) {
        // The reply counts only if the view still exists, no newer count has begun and the same
        // row is shown.
        if (!self || self->m_countGeneration != generation || self->m_row.id != id) return;
        // A document that cannot be opened counts as one page.
        const int count = std::max(1, counted.value_or(1));
        // Set before the page is corrected, because setActivePage() refreshes the hero with this
        // total.
        self->m_totalPages = count;
        // A remembered page can lie past the end, for example page 12 of a document that now has
        // 5. It moves to page 5, which also corrects the remembered page and, while on screen,
        // loads that page's picture.
        if (count < self->m_activePage) self->setActivePage(count, true);
        self->refreshHero();
    });
}

// MARK: loads

void StudioColumnInspectorView::syncTasks()
{
    if (!m_onScreen) return;
    // Metadata and tags depend on the row alone, the picture on the row and the page. Going from
    // page 2 to page 3 therefore loads a new picture but does not read the metadata again. Each
    // key is stored before its load starts, so calling this again for the same state starts
    // nothing.
    if (m_metadataKey != m_row.id) {
        m_metadataKey = m_row.id;
        startMetadataAndTags();
    }
    const QString pictureKey = InspectorHeroRules::pictureTaskKey(m_row, m_activePage);
    if (m_pictureKey != pictureKey) {
        m_pictureKey = pictureKey;
        startPictureLoad();
    }
}

void StudioColumnInspectorView::startMetadataAndTags()
{
    const std::uint64_t generation = ++m_metadataGeneration;
    const QString id = m_row.id;
    QPointer<StudioColumnInspectorView> self(this);
    // The tags land whenever they come, as long as the row is still shown.
    if (m_services.tags)
        m_services.tags(m_row.url, this, [self, id](const QList<FileTag>& tags) {
            // Checks the row but not the generation, so tags asked for before the view was hidden
            // are still taken if the row is the same.
            if (!self || self->m_row.id != id) return;
            self->m_currentTags.assign(tags.begin(), tags.end());
            self->m_tags->setTags(self->m_currentTags);
        });
    if (m_services.metadata)
        m_services.metadata(m_row.url, m_row.kind, this, [self, generation, id](const FileMetadataSnapshot& snapshot) {
            if (!self || self->m_metadataGeneration != generation || self->m_row.id != id) return;
            // Stored before the rebuilds, since the kind and size line and the information rows
            // are both worked out from the snapshot.
            self->m_snapshot = snapshot;
            self->rebuildIdentity();
            self->rebuildInformation();
        });
}

void StudioColumnInspectorView::startPictureLoad()
{
    // Raised before the early returns below, so choosing a folder also shuts out a picture still
    // on its way for the previous row.
    const std::uint64_t generation = ++m_pictureGeneration;
    // An inspector without the hero never loads pictures.
    if (!m_showsHeroPreview) return;
    // A folder shows its folder icon: the renderers would answer with the
    // desktop's generic file picture, which calls it a document.
    if (m_row.isFolder && !m_row.isApplication()) {
        // Applications are folders too but are exempt here and get their picture from the loader.
        // For other folders the load is over at once: no picture and no spinner.
        m_thumbnailImage = QImage();
        m_isLoading = false;
        refreshHero();
        return;
    }
    // A page change keeps the old page on screen, without the spinner.
    if (m_thumbnailImage.isNull()) m_isLoading = true;
    refreshHero();
    // Copied now because the user may turn the page before the reply comes; finishPicture()
    // compares the two.
    const int page = m_activePage;
    QPointer<StudioColumnInspectorView> self(this);
    auto reply = [self, generation, page](const QImage& picture) {
        if (self) self->finishPicture(generation, page, picture, false);
    };
    if (m_row.kind == FileKind::pdf) {
        if (m_services.loadPage) m_services.loadPage(m_row, page, heroSide, heroScale, this, reply);
    } else if (m_services.load) {
        m_services.load(m_row, heroSide, heroScale, this, reply);
    }
}

void StudioColumnInspectorView::finishPicture(std::uint64_t generation, int page, const QImage& picture,
                                              bool fallback)
{
    // Both the renderer's reply and the thumbnail's pass through here, so a picture asked for
    // before a newer load or before disappear() is dropped at either stage.
    if (generation != m_pictureGeneration) return;
    // The page matters only for PDFs; for other kinds the reply always fits the row.
    const bool samePage = m_row.kind != FileKind::pdf || m_activePage == page;
    // An empty first answer leads to one try with the thumbnail service. That reply comes back
    // with fallback set, so a second empty picture ends the search instead of asking again.
    // m_isLoading stays set in between.
    if (picture.isNull() && !fallback && m_services.thumbnail) {
        QPointer<StudioColumnInspectorView> self(this);
        m_services.thumbnail(m_row.url, fallbackSide, heroScale, this, [self, generation, page](const QImage& image) {
            if (self) self->finishPicture(generation, page, image, true);
        });
        return;
    }
    // The preview's picture, or the thumbnail's (possibly none, which
    // leaves the default icon).
    if (samePage) m_thumbnailImage = picture;
    m_isLoading = false;
    refreshHero();
}

// MARK: display

InspectorHeroRules::Content StudioColumnInspectorView::heroContent() const
{
    // Worked out afresh on each call from the shield, the blur setting, the picture and the
    // loading flag. Nothing is cached, so after changing one of these it is enough to call
    // refreshHero().
    return InspectorHeroRules::content(m_shieldActive, PrivacyShieldStore::shared().blurThumbnails(),
                                       !m_thumbnailImage.isNull(), m_isLoading);
}

bool StudioColumnInspectorView::showsPager() const
{
    return m_showsHeroPreview && InspectorHeroRules::pagerShows(m_row.kind, m_totalPages, heroContent());
}

void StudioColumnInspectorView::refreshHero()
{
    // Null in an inspector built without the hero, which lets the other methods call this without
    // checking first.
    if (!m_hero) return;
    m_hero->pager()->setPages(m_activePage, m_totalPages);
    m_hero->present(m_row, heroContent(), m_thumbnailImage, showsPager());
}

QString StudioColumnInspectorView::titleText() const
{
    return PanelRowRules::title(m_row, ShieldState::current(m_shieldActive), std::nullopt);
}

QString StudioColumnInspectorView::kindAndSizeText() const { return InspectorInfoRows::kindAndSize(m_row, m_snapshot); }

void StudioColumnInspectorView::rebuildIdentity()
{
    m_title->setText(titleText());
    m_kindAndSize->setText(kindAndSizeText());
}

QStringList StudioColumnInspectorView::informationTexts() const
{
    // Gives as text what rebuildInformation() shows as widgets, from the same rows and calendar,
    // and is empty while the rows are closed. A change to what is listed there belongs here too.
    QStringList texts;
    if (!m_showAllInfo) return texts;
    for (const auto& row : InspectorInfoRows::rows(m_row, m_snapshot, InspectorInfoRows::fullDateCalendar()))
        texts.append(row.label + QStringLiteral(": ") + row.value);
    return texts;
}

QStringList StudioColumnInspectorView::whereFromTexts() const
{
    QStringList texts;
    if (!m_showAllInfo) return texts;
    // Uses the same masking as the widgets, so these texts never show more of an address than the
    // screen does.
    const bool maskPaths = PrivacyShieldStore::shared().maskPaths();
    if (const auto addresses = InspectorInfoRows::whereFroms(m_snapshot))
        for (const QString& address : *addresses)
            texts.append(InspectorInfoRows::whereFrom(address, m_shieldActive, maskPaths).shown);
    return texts;
}

void StudioColumnInspectorView::toggleShowAllInfo()
{
    m_showAllInfo = !m_showAllInfo;
    rebuildInformation();
}

bool StudioColumnInspectorView::openWhereFrom(const QString& address)
{
    // Masking is switched off because the link must come from the real address. The result is
    // false when the address gives no link, when the rules refuse to open it or when no opener is
    // installed; true means only that the address was handed over.
    const auto entry = InspectorInfoRows::whereFrom(address, m_shieldActive, false);
    if (!entry.link || !InspectorInfoRows::opens(*entry.link) || !m_services.openAddress) return false;
    m_services.openAddress(*entry.link);
    return true;
}

void StudioColumnInspectorView::rebuildInformation()
{
    m_showMoreButton->setText(localized(m_showAllInfo ? QStringLiteral("Show Less") : QStringLiteral("Show More")));
    // The button's size hint follows its text, so the heading bar has to measure it again.
    m_showMoreButton->updateGeometry();
    // A layout item does not own its widget, so the two are released separately. The widgets go
    // through deleteLater(), which lets one of them finish an event it is still handling; until
    // then they remain children of m_information.
    while (QLayoutItem* item = m_informationRows->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    // The button text is already changed and the old rows are gone, so closing the section needs
    // nothing more.
    if (!m_showAllInfo) return;

    const QFont font = AppTypography::system(11);
    const QFont valueFont = AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true);
    for (const auto& info : InspectorInfoRows::rows(m_row, m_snapshot, InspectorInfoRows::fullDateCalendar())) {
        // Each row is one widget that owns its label and value, so the clearing loop above removes
        // all of it by removing the line.
        auto* line = new QWidget(m_information);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        QLabel* label = makeLabel(info.label, font, SystemColors::secondary(), line);
        // The fixed width lines the values up in one column. In a row 400 wide the value gets 400
        // - 100 - 12 = 288.
        label->setFixedWidth(100);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QLabel* value = makeLabel(info.value, valueFont, SystemColors::primary(), line);
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // At most two lines, rounded up with a pixel to spare; the rest of a longer value is cut
        // off.
        value->setMaximumHeight(int(std::ceil(2 * QFontMetricsF(valueFont).lineSpacing())) + 1);
        // Wraps only when the value does not fit beside its label.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        value->setSizePolicy(policy);
        // An explicit minimum replaces the one the label works out from its text, so a long value
        // without spaces can be squeezed instead of forcing the row wider.
        value->setMinimumWidth(40);
        row->addWidget(label, 0, Qt::AlignTop);
        row->addWidget(value, 1, Qt::AlignTop);
        m_informationRows->addWidget(line);
    }

    const auto addresses = InspectorInfoRows::whereFroms(m_snapshot);
    // Without addresses the "Where from" heading is left out as well.
    if (!addresses) return;
    auto* section = new QWidget(m_information);
    section->setObjectName(QStringLiteral("inspectorWhereFrom"));
    auto* list = new QVBoxLayout(section);
    list->setContentsMargins(0, 2, 0, 0);
    list->setSpacing(4);
    list->addWidget(makeLabel(localized(QStringLiteral("Where from")), font, SystemColors::secondary(), section));
    const bool maskPaths = PrivacyShieldStore::shared().maskPaths();
    for (const QString& address : *addresses) {
        const auto entry = InspectorInfoRows::whereFrom(address, m_shieldActive, maskPaths);
        // The link opens the real address, also while its label is masked.
        QPointer<StudioColumnInspectorView> self(this);
        // Captures the address itself and not the entry, whose text may be masked. openWhereFrom()
        // then derives the link again at the time of the click, under the shield state of that
        // moment.
        list->addWidget(new WhereFromEntry(entry, [self, address] {
            if (self) self->openWhereFrom(address);
        }, section));
    }
    // Added as a single widget, so the next rebuild removes the heading and all entries together.
    m_informationRows->addWidget(section);
}
