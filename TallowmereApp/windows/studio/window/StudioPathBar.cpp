// StudioPathBar: see StudioPathBar.h.
#include "studio/window/StudioPathBar.h"

#include "Platform/UserDefaults.h"
#include "appcore/GuiThread.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/ToastManager.h"
#include "files/CodeEditor.h"
#include "files/TerminalLauncher.h"
#include "components/FileManagerReveal.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "Platform/AppPaths.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QThreadPool>

#include <array>

namespace {

constexpr std::array copyStyles{PathFormatStyle::posix, PathFormatStyle::tilde, PathFormatStyle::shellEscaped,
                                PathFormatStyle::markdown, PathFormatStyle::fileURL};

QString standardised(const QString& path)
{
    return QDir::cleanPath(path.isEmpty() ? QStringLiteral("/") : path);
}

// `path` is `folder` or lies below it, component by component.
bool isWithin(const QString& path, const QString& folder)
{
    if (folder == u"/") return true;
    return path == folder || path.startsWith(folder + u'/');
}

QString segmentName(const QString& path)
{
    return path == u"/" ? path : path.section(u'/', -1);
}

QString folderIcon(const QString& path)
{
    return QFileInfo(path).suffix().toLower() == u"app" ? QStringLiteral("app.dashed") : QStringLiteral("folder.fill");
}

QFont pixelFont(double pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(qRound(pixels));
    font.setWeight(weight);
    return font;
}

// One segment: its symbol and title on a rounded fill while hovered. The
// stand-in for folders left out of a long path is a bare "…" with no symbol.
class SegmentView : public QWidget {
public:
    SegmentView(const StudioPathSegment& segment, bool isLast, QWidget* parent)
        : QWidget(parent), m_segment(segment), m_isLast(isLast)
    {
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setToolTip(StudioPathBar::segmentHelp(segment.target));
        setAccessibleName(segment.title);
        setFixedSize(naturalWidth(), int(std::ceil(QFontMetricsF(titleFont()).height() + 4)));
    }
    int naturalWidth() const
    {
        return int(std::ceil(textLeft() + QFontMetricsF(titleFont()).horizontalAdvance(m_segment.title) + 4));
    }
    // At most `room` pixels wide; a title that does not fit ends in "…".
    void fitInto(int room)
    {
        setFixedWidth(std::max(std::min(naturalWidth(), room), int(std::ceil(textLeft())) + 12));
        update();
    }
    void setHovered(bool hovered)
    {
        if (m_hovered == hovered) return;
        m_hovered = hovered;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor primary = SystemColors::primary().current();
        if (m_hovered) {
            QColor fill = primary;
            fill.setAlphaF(0.06);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), 4, 4);
            painter.fillPath(shape, fill);
        }
        const QColor colour = m_isLast ? primary : SystemColors::secondary().current();
        const double middle = height() / 2.0;
        if (!m_segment.icon.isEmpty())
            ComponentPainter::symbol(painter, m_segment.icon, QRectF(4, middle - 4.5, 9, 9), 9, colour);
        painter.setFont(titleFont());
        painter.setPen(colour);
        const QRectF box(textLeft(), 0, width() - textLeft() - 2, height());
        const QString title = QFontMetricsF(titleFont()).elidedText(m_segment.title, Qt::ElideMiddle, box.width() + 2);
        painter.drawText(box.adjusted(0, 0, 2, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    }

private:
    QFont titleFont() const { return pixelFont(11, m_isLast ? QFont::Medium : QFont::Normal); }
    double textLeft() const { return m_segment.icon.isEmpty() ? 4 : 4 + 9 + 3.5; }

    StudioPathSegment m_segment;
    bool m_isLast;
    bool m_hovered = false;
};

QLabel* symbolLabel(const QString& name, double pixels, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const double ratio = parent ? parent->devicePixelRatioF() : 1.0;
    QPixmap pixmap = SymbolIcons::pixmap(name, pixels, colour, ratio);
    pixmap.setDevicePixelRatio(ratio);
    label->setPixmap(pixmap);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

struct StudioPathBar::Probe {
    std::vector<StudioPathSegment> segments;
    std::vector<bool> isFolder;
};

StudioPathBar::StudioPathBar(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), m_defaults(defaults), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("studioPathBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_scroll->setFixedHeight(20);
    layout->addWidget(m_scroll);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A long path scrolls with its item's end in view, also after the bar
    // narrows or widens once the status row is laid out around it.
    QScrollBar* across = m_scroll->horizontalScrollBar();
    connect(across, &QScrollBar::rangeChanged, this, [this, across](int, int maximum) {
        if (!m_redacted) across->setValue(maximum);
    });
}

StudioPathBar::~StudioPathBar() = default;

std::vector<StudioPathSegment> StudioPathBar::segmentsFor(const QString& rawPath, const QString& rawHome,
                                                          const std::function<bool(const QString&)>& isExistingFolder)
{
    const QString path = standardised(rawPath);
    const QString home = standardised(rawHome);
    const auto itemIcon = [&](const QString& target) {
        return isExistingFolder(target) ? folderIcon(target) : QStringLiteral("doc.fill");
    };
    std::vector<StudioPathSegment> out;
    if (home != u"/" && isWithin(path, home)) {
        out.push_back({QStringLiteral("~"), QStringLiteral("house.fill"), home});
        std::vector<StudioPathSegment> between;
        QString parent = QFileInfo(path).path();
        while (parent != u"/" && parent != home && isWithin(parent, home)) {
            between.push_back({segmentName(parent), folderIcon(parent), parent});
            parent = QFileInfo(parent).path();
        }
        out.insert(out.end(), between.rbegin(), between.rend());
        if (path != home) out.push_back({segmentName(path), itemIcon(path), path});
        return out;
    }
    out.push_back({say("Macintosh HD"), QStringLiteral("internaldrive"), QStringLiteral("/")});
    const QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    QString built;
    for (qsizetype i = 0; i < components.size(); ++i) {
        built += u'/' + components[i];
        const bool last = i + 1 == components.size();
        const QString icon = last ? itemIcon(built)
                                  : (components[i].endsWith(QStringLiteral(".app")) ? QStringLiteral("app.dashed")
                                                                                     : QStringLiteral("folder.fill"));
        out.push_back({components[i], icon, built});
    }
    return out;
}

QString StudioPathBar::segmentHelp(const QString& target)
{
    return target + u'\n' + say("Click to navigate · Right-click for Terminal & Editor");
}

void StudioPathBar::setLocation(const QString& path, bool redacted)
{
    if (path == m_path && redacted == m_redacted && (m_ready || redacted)) return;
    m_path = path;
    m_redacted = redacted;
    ++m_generation;
    m_segments.clear();
    m_isFolder.clear();
    m_hovered = -1;
    if (redacted) {
        m_ready = true;
        rebuild();
        Q_EMIT segmentsReady();
        return;
    }
    m_ready = false;
    rebuild();
    // The folder checks touch the disk (a dead mount can take long): on a worker.
    const std::uint64_t generation = m_generation;
    const QString home = AppPaths::home();
    QPointer<StudioPathBar> self(this);
    QThreadPool::globalInstance()->start([self, generation, path, home] {
        const auto isFolder = [](const QString& target) { return QFileInfo(target).isDir(); };
        auto probe = std::make_shared<Probe>();
        probe->segments = segmentsFor(path, home, isFolder);
        for (const StudioPathSegment& segment : probe->segments) probe->isFolder.push_back(isFolder(segment.target));
        GuiThread::post(
            [self, generation, probe] {
                if (!self || self->m_generation != generation) return;
                self->m_segments = std::move(probe->segments);
                self->m_isFolder = std::move(probe->isFolder);
                self->m_ready = true;
                self->rebuild();
                Q_EMIT self->segmentsReady();
            });
    });
}

QSize StudioPathBar::sizeHint() const
{
    return {m_row ? m_fullWidth : 0, 20};
}

QSize StudioPathBar::minimumSizeHint() const
{
    // The notice stays whole; a long path gives way to the bar's other items.
    if (!m_row) return {0, 20};
    return {m_redacted ? m_fullWidth : std::min(m_fullWidth, 120), 20};
}

void StudioPathBar::rebuild()
{
    m_segmentViews.clear();
    m_chevrons.clear();
    m_more = nullptr;
    m_moreChevron = nullptr;
    auto* row = new QWidget;
    row->setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    const QColor secondary = SystemColors::secondary().current();
    if (m_redacted) {
        auto* notice = new QWidget(row);
        auto* noticeLayout = new QHBoxLayout(notice);
        noticeLayout->setContentsMargins(4, 2, 4, 2);
        noticeLayout->setSpacing(5);
        noticeLayout->addWidget(symbolLabel(QStringLiteral("eye.slash.fill"), 9.5, secondary, this));
        auto* text = new QLabel(say("Path hidden by Privacy Shield"));
        text->setFont(pixelFont(11));
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, secondary);
        text->setPalette(palette);
        noticeLayout->addWidget(text);
        notice->setToolTip(say("Path details are hidden while Privacy Shield is active"));
        notice->setObjectName(QStringLiteral("pathBarRedacted"));
        layout->addWidget(notice);
    } else {
        // The stand-in for the leading folders a narrow bar leaves out, as
        // file managers show them; a click browses the last one left out.
        if (m_segments.size() > 1) {
            m_more = new SegmentView({QStringLiteral("\u2026"), QString(), QString()}, false, row);
            m_more->installEventFilter(this);
            layout->addWidget(m_more);
            m_moreChevron = symbolLabel(QStringLiteral("chevron.right"), 7.5, SystemColors::tertiary().current(), this);
            layout->addWidget(m_moreChevron);
        }
        for (std::size_t i = 0; i < m_segments.size(); ++i) {
            QLabel* chevron = nullptr;
            if (i > 0) {
                chevron = symbolLabel(QStringLiteral("chevron.right"), 7.5, SystemColors::tertiary().current(), this);
                layout->addWidget(chevron);
            }
            m_chevrons.push_back(chevron);
            auto* view = new SegmentView(m_segments[i], i + 1 == m_segments.size(), row);
            view->setProperty("segmentIndex", int(i));
            view->installEventFilter(this);
            layout->addWidget(view);
            m_segmentViews.push_back(view);
        }
    }
    row->adjustSize();
    m_fullWidth = row->width();
    m_scroll->setWidget(row);  // deletes the previous row
    m_row = row;
    fitSegments();
    updateGeometry();
}

void StudioPathBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitSegments();
}

// A path wider than the bar keeps its last folders and the item, and shows
// "…" for the leading folders it leaves out, so nothing is cut at the edge.
void StudioPathBar::fitSegments()
{
    if (!m_row || m_redacted || m_segmentViews.empty()) return;
    const int room = m_scroll->viewport()->width();
    const int spacing = m_row->layout()->spacing();
    // Segments have a fixed size and no size hint; chevrons have a hint.
    const auto widthOf = [](QWidget* widget) {
        if (!widget) return 0;
        return widget->sizeHint().isValid() ? widget->sizeHint().width() : widget->minimumWidth();
    };
    std::vector<int> segmentWidths;
    for (QWidget* view : m_segmentViews) segmentWidths.push_back(static_cast<SegmentView*>(view)->naturalWidth());
    const std::size_t count = m_segmentViews.size();
    std::size_t first = 0;
    int tail = segmentWidths[count - 1];
    if (m_fullWidth > room && m_more) {
        const int lead = widthOf(m_more) + spacing + widthOf(m_moreChevron) + spacing;
        first = count - 1;
        while (first > 1) {
            const int wider = tail + widthOf(m_chevrons[first]) + 2 * spacing + segmentWidths[first - 1];
            if (lead + wider > room) break;
            tail = wider;
            --first;
        }
        auto* last = static_cast<SegmentView*>(m_segmentViews[count - 1]);
        // Only the item is left: its title gives way too.
        last->fitInto(first == count - 1 ? room - lead : segmentWidths[count - 1]);
    } else {
        static_cast<SegmentView*>(m_segmentViews[count - 1])->fitInto(segmentWidths[count - 1]);
    }
    const bool elided = first > 0;
    if (m_more) {
        m_more->setVisible(elided);
        m_moreChevron->setVisible(elided);
        m_more->setProperty("segmentIndex", elided ? int(first) - 1 : -1);
        if (elided) {
            QStringList left;
            for (std::size_t i = 0; i < first; ++i) left << m_segments[i].title;
            m_more->setToolTip(m_segments[first - 1].target + u'\n' + left.join(QStringLiteral(" \u203A ")));
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        m_segmentViews[i]->setVisible(i >= first);
        if (m_chevrons[i]) m_chevrons[i]->setVisible(i > first);
    }
    m_row->adjustSize();
    // A shortened path keeps its item at the bar's end, where a whole one ends.
    m_scroll->setAlignment((elided ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    m_scroll->horizontalScrollBar()->setValue(m_scroll->horizontalScrollBar()->maximum());
}

bool StudioPathBar::eventFilter(QObject* watched, QEvent* event)
{
    const QVariant index = watched->property("segmentIndex");
    if (!index.isValid()) return QWidget::eventFilter(watched, event);
    const int position = index.toInt();
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
        setHovered(position);
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        setHovered(-1);
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            static_cast<QWidget*>(watched)->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            click(position);
            return true;
        }
        break;
    case QEvent::ContextMenu: {
        QMenu* menu = menuFor(position, this);
        if (menu) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void StudioPathBar::setHovered(int index)
{
    m_hovered = index;
    for (std::size_t i = 0; i < m_segmentViews.size(); ++i)
        static_cast<SegmentView*>(m_segmentViews[i])->setHovered(int(i) == index);
    if (m_more) static_cast<SegmentView*>(m_more)->setHovered(index >= 0 && m_more->property("segmentIndex").toInt() == index);
}

bool StudioPathBar::isFolderAt(int index) const
{
    return index >= 0 && std::size_t(index) < m_isFolder.size() && m_isFolder[std::size_t(index)];
}

void StudioPathBar::click(int index)
{
    if (m_redacted || index < 0 || std::size_t(index) >= m_segments.size()) return;
    if (isFolderAt(index) && m_onSelectFolder) {
        m_onSelectFolder(m_segments[std::size_t(index)].target);
        return;
    }
    reveal(index);
}

void StudioPathBar::openInTallow(int index)
{
    // Only a folder that exists can be browsed; a file's segment does nothing.
    if (m_redacted || !isFolderAt(index) || !m_onSelectFolder) return;
    m_onSelectFolder(m_segments[std::size_t(index)].target);
}

void StudioPathBar::openInTerminal(int index)
{
    if (m_redacted || index < 0 || std::size_t(index) >= m_segments.size()) return;
    // A terminal opens in a folder: a file's segment opens its parent.
    const QString target = m_segments[std::size_t(index)].target;
    const QString folder = isFolderAt(index) ? target : QFileInfo(target).path();
    const auto opener = m_desktop.openInTerminal;
    QThreadPool::globalInstance()->start([opener, folder] {
        if (opener) opener(folder);
        else TerminalLauncher::open(folder);
    });
}

void StudioPathBar::openInEditor(int index)
{
    if (m_redacted || index < 0 || std::size_t(index) >= m_segments.size()) return;
    const QString target = m_segments[std::size_t(index)].target;
    const std::optional<QString> editorID = m_defaults.text(QStringLiteral("codeEditor"));
    const auto opener = m_desktop.openInEditor;
    QThreadPool::globalInstance()->start([opener, editorID, target] {
        if (opener) opener(editorID, target);
        else CodeEditor::chosen(editorID).openFolder(target);
    });
}

void StudioPathBar::copyPath(int index, PathFormatStyle style)
{
    if (m_redacted || index < 0 || std::size_t(index) >= m_segments.size()) return;
    copyPathText(m_segments[std::size_t(index)].target, style);
}

void StudioPathBar::copyPathText(const QString& path, PathFormatStyle style)
{
    // The shield's own state, not the bar's masking: with the shield on and
    // path masking off the copy still carries the concealed markers.
    SafeClipboard::copy(PathFormatter::format(path, style), PrivacyShieldStore::shared().isActive());
    ToastManager::shared().show(StringTable::formatted(QStringLiteral("Copied %@"), {PathFormatter::label(style)}),
                                QStringLiteral("link"));
}

void StudioPathBar::reveal(int index)
{
    if (m_redacted || index < 0 || std::size_t(index) >= m_segments.size()) return;
    const QStringList paths{m_segments[std::size_t(index)].target};
    if (m_desktop.reveal) m_desktop.reveal(paths);
    else FileManagerReveal::show(paths);
}

QMenu* StudioPathBar::menuFor(int index, QWidget* parent)
{
    if (m_redacted || index < 0 || std::size_t(index) >= m_segments.size()) return nullptr;
    auto* menu = new QMenu(parent);
    QPointer<StudioPathBar> self(this);
    menu->addAction(say("Open in Tallow"), menu, [self, index] {
        if (self) self->openInTallow(index);
    });
    menu->addAction(say("Open in Terminal (⌘T)"), menu, [self, index] {
        if (self) self->openInTerminal(index);
    });
    menu->addAction(say("Open in Editor (⌘E)"), menu, [self, index] {
        if (self) self->openInEditor(index);
    });
    menu->addSeparator();
    QMenu* copy = menu->addMenu(say("Copy Path"));
    for (PathFormatStyle style : copyStyles)
        copy->addAction(PathFormatter::label(style), menu, [self, index, style] {
            if (self) self->copyPath(index, style);
        });
    menu->addAction(say("Reveal in Finder"), menu, [self, index] {
        if (self) self->reveal(index);
    });
    return menu;
}
