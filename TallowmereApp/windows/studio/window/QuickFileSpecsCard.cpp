// QuickFileSpecsCard: see QuickFileSpecsCard.h.
#include "studio/window/QuickFileSpecsCard.h"

#include "appcore/GuiThread.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "extract/FileMetadataExtractor.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "components/FinderTagColor.h"
#include "appcore/StudioNotifications.h"
#include "tags/FinderTag.h"
#include "tags/FinderTagRegistry.h"
#include "tags/ProvenanceData.h"
#include "tags/ProvenanceInspector.h"

#include "Platform/Calendar.h"
#include "Platform/DateTimeText.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

using StringTable::localized;

namespace {

constexpr double labelWidth = 85;
constexpr double lineFontSize = 11;

QColor tokenColor(const TokenColor& token, double opacity = 1.0) { return ComponentPainter::color(token, opacity); }

// Text in a token colour on one line, cut at the tail when it does not fit;
// a wrapping line (the values) takes a second line first, so a date such as
// "Dec 28, 2026, 12:15 PM" shows whole beside its label in a narrow drawer.
class TextLine : public QWidget {
public:
    TextLine(const QString& text, const QFont& font, const TokenColor& color, Qt::Alignment alignment,
             QWidget* parent = nullptr, bool wraps = false)
        : QWidget(parent), m_text(text), m_color(color), m_alignment(alignment), m_wraps(wraps)
    {
        setFont(font);
        setAccessibleName(text);
        if (m_wraps) {
            QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            policy.setHeightForWidth(true);
            setSizePolicy(policy);
        }
    }
    QSize sizeHint() const override
    {
        return QSize(int(std::ceil(ComponentPainter::textWidth(m_text, font()))) + 1, fontMetrics().height());
    }
    QSize minimumSizeHint() const override { return QSize(0, fontMetrics().height()); }
    bool hasHeightForWidth() const override { return m_wraps; }
    int heightForWidth(int width) const override
    {
        return int(shownLines(width).size()) * fontMetrics().height();
    }
    // The lines drawn at `width`: one, or for a wrapping line at most two.
    QStringList shownLines(int width) const
    {
        if (!m_wraps || ComponentPainter::textWidth(m_text, font()) <= width) return {m_text};
        return ComponentPainter::wrappedLines(m_text, font(), width, 2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QStringList lines = shownLines(width());
        const double lineHeight = fontMetrics().height();
        const double top = lines.size() > 1 ? 0 : (height() - lineHeight) / 2;
        for (qsizetype index = 0; index < lines.size(); ++index)
            ComponentPainter::text(painter, QRectF(0, top + double(index) * lineHeight, width(), lineHeight),
                                   lines[index], font(), tokenColor(m_color), m_alignment | Qt::AlignVCenter,
                                   Qt::ElideRight);
    }

private:
    QString m_text;
    TokenColor m_color;
    Qt::Alignment m_alignment;
    bool m_wraps;
};

// The card's rounded surface: the primary colour at 3 % inside a 0.5 edge at 6 %.
class CardSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ComponentPainter::fillAndStroke(painter, ComponentPainter::rounded(QRectF(rect()), 8),
                                        tokenColor(SystemColors::primary(), 0.03),
                                        tokenColor(SystemColors::primary(), 0.06), 0.5);
    }
};

// The "Specs" capsule beside the heading.
class SpecsButton : public QAbstractButton {
public:
    explicit SpecsButton(QWidget* parent = nullptr) : QAbstractButton(parent)
    {
        setText(localized(QStringLiteral("Specs")));
        setFont(AppTypography::system(11, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override
    {
        const double textWidth = ComponentPainter::textWidth(text(), font());
        return QSize(int(std::ceil(7 + 10.5 + 3 + textWidth + 7)), int(std::ceil(fontMetrics().height() + 6)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        ComponentPainter::fillAndStroke(painter, ComponentPainter::capsule(bounds),
                                        tokenColor(Tokens::tokenCapsule(), isDown() ? 0.7 : 1.0),
                                        tokenColor(SystemColors::primary(), 0.06), 0.5);
        const QColor ink = tokenColor(Tokens::tokenIconMono());
        const QRectF icon(7, (height() - 10.5) / 2, 10.5, 10.5);
        ComponentPainter::symbol(painter, QStringLiteral("info.circle"), icon, 10.5, ink);
        ComponentPainter::text(painter, QRectF(icon.right() + 3, 0, width() - icon.right() - 3 - 7, height()), text(),
                               font(), ink, Qt::AlignVCenter | Qt::AlignLeft);
    }
};

// The origin's title, with a chevron when it can be clicked.
class OriginButton : public QAbstractButton {
public:
    OriginButton(const QString& title, bool clickable, QWidget* parent = nullptr)
        : QAbstractButton(parent), m_title(title), m_clickable(clickable)
    {
        setText(title);
        setFont(AppTypography::system(lineFontSize));
        // A long origin ("Screenshots & Captures") is cut with "…" in a
        // narrow drawer instead of widening the drawer's column past its edge.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setEnabled(clickable);
        if (clickable) setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }
    bool showsChevron() const { return m_clickable; }
    QSize sizeHint() const override
    {
        const double chevron = m_clickable ? 3 + 10 : 0;
        return QSize(int(std::ceil(ComponentPainter::textWidth(m_title, font()) + chevron)) + 1,
                     fontMetrics().height());
    }
    QSize minimumSizeHint() const override { return QSize(0, fontMetrics().height()); }

protected:
    // The text is what shows: the title, cut to the room left of the chevron.
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractButton::resizeEvent(event);
        const double chevron = m_clickable ? 3 + 10 : 0;
        setText(QFontMetricsF(font()).elidedText(m_title, Qt::ElideRight, std::max(0.0, width() - chevron)));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double chevron = m_clickable ? 3 + 10 : 0;
        const QRectF textRect(0, 0, width() - chevron, height());
        ComponentPainter::text(painter, textRect, text(), font(), tokenColor(SystemColors::primary()),
                               Qt::AlignVCenter | Qt::AlignLeft);
        if (m_clickable) {
            const double used = std::min(ComponentPainter::textWidth(text(), font()), textRect.width());
            ComponentPainter::symbol(painter, QStringLiteral("chevron.right"),
                                     QRectF(used + 3, (height() - 10) / 2, 10, 10), 10,
                                     tokenColor(SystemColors::secondary()));
        }
    }

private:
    QString m_title;
    bool m_clickable;
};

// One tag: its colour dot (or a hollow ring) and its name on a capsule.
class TagChip : public QWidget {
public:
    explicit TagChip(const QString& name, QWidget* parent = nullptr)
        : QWidget(parent), m_name(name), m_dot(QuickFileSpecsCard::tagDotColor(name))
    {
        setFont(AppTypography::system(lineFontSize, QFont::Medium));
        setAccessibleName(name);
        setObjectName(QStringLiteral("tagChip"));
    }
    QSize sizeHint() const override
    {
        return QSize(int(std::ceil(6 + 6 + 4 + ComponentPainter::textWidth(m_name, font()) + 6)) + 1,
                     fontMetrics().height() + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tokenColor(SystemColors::primary(), 0.06));
        painter.drawPath(ComponentPainter::capsule(QRectF(rect())));
        const QRectF dot(6, (height() - 6) / 2.0, 6, 6);
        if (m_dot) {
            painter.setBrush(*m_dot);
            painter.drawEllipse(dot);
        } else {
            // A 1-wide ring drawn inside the dot's edge.
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(tokenColor(SystemColors::tertiary()), 1));
            painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        ComponentPainter::text(painter, QRectF(dot.right() + 4, 0, width() - dot.right() - 4 - 6, height()), m_name,
                               font(), tokenColor(SystemColors::primary()), Qt::AlignVCenter | Qt::AlignLeft);
    }

private:
    QString m_name;
    std::optional<QColor> m_dot;
};

} // namespace

// MARK: loading

QuickFileSpecsCard::Loader QuickFileSpecsCard::Loader::live()
{
    Loader loader;
    loader.tags = [](const QString& path) { return FinderTag::tags(path); };
    loader.origin = [](const QString& path) -> std::optional<DiscoveredSource> {
        const DiscoveredSource source = DiscoveredSource::detect(ProvenanceInspector::inspect(path), path);
        if (source.isOther) return std::nullopt;
        return source;
    };
    loader.metadata = [](const QString& path, FileKind kind) { return FileMetadataExtractor::extract(path, kind); };
    return loader;
}

QuickFileSpecsCard::QuickFileSpecsCard(const ResultRow& row, bool isPrivacyShieldActive, ShowOrigin showOrigin,
                                       QWidget* parent, Loader loader)
    : QWidget(parent), m_row(row), m_shield(isPrivacyShieldActive), m_showOrigin(std::move(showOrigin)),
      m_loader(std::move(loader))
{
    setObjectName(QStringLiteral("quickFileSpecs"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(10);

    auto* headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(0, 0, 0, 0);
    m_heading = new TextLine(localized(QStringLiteral("Information")), AppTypography::system(11.5, QFont::DemiBold),
                             SystemColors::primary(), Qt::AlignLeft, this);
    m_heading->setObjectName(QStringLiteral("informationHeading"));
    headingRow->addWidget(m_heading);
    headingRow->addStretch(1);
    m_specsButton = new SpecsButton(this);
    m_specsButton->setObjectName(QStringLiteral("specsButton"));
    m_specsButton->setToolTip(localized(QStringLiteral("Open Full File Info & Specs (⌘I)")));
    m_specsButton->setAccessibleName(localized(QStringLiteral("Specs")));
    connect(m_specsButton, &QAbstractButton::clicked, this, &QuickFileSpecsCard::postToggleFileInfo);
    headingRow->addWidget(m_specsButton);
    outer->addLayout(headingRow);

    auto* surface = new CardSurface(this);
    surface->setObjectName(QStringLiteral("specCard"));
    m_cardLayout = new QVBoxLayout(surface);
    m_cardLayout->setContentsMargins(10, 10, 10, 10);
    m_cardLayout->setSpacing(7);
    outer->addWidget(surface);

    // Writes may come from any thread (a menu's worker); the card rereads on its own.
    QPointer<QuickFileSpecsCard> self(this);
    m_tagObserver = NotificationCenter::defaultCenter().addObserver(
        CoreNotifications::tagsDidChangeNotification, [self](const QString&, const NotificationCenter::Payload&) {
            GuiThread::post(
                [self] {
                    if (self) self->reloadTags();
                });
        });

    rebuild();
    startLoad();
}

QuickFileSpecsCard::~QuickFileSpecsCard() { m_tagObserver.reset(); }

void QuickFileSpecsCard::setRow(const ResultRow& row)
{
    const bool newRow = row.id != m_row.id;
    m_row = row;
    if (newRow) {
        // Nothing of the previous file may show under the new one.
        m_currentTags.clear();
        m_origin.reset();
        m_snapshot.reset();
        startLoad();
    }
    rebuild();
}

void QuickFileSpecsCard::setPrivacyShieldActive(bool active)
{
    if (active == m_shield) return;
    m_shield = active;
    rebuild();
}

void QuickFileSpecsCard::setShowOrigin(ShowOrigin showOrigin)
{
    m_showOrigin = std::move(showOrigin);
    rebuild();
}

void QuickFileSpecsCard::startLoad()
{
    const std::uint64_t generation = ++m_loadGeneration;
    const std::uint64_t tagGeneration = ++m_tagGeneration;
    const QString id = m_row.id;
    const QString path = m_row.url;
    const FileKind kind = m_row.kind;
    const Loader loader = m_loader;
    QPointer<QuickFileSpecsCard> self(this);
    // Hands one step's result to the card, which keeps it only while it still
    // shows the row the load was started for.
    auto deliver = [self](std::function<void(QuickFileSpecsCard&)> apply) {
        GuiThread::post(
            [self, apply = std::move(apply)] {
                if (self) apply(*self);
            });
    };
    (void)QtConcurrent::run([=] {
        if (loader.tags) {
            QStringList tags = loader.tags(path);
            deliver([generation, tagGeneration, id, tags](QuickFileSpecsCard& card) {
                if (card.m_loadGeneration != generation || card.m_tagGeneration != tagGeneration ||
                    card.m_row.id != id)
                    return;
                card.m_currentTags = tags;
                card.rebuild();
            });
        }
        if (loader.origin) {
            std::optional<DiscoveredSource> origin = loader.origin(path);
            deliver([generation, id, origin](QuickFileSpecsCard& card) {
                if (card.m_loadGeneration != generation || card.m_row.id != id) return;
                card.m_origin = origin;
                card.rebuild();
            });
        }
        if (loader.metadata) {
            FileMetadataSnapshot snapshot = loader.metadata(path, kind);
            deliver([generation, id, snapshot](QuickFileSpecsCard& card) {
                if (card.m_loadGeneration != generation || card.m_row.id != id) return;
                card.m_snapshot = snapshot;
                card.rebuild();
            });
        }
    });
}

void QuickFileSpecsCard::reloadTags()
{
    if (!m_loader.tags) return;
    const std::uint64_t generation = ++m_tagGeneration;
    const QString id = m_row.id;
    const QString path = m_row.url;
    auto read = m_loader.tags;
    QPointer<QuickFileSpecsCard> self(this);
    (void)QtConcurrent::run([=] {
        QStringList tags = read(path);
        GuiThread::post(
            [self, generation, id, tags] {
                if (!self || self->m_tagGeneration != generation || self->m_row.id != id) return;
                self->m_currentTags = tags;
                self->rebuild();
            });
    });
}

void QuickFileSpecsCard::postToggleFileInfo()
{
    NotificationCenter::defaultCenter().post(StudioNotifications::toggleFileInfo,
                                             {{CoreNotifications::objectKey, QVariant::fromValue(m_row)}});
}

// MARK: lines

const Calendar& QuickFileSpecsCard::sharedCalendar()
{
    static const Calendar calendar = Calendar::current();
    return calendar;
}

QString QuickFileSpecsCard::dateText(double instant, const Calendar& calendar)
{
    return DateTimeText::mediumDateShortTime(instant, calendar);
}

std::optional<qint64> QuickFileSpecsCard::infoInteger(const ResultRow& row, const QString& key)
{
    const auto found = row.info.constFind(key);
    if (found == row.info.constEnd()) return std::nullopt;
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(*found).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 value = found->toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<QColor> QuickFileSpecsCard::tagDotColor(const QString& name)
{
    const int index = FinderTagRegistry::shared().colorIndex(name);
    if (index < 1 || index > 7) return std::nullopt;
    return finderTagColor(name, index);
}

QList<QuickFileSpecsCard::Line> QuickFileSpecsCard::specLines(const ResultRow& row,
                                                              const std::optional<FileMetadataSnapshot>& snapshot,
                                                              const std::optional<DiscoveredSource>& origin,
                                                              const QStringList& tags, bool isPrivacyShieldActive,
                                                              bool maskPaths, const Calendar& calendar)
{
    QList<Line> lines;
    auto add = [&lines](const char* label, const QString& value) {
        lines.append(Line{localized(QString::fromUtf8(label)), value, Line::Kind::value});
    };

    const double modified = snapshot && snapshot->modificationDate ? *snapshot->modificationDate : row.modified;
    if (snapshot && snapshot->creationDate) {
        const double created = *snapshot->creationDate;
        if (std::fabs(modified - created) > 60) {
            add("Created", dateText(created, calendar));
            add("Modified", dateText(modified, calendar));
        } else {
            add("Date", dateText(modified, calendar));
        }
    } else {
        add("Modified", dateText(modified, calendar));
    }

    std::optional<qint64> width = snapshot && snapshot->pixelWidth ? std::optional<qint64>(*snapshot->pixelWidth)
                                                                   : infoInteger(row, QStringLiteral("width"));
    std::optional<qint64> height = snapshot && snapshot->pixelHeight ? std::optional<qint64>(*snapshot->pixelHeight)
                                                                     : infoInteger(row, QStringLiteral("height"));
    if (width && height) add("Dimensions", QString::number(*width) + QStringLiteral(" × ") + QString::number(*height));

    if (snapshot && snapshot->formattedDuration) add("Duration", *snapshot->formattedDuration);
    else if (const std::optional<double> seconds = row.duration()) add("Duration", ResultRow::clock(*seconds));

    if (snapshot && snapshot->videoCodec) add("Codec", *snapshot->videoCodec);

    std::optional<qint64> pages = snapshot && snapshot->pageCount ? std::optional<qint64>(*snapshot->pageCount)
                                                                  : infoInteger(row, QStringLiteral("pages"));
    if (pages) add("Pages", QString::number(*pages));

    if (snapshot && snapshot->colorProfileName) add("Color Profile", *snapshot->colorProfileName);
    if (snapshot && snapshot->cameraModel) add("Device", *snapshot->cameraModel);

    if (origin && !isPrivacyShieldActive)
        lines.append(Line{localized(QStringLiteral("From")), origin->title, Line::Kind::origin});
    if (isPrivacyShieldActive && maskPaths) add("Where", localized(QStringLiteral("Hidden by Privacy Shield")));
    if (!tags.isEmpty()) lines.append(Line{localized(QStringLiteral("Tags")), tags.join(QStringLiteral(", ")), Line::Kind::tags});
    return lines;
}

QList<QuickFileSpecsCard::Line> QuickFileSpecsCard::lines() const
{
    return specLines(m_row, m_snapshot, m_origin, m_currentTags, m_shield, PrivacyShieldStore::shared().maskPaths(),
                     sharedCalendar());
}

// MARK: building

void QuickFileSpecsCard::rebuild()
{
    while (QLayoutItem* item = m_cardLayout->takeAt(0)) {
        // A line may be rebuilt from its own button's click: it leaves the
        // card now and is deleted once the click is done.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    for (const Line& line : lines()) m_cardLayout->addWidget(makeLine(line));
}

QWidget* QuickFileSpecsCard::makeLine(const Line& line)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // A value's row grows with its second line; the others keep to the top.
    if (line.kind != Line::Kind::value) row->setAlignment(Qt::AlignTop);
    auto* label = new TextLine(line.label, AppTypography::system(lineFontSize), SystemColors::secondary(),
                               Qt::AlignLeft, holder);
    label->setFixedWidth(int(labelWidth));
    row->addWidget(label, 0, Qt::AlignTop);
    switch (line.kind) {
    case Line::Kind::value: {
        auto* value = new TextLine(line.value, AppTypography::system(lineFontSize, QFont::Normal,
                                                                     AppTypography::Design::standard, true),
                                   SystemColors::primary(), Qt::AlignRight, holder, true);
        value->setObjectName(QStringLiteral("specValue"));
        row->addWidget(value, 1);
        break;
    }
    case Line::Kind::origin:
        row->addWidget(makeOriginValue(*m_origin), 0, Qt::AlignTop);
        row->addStretch(1);
        break;
    case Line::Kind::tags: row->addWidget(makeTagsValue(), 1, Qt::AlignTop); break;
    }
    holder->setObjectName(QStringLiteral("specLine"));
    holder->setAccessibleName(line.label + QStringLiteral(": ") + line.value);
    return holder;
}

QWidget* QuickFileSpecsCard::makeOriginValue(const DiscoveredSource& origin)
{
    auto* button = new OriginButton(origin.title, bool(m_showOrigin));
    button->setObjectName(QStringLiteral("originButton"));
    button->setToolTip(localized(QStringLiteral("Show all files from ")) + origin.title);
    button->setAccessibleName(localized(QStringLiteral("From ")) + origin.title);
    button->setAccessibleDescription(localized(QStringLiteral("Shows all files from ")) + origin.title);
    const ShowOrigin show = m_showOrigin;
    connect(button, &QAbstractButton::clicked, this, [show, origin] {
        if (show) show(origin);
    });
    return button;
}

QWidget* QuickFileSpecsCard::makeTagsValue()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("tagsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* strip = new QWidget;
    auto* chips = new QHBoxLayout(strip);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(4);
    for (const QString& tag : m_currentTags) chips->addWidget(new TagChip(tag, strip));
    strip->adjustSize();
    scroll->setWidget(strip);
    scroll->setFixedHeight(strip->sizeHint().height());
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return scroll;
}
