// EmptyState: see EmptyState.h.
#include "studio/results/EmptyState.h"

#include "studio/canvas/CanvasActionButton.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/UnavailableRootsBanner.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioCentreState.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The colour of every text and symbol, applied again when the appearance
// changes (the tokens resolve to the look in force).
struct Tinted {
    QPointer<QLabel> label;
    TokenColor tint;
    QString symbol;  // empty for a text
    double pixels = 0;
};
thread_local std::vector<Tinted>* collecting = nullptr;

void tint(const Tinted& item, double ratio)
{
    if (!item.label) return;
    const QColor colour = ComponentPainter::color(item.tint);
    if (item.symbol.isEmpty()) {
        QPalette palette = item.label->palette();
        palette.setColor(QPalette::WindowText, colour);
        item.label->setPalette(palette);
        return;
    }
    QPixmap pixmap = SymbolIcons::pixmap(item.symbol, item.pixels, colour, ratio);
    pixmap.setDevicePixelRatio(ratio);
    item.label->setPixmap(pixmap);
}

// A wrapped text that asks for one line up to its widest allowed width and
// wraps beyond it; in a narrower room (the content beside the drawer at the
// window's least size) it takes the room's width and as many lines as the
// text needs, so it never runs under its neighbours.
class WrappedText : public QLabel {
public:
    WrappedText(const QString& text, const QFont& font, int maxWidth, int maxLines) : QLabel(text), m_maxLines(maxLines)
    {
        setTextFormat(Qt::PlainText);
        setFont(font);
        setWordWrap(true);
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        const QFontMetricsF metrics(font);
        m_widest = maxWidth;
        m_preferred = std::min(int(std::ceil(metrics.horizontalAdvance(text))) + 4, maxWidth);
        // Narrower than its longest word only when the room is.
        int word = 0;
        for (const QString& part : text.split(u' ', Qt::SkipEmptyParts))
            word = std::max(word, int(std::ceil(metrics.horizontalAdvance(part))) + 4);
        m_least = std::min({m_preferred, word, leastWidth});
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    QSize sizeHint() const override { return {m_preferred, heightForWidth(m_preferred)}; }
    QSize minimumSizeHint() const override { return {m_least, heightForWidth(m_least)}; }

    int heightForWidth(int width) const override
    {
        const int shown = std::clamp(width, 1, m_preferred);
        int height = QLabel::heightForWidth(shown);
        if (m_maxLines > 0) {
            // A title keeps at most `m_maxLines` lines at its widest; narrower,
            // it may take as many more as the same text needs there.
            const QFontMetricsF metrics(font());
            const int lines = std::max(m_maxLines, int(std::ceil(double(m_maxLines) * m_widest / shown)));
            height = std::min(height, int(std::ceil(metrics.lineSpacing() * lines)) + 2);
        }
        return height;
    }

private:
    static constexpr int leastWidth = 120;
    int m_maxLines = 0;
    int m_widest = 0;
    int m_preferred = 0;
    int m_least = 0;
};

QLabel* textLabel(const QString& text, const QFont& font, const TokenColor& colour, int maxWidth, int maxLines = 0)
{
    auto* label = new WrappedText(text, font, maxWidth, maxLines);
    if (collecting) collecting->push_back({label, colour, {}, 0});
    return label;
}

QLabel* symbolLabel(const QString& name, double pixels, const TokenColor& colour)
{
    auto* label = new QLabel;
    label->setAccessibleName(name);
    if (collecting) collecting->push_back({label, colour, name, pixels});
    return label;
}

// The orange capsule of the paused notice.
class PausedNotice : public QWidget {
public:
    PausedNotice()
    {
        setObjectName(QStringLiteral("pausedNotice"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 6, 10, 6);
        row->setSpacing(6);
        row->addWidget(symbolLabel(QStringLiteral("pause.circle.fill"), 13, SystemColors::orange()));
        row->addWidget(textLabel(EmptyState::pausedNotice(), AppTypography::system(12), SystemColors::secondary(), 600));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ComponentPainter::color(SystemColors::orange(), 0.10));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

} // namespace

EmptyStateContent EmptyStateContent::noResults(const SearchModel& search, const AppModel& model)
{
    const StudioNoMatches texts = StudioCentreRules::noMatches(search, model);
    EmptyStateContent content;
    content.symbol = texts.symbol;
    content.title = texts.title;
    content.message = texts.message;
    content.includedFoldersDescription = texts.searchedIn;
    content.unavailableRoots = model.unavailableRoots();
    content.progress = model.progress();
    content.isIndexingPaused = model.status().paused;
    return content;
}

QString EmptyState::progressLine(double progress)
{
    // Cut toward zero: 0.999 reads 99, never a rounded 100 while work remains.
    const qint64 percent = qint64(std::trunc(progress * 100));
    return StringTable::formatted(QStringLiteral("Indexing your Mac (%lld%% complete)\u2026"), {percent});
}

QString EmptyState::pausedNotice()
{
    return StringTable::localized(QStringLiteral("Indexing is currently paused. Search results may be incomplete."));
}

QString EmptyState::progressHint()
{
    return StringTable::localized(QStringLiteral("Results will appear automatically as files are indexed."));
}

bool EmptyState::showsPrimary(const EmptyStateContent& content)
{
    return content.actionTitle.has_value() && bool(content.onAction);
}

bool EmptyState::showsSecondary(const EmptyStateContent& content)
{
    return showsPrimary(content) && content.secondaryActionTitle.has_value() && bool(content.onSecondaryAction);
}

EmptyState::EmptyState(EmptyStateContent content, QWidget* parent) : QWidget(parent), m_content(std::move(content))
{
    setObjectName(QStringLiteral("emptyState"));
    using ComponentPainter::color;
    std::vector<Tinted> tinted;
    collecting = &tinted;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(0);
    outer->addStretch(1);
    auto add = [outer](QWidget* widget, int above) {
        if (above > 0) outer->addSpacing(above);
        outer->addWidget(widget, 0, Qt::AlignHCenter);
    };
    constexpr int spacing = 10;

    auto* symbol = symbolLabel(m_content.symbol, 40, SystemColors::tertiary());
    symbol->setObjectName(QStringLiteral("emptyStateSymbol"));
    add(symbol, 0);

    const QString title = StringTable::localized(m_content.title);
    auto* titleLabel = textLabel(title, AppTypography::system(17, QFont::DemiBold), SystemColors::primary(),
                                 480, 2);
    titleLabel->setObjectName(QStringLiteral("emptyStateTitle"));
    add(titleLabel, spacing);

    const QString message = StringTable::localized(m_content.message);
    auto* messageLabel = textLabel(message, AppTypography::system(13), SystemColors::secondary(), 420);
    messageLabel->setObjectName(QStringLiteral("emptyStateMessage"));
    add(messageLabel, spacing);

    if (showsPrimary(m_content)) {
        auto* buttons = new QWidget;
        auto* row = new QHBoxLayout(buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* primary = new CanvasActionButton(*m_content.actionTitle, true);
        connect(primary, &QAbstractButton::clicked, this, m_content.onAction);
        row->addWidget(primary);
        if (showsSecondary(m_content)) {
            auto* secondary = new CanvasActionButton(*m_content.secondaryActionTitle, false);
            connect(secondary, &QAbstractButton::clicked, this, m_content.onSecondaryAction);
            row->addWidget(secondary);
        }
        add(buttons, spacing + 4);
    }

    if (m_content.includedFoldersDescription) {
        auto* folders = new QWidget;
        folders->setObjectName(QStringLiteral("emptyStateFolders"));
        auto* row = new QHBoxLayout(folders);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        row->addWidget(symbolLabel(QStringLiteral("folder"), 11, SystemColors::tertiary()));
        row->addWidget(textLabel(*m_content.includedFoldersDescription, AppTypography::system(11.5),
                                 SystemColors::secondary(), 520));
        add(folders, spacing + 2);
    }

    if (m_content.isIndexingPaused) {
        add(new PausedNotice, spacing + 4);
    } else if (m_content.progress) {
        auto* progress = new QWidget;
        progress->setObjectName(QStringLiteral("emptyStateProgress"));
        auto* column = new QVBoxLayout(progress);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* bar = new QProgressBar;
        bar->setRange(0, 1000);
        bar->setValue(int(std::lround(std::clamp(*m_content.progress, 0.0, 1.0) * 1000)));
        bar->setTextVisible(false);
        bar->setFixedSize(220, 6);
        column->addWidget(bar, 0, Qt::AlignHCenter);
        const QString line = progressLine(*m_content.progress);
        column->addWidget(textLabel(line, AppTypography::system(13, QFont::DemiBold), SystemColors::primary(),
                                    480),
                          0, Qt::AlignHCenter);
        column->addWidget(textLabel(progressHint(), AppTypography::system(11.5), SystemColors::secondary(),
                                    480),
                          0, Qt::AlignHCenter);
        add(progress, spacing + 8);
    }

    if (!m_content.unavailableRoots.isEmpty()) {
        auto* banner = new UnavailableRootsBanner(m_content.unavailableRoots, m_content.unlockFolder,
                                                  m_content.openPermissions);
        add(banner, spacing);
    }
    outer->addStretch(1);
    collecting = nullptr;
    m_texts = textsOf(m_content);
    auto apply = [this, tinted] {
        for (const Tinted& item : tinted) tint(item, devicePixelRatioF());
        update();
    };
    apply();
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, apply);
}

QStringList EmptyState::textsOf(const EmptyStateContent& content)
{
    QStringList texts{StringTable::localized(content.title), StringTable::localized(content.message)};
    if (showsPrimary(content)) texts << *content.actionTitle;
    if (showsSecondary(content)) texts << *content.secondaryActionTitle;
    if (content.includedFoldersDescription) texts << *content.includedFoldersDescription;
    if (content.isIndexingPaused)
        texts << pausedNotice();
    else if (content.progress)
        texts << progressLine(*content.progress) << progressHint();
    if (!content.unavailableRoots.isEmpty()) texts << UnavailableRootsBanner::message(content.unavailableRoots);
    return texts;
}
