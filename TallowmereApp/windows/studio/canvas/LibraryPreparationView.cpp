// LibraryPreparationView: see LibraryPreparationView.h.
#include "studio/canvas/LibraryPreparationView.h"

#include "studio/canvas/CanvasActionButton.h"
#include "components/CanvasSymbols.h"
#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/ComponentPainter.h"
#include "components/ElidedLabel.h"
#include "components/LayoutPass.h"
#include "components/PlatformFlags.h"
#include "prefs/PrivacyShieldStore.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "searchstate/StudioNavSection.h"
#include "studio/window/StudioAppLink.h"
#include "studio/views/IndexingDisplayRules.h"
#include "studio/window/StudioWindowContext.h"
#include "index/ModelFiles.h"
#include "worker/InstalledModels.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QProgressBar>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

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

// The status card: a faint rounded fill with a hairline border.
class StatusCard : public QWidget {
public:
    explicit StatusCard(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("libraryPreparationStatus"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        painter.setPen(QPen(ComponentPainter::color(SystemColors::primary(), 0.08), 0.5));
        painter.setBrush(ComponentPainter::color(SystemColors::primary(), 0.035));
        painter.drawRoundedRect(box, 10, 10);
    }
};

// Labels in as many columns of at least 160 as the width allows, 12 apart,
// filled row by row from the leading edge.
class FolderGrid : public QWidget {
public:
    explicit FolderGrid(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this))
    {
        setObjectName(QStringLiteral("libraryPreparationFolders"));
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setHorizontalSpacing(12);
        m_grid->setVerticalSpacing(12);
        m_grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    void add(QWidget* cell)
    {
        m_cells.push_back(cell);
        place(m_columns);
    }
    static int columnsFor(int width) { return std::max(1, (width + spacing) / (leastColumn + spacing)); }
    // As tall as its rows at a width: the page's column gives it that height
    // in the pass that gives it the width, before it picks its columns.
    bool hasHeightForWidth() const override { return !m_cells.empty(); }
    int heightForWidth(int width) const override
    {
        const int columns = columnsFor(width);
        const int rows = (int(m_cells.size()) + columns - 1) / columns;
        int row = 0;
        for (QWidget* cell : m_cells) row = std::max(row, cell->sizeHint().height());
        return rows * row + std::max(0, rows - 1) * spacing;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const int columns = columnsFor(width());
        if (columns == m_columns) return;
        place(columns);
        // Placed after the layout's pass for this resize.
        LayoutPass::redo(this);
    }

private:
    static constexpr int leastColumn = 160;
    static constexpr int spacing = 12;

    void place(int columns)
    {
        for (QWidget* cell : m_cells) m_grid->removeWidget(cell);
        for (int c = 0; c < std::max(columns, m_columns); ++c) m_grid->setColumnStretch(c, 0);
        m_columns = columns;
        for (int i = 0; i < int(m_cells.size()); ++i) m_grid->addWidget(m_cells[size_t(i)], i / columns, i % columns);
        for (int c = 0; c < columns; ++c) {
            m_grid->setColumnStretch(c, 1);
            m_grid->setColumnMinimumWidth(c, 0);
        }
    }

    QGridLayout* m_grid;
    std::vector<QWidget*> m_cells;
    int m_columns = 1;
};

// A folder of the grid: its symbol and its name on one line, cut in the middle.
QWidget* folderCell(const QString& name, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* symbol = new QLabel(cell);
    const double ratio = cell->devicePixelRatioF();
    QPixmap pixmap = SymbolIcons::pixmap(QStringLiteral("folder"), 13, SystemColors::secondary().current(), ratio);
    pixmap.setDevicePixelRatio(ratio);
    symbol->setPixmap(pixmap);
    row->addWidget(symbol);
    auto* label = new ElidedLabel(name, AppTypography::system(13), SystemColors::primary(), 1.0, Qt::ElideMiddle, cell);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(label, 1);
    cell->setMinimumWidth(0);
    return cell;
}

struct CardButton {
    QString title;
    std::function<void()> action;
};

// The model download's line and buttons while it is not done.
struct DownloadRow {
    QString line;
    std::vector<CardButton> buttons;
};

// `page` is the page the row shows on; the file chooser goes over its window.
std::optional<DownloadRow> downloadRow(const DownloadState& download, StudioAppLink& app, QWidget* page)
{
    using Phase = DownloadState::Phase;
    switch (download.phase) {
    case Phase::ready: return std::nullopt;
    case Phase::retrying: return DownloadRow{say("Waiting for the network. The download will retry automatically."), {}};
    case Phase::failed:
        return DownloadRow{download.progressText,
                           {{say("Try Again"), [&app] { app.startModelDownload(); }},
                            {say("Use Downloaded Files…"), [&app, page] { app.chooseModelFiles(page->window()); }}}};
    case Phase::needed: {
        // The size of the files the download really fetches.
        const QString size = InstalledModels::sizeText(ModelFiles::totalBytes());
        return DownloadRow{QString(), {{StringTable::formatted(QStringLiteral("Download Search Model (%@)"), {size}),
                                        [&app] { app.startModelDownload(); }}}};
    }
    case Phase::downloading: return DownloadRow{say("Search model · ") + download.progressText, {}};
    case Phase::verifying: return DownloadRow{say("Checking the downloaded search model…"), {}};
    }
    return std::nullopt;
}

// The repairs the state calls for, in the card's order.
std::vector<CardButton> repairs(const LibraryPreparationPresentation& presentation, const IndexStatus& status,
                                StudioAppLink& app)
{
    std::vector<CardButton> buttons;
    using Action = LibraryPreparationPresentation::Action;
    const auto settings = [&app](SettingsTab tab) { return [&app, tab] { app.showSettings(SettingsTabs::rawValue(tab)); }; };
    if (presentation.primaryAction == Action::powerSettings) {
        buttons.push_back({say("Index Now"), [&app] { app.indexNowOnBattery(); }});
        buttons.push_back({say("Power Settings…"), settings(SettingsTab::engine)});
    } else if (presentation.primaryAction == Action::resumeIndexing) {
        buttons.push_back({say("Resume Indexing"), [&app] { app.setIndexingPaused(false); }});
    }
    if (!status.unreadableRoots.isEmpty()) buttons.push_back({say("Review Folder Access…"), settings(SettingsTab::folders)});
    if (status.activity.kind == IndexActivity::Kind::failed)
        buttons.push_back({say("Review Setup…"), settings(SettingsTab::folders)});
    return buttons;
}

QString lastComponent(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/')) trimmed.chop(1);
    const QString name = QFileInfo(trimmed).fileName();
    return name.isEmpty() ? trimmed : name;
}

} // namespace

QStringList LibraryPreparationView::visibleRoots(const QStringList& roots)
{
    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    if (!shield.isActive()) return roots;
    QStringList shown;
    for (const QString& root : roots)
        if (!shield.isCloaked(root)) shown << root;
    return shown;
}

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
    // The folder grid leaves out the folders the shield cloaks.
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, [this] { refresh(); });
    connect(&shield, &PrivacyShieldStore::cloakedFolderPathsChanged, this, [this] { refresh(); });
    // Colours are taken when the content is made: a new appearance makes it again.
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { build(); });
    refresh();
}

void LibraryPreparationView::refresh()
{
    const AppModel& model = m_context.model;
    const LibraryPreparationPresentation presentation = presentationFor(model);
    const std::optional<QString>& hotkey = model.hotkey();
    QStringList texts = {presentation.title, presentation.detail};
    QString extra;
    if (model.settings().roots.isEmpty()) {
        texts << say("Set Up Tallow") << say("Add your standard folders together")
              << say("Search photos, videos, documents, and audio") << say("Keep your files and searches on this computer");
    } else {
        texts << model.statusLine();
        if (const std::optional<DownloadRow> row = downloadRow(model.download(), m_context.app, this)) {
            if (!row->line.isEmpty()) texts << row->line;
            for (const CardButton& button : row->buttons) texts << button.title;
        }
        for (const CardButton& button : repairs(presentation, model.status(), m_context.app)) texts << button.title;
        const QStringList roots = visibleRoots(model.settings().roots);
        if (!roots.isEmpty()) {
            texts << say("Your folders") << say("Manage…");
            for (const QString& root : roots) texts << lastComponent(root);
        }
        // The bar moves without changing a text.
        if (const std::optional<double> progress = model.progress())
            extra = QString::number(std::lround(std::clamp(*progress, 0.0, 1.0) * 1000));
    }
    texts << (hotkey ? StringTable::formatted(QStringLiteral("Open search anytime with %@"), {*hotkey})
                     : say("Set a search shortcut…"))
          << say("Search by filename first, or describe a file once its contents have been indexed. "
                 "Select a result to preview it; press Return to open it.");
    const QString key = texts.join(u'\x1F') + u'\x1E' + extra;
    if (key == m_key && m_scroll->widget()) return;
    const bool textsChanged = texts != m_texts;
    m_key = key;
    m_texts = texts;
    build();
    if (textsChanged) Q_EMIT contentChanged();
}

void LibraryPreparationView::build()
{
    const AppModel& model = m_context.model;
    StudioAppLink& app = m_context.app;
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

    m_setUp = nullptr;
    m_progress = nullptr;
    if (model.settings().roots.isEmpty()) {
        // The first-run window.
        auto* setUp = new CanvasActionButton(m_texts[2], true, holder);
        setUp->setControlSize(CanvasActionButton::Size::large);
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
    } else {
        // How far the library has come, and what the user can do about it.
        auto* card = new StatusCard(holder);
        auto* inside = new QVBoxLayout(card);
        inside->setContentsMargins(16, 16, 16, 16);
        inside->setSpacing(12);
        auto* line = new PageText(model.statusLine(), 13, QFont::Medium, SystemColors::primary(), card);
        line->setFont(AppTypography::withTabularDigits(line->font()));
        line->setObjectName(QStringLiteral("libraryPreparationStatusLine"));
        inside->addWidget(line);
        const auto buttonRow = [card](const std::vector<CardButton>& buttons, double pixels) {
            auto* row = new QHBoxLayout;
            row->setSpacing(12);
            for (const CardButton& button : buttons) {
                auto* link = new LinkButton(button.title, card);
                link->setFont(AppTypography::system(pixels, QFont::Normal));
                QObject::connect(link, &QAbstractButton::clicked, card, button.action);
                row->addWidget(link);
            }
            row->addStretch(1);
            return row;
        };
        if (const std::optional<DownloadRow> download = downloadRow(model.download(), app, this)) {
            auto* rows = new QVBoxLayout;
            rows->setSpacing(8);
            if (!download->line.isEmpty())
                rows->addWidget(new PageText(download->line, 12, QFont::Normal, SystemColors::secondary(), card));
            if (!download->buttons.empty()) rows->addLayout(buttonRow(download->buttons, 12));
            inside->addLayout(rows);
        }
        if (const std::optional<double> progress = model.progress()) {
            auto* bar = new QProgressBar(card);
            bar->setObjectName(QStringLiteral("libraryPreparationProgress"));
            bar->setAccessibleName(say("Library preparation progress"));
            bar->setRange(0, 1000);
            bar->setValue(int(std::lround(std::clamp(*progress, 0.0, 1.0) * 1000)));
            bar->setTextVisible(false);
            bar->setFixedHeight(6);
            inside->addWidget(bar);
            m_progress = bar;
        }
        const std::vector<CardButton> fixes = repairs(presentationFor(model), model.status(), app);
        if (!fixes.empty()) inside->addLayout(buttonRow(fixes, 12));
        column->addWidget(card);

        // The chosen folders.
        const QStringList roots = visibleRoots(model.settings().roots);
        if (!roots.isEmpty()) {
            auto* folders = new QVBoxLayout;
            folders->setSpacing(12);
            auto* top = new QHBoxLayout;
            top->addWidget(new PageText(say("Your folders"), 13, QFont::DemiBold, SystemColors::primary(), holder));
            top->addStretch(1);
            auto* manage = new LinkButton(say("Manage…"), holder);
            connect(manage, &QAbstractButton::clicked, this,
                    [&app] { app.showSettings(SettingsTabs::rawValue(SettingsTab::folders)); });
            top->addWidget(manage);
            folders->addLayout(top);
            auto* grid = new FolderGrid(holder);
            for (const QString& root : roots) grid->add(folderCell(lastComponent(root), grid));
            folders->addWidget(grid);
            column->addLayout(folders);
        }
    }

    column->addWidget(new Divider(holder));

    // Footer: the search shortcut, then how searching works.
    const int footerAt = int(m_texts.size()) - 2;
    auto* footer = new QVBoxLayout;
    footer->setSpacing(8);
    if (model.hotkey()) {
        footer->addWidget(new PageText(m_texts[footerAt], 13, QFont::Medium, SystemColors::primary(), holder));
    } else {
        auto* link = new LinkButton(m_texts[footerAt], holder);
        connect(link, &QAbstractButton::clicked, this,
                [&app] { app.showSettings(SettingsTabs::rawValue(SettingsTab::general)); });
        footer->addWidget(link, 0, Qt::AlignLeft);
    }
    footer->addWidget(new PageText(m_texts[footerAt + 1], 12, QFont::Normal, SystemColors::secondary(), holder));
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
