// LibraryPreparationView: see LibraryPreparationView.h.
#include "studio/canvas/LibraryPreparationView.h"

#include "studio/canvas/CanvasActionButton.h"
#include "components/CanvasSymbols.h"
#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "searchstate/StudioNavSection.h"
#include "studio/window/StudioAppLink.h"
#include "studio/views/IndexingDisplayRules.h"
#include "studio/window/StudioWindowContext.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QString say(const char* key)
{
    return StringTable::localized(QString::fromUtf8(key));
}

// A text in the system font of a size, weight and colour, wrapping.
class PageText : public QLabel {
public:
    PageText(const QString& text, double pixels, QFont::Weight weight, const TokenColor& tint, QWidget* parent)
        : QLabel(text, parent), m_tint(tint)
    {
        setFont(AppTypography::system(pixels, weight));
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        recolour();
    }
    void recolour()
    {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, m_tint.current());
        setPalette(palette);
    }

private:
    TokenColor m_tint;
};

// A symbol and a text side by side, in the secondary colour.
class SymbolLabel : public QWidget {
public:
    SymbolLabel(const QString& symbol, const QString& text, QWidget* parent) : QWidget(parent), m_name(symbol)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        m_symbol = new QLabel(this);
        m_symbol->setFixedWidth(18);
        m_symbol->setAlignment(Qt::AlignCenter);
        row->addWidget(m_symbol);
        row->addWidget(new PageText(text, 13, QFont::Normal, SystemColors::secondary(), this), 1);
        redraw();
    }

private:
    void redraw()
    {
        const double ratio = devicePixelRatioF();
        QPixmap pixmap = SymbolIcons::pixmap(m_name, 14, SystemColors::secondary().current(), ratio);
        pixmap.setDevicePixelRatio(ratio);
        m_symbol->setPixmap(pixmap);
    }

    QString m_name;
    QLabel* m_symbol;
};

// A text button drawn as a link, in the accent colour.
class LinkButton : public QAbstractButton {
public:
    LinkButton(const QString& title, QWidget* parent) : QAbstractButton(parent)
    {
        setText(title);
        setFont(AppTypography::system(13, QFont::Normal));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 2, metrics.height() + 2};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor colour = SystemColors::accent().current();
        if (isDown()) colour = colour.darker(130);
        painter.setPen(colour);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

// A thin line across the column in the separator colour.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), SystemColors::separator().current());
    }
};

} // namespace

bool LibraryPreparationView::isDisplayed(const StudioNavSection& section, const SearchModel& search,
                                         const AppModel& model)
{
    // The status bar decides its leading item by the same rule; one rule serves both.
    return IndexingDisplayRules::libraryPreparationDisplayed(section, search, model);
}

LibraryPreparationPresentation LibraryPreparationView::presentationFor(const AppModel& model)
{
    return LibraryPreparationPresentation::resolve(!model.settings().roots.isEmpty(),
                                                   model.download().phase == DownloadState::Phase::ready,
                                                   model.status());
}

LibraryPreparationView::LibraryPreparationView(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("libraryPreparation"));
    CanvasSymbols::ensureRegistered();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll);

    // "Set Up Tallow" is the page's default action: Return anywhere in the
    // window presses it while the page shows.
    for (const QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (m_setUp && isVisible()) m_setUp->click();
        });
    }

    AppModel& model = context.model;
    connect(&model, &AppModel::settingsChanged, this, [this] { refresh(); });
    connect(&model, &AppModel::statusChanged, this, [this] { refresh(); });
    connect(&model, &AppModel::downloadChanged, this, [this] { refresh(); });
    connect(&model, &AppModel::hotkeyChanged, this, [this] { refresh(); });
    // Colours are taken when the content is made: a new appearance makes it again.
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { build(); });
    refresh();
}

void LibraryPreparationView::refresh()
{
    const LibraryPreparationPresentation presentation = presentationFor(m_context.model);
    const std::optional<QString>& hotkey = m_context.model.hotkey();
    QStringList texts = {presentation.title,
                         presentation.detail,
                         say("Set Up Tallow"),
                         say("Add your standard folders together"),
                         say("Search photos, videos, documents, and audio"),
                         say("Keep your files and searches on this computer"),
                         hotkey ? StringTable::formatted(QStringLiteral("Open search anytime with %@"), {*hotkey})
                                : say("Set a search shortcut…"),
                         say("Search by filename first, or describe a file once its contents have been indexed. "
                             "Select a result to preview it; press Return to open it.")};
    const QString key = texts.join(u'\x1F');
    if (key == m_key && m_scroll->widget()) return;
    m_key = key;
    m_texts = texts;
    build();
    Q_EMIT contentChanged();
}

void LibraryPreparationView::build()
{
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* stretch = new QHBoxLayout(page);
    stretch->setContentsMargins(32, 32, 32, 32);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    column->setAlignment(Qt::AlignTop);
    auto* holder = new QWidget(page);
    holder->setMaximumWidth(680);
    holder->setLayout(column);
    // As wide as the page allows up to 680, from the leading edge.
    holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    stretch->addWidget(holder, 1, Qt::AlignTop);
    stretch->addStretch(0);

    // Header.
    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    header->addWidget(new PageText(m_texts[0], 26, QFont::DemiBold, SystemColors::primary(), holder));
    header->addWidget(new PageText(m_texts[1], 14, QFont::Normal, SystemColors::secondary(), holder));
    column->addLayout(header);

    // The first-run window.
    auto* setUp = new CanvasActionButton(m_texts[2], true, holder);
    setUp->setControlSize(CanvasActionButton::Size::large);
    StudioAppLink& app = m_context.app;
    connect(setUp, &QAbstractButton::clicked, this, [&app] { app.showOnboarding(); });
    m_setUp = setUp;
    column->addWidget(setUp, 0, Qt::AlignLeft);

    // What the application does.
    auto* points = new QVBoxLayout;
    points->setSpacing(14);
    points->addWidget(new SymbolLabel(QStringLiteral("folder.badge.plus"), m_texts[3], holder));
    points->addWidget(new SymbolLabel(QStringLiteral("magnifyingglass"), m_texts[4], holder));
    points->addWidget(new SymbolLabel(QStringLiteral("lock.shield"), m_texts[5], holder));
    column->addLayout(points);

    column->addWidget(new Divider(holder));

    // Footer: the search shortcut, then how searching works.
    auto* footer = new QVBoxLayout;
    footer->setSpacing(8);
    if (m_context.model.hotkey()) {
        footer->addWidget(new PageText(m_texts[6], 13, QFont::Medium, SystemColors::primary(), holder));
    } else {
        auto* link = new LinkButton(m_texts[6], holder);
        connect(link, &QAbstractButton::clicked, this,
                [&app] { app.showSettings(SettingsTabs::rawValue(SettingsTab::general)); });
        footer->addWidget(link, 0, Qt::AlignLeft);
    }
    footer->addWidget(new PageText(m_texts[7], 12, QFont::Normal, SystemColors::secondary(), holder));
    column->addLayout(footer);

    m_scroll->setWidget(page);  // deletes the page it replaces
    page->setAutoFillBackground(false);
}

bool LibraryPreparationView::pressButton(const QString& title)
{
    if (!m_scroll->widget()) return false;
    for (QAbstractButton* button : m_scroll->widget()->findChildren<QAbstractButton*>())
        if (button->text() == title && !button->isHidden() && button->isEnabled()) {
            button->click();
            return true;
        }
    return false;
}
