// StudioCentreView: see StudioCentreView.h.
#include "studio/window/StudioCentreView.h"

#include "components/ActivitySpinner.h"
#include "components/DesignTokens.h"
#include "components/LayoutPass.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "studio/results/CodeOffOrHint.h"
#include "appcore/AppModel.h"
#include "shelf/StagingShelfStore.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioAppLink.h"
#include "studio/canvas/LibraryPreparationView.h"
#include "studio/canvas/CanvasFill.h"
#include "studio/canvas/StudioMediaCanvas.h"
#include "studio/results/CodeResultsList.h"
#include "studio/results/EmptyState.h"
#include "studio/results/FloatingBatchActionBar.h"
#include "studio/results/ResultsGrid.h"
#include "studio/views/list/StudioMultiColumnListView.h"
#include "studio/window/StudioWindowContext.h"
#include "studio/views/gallery/StudioGalleryView.h"
#include "studio/views/columns/StudioMillerColumnView.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QResizeEvent>
#include <algorithm>
#include <vector>
#include <QVBoxLayout>

namespace {

QColor colour(const TokenColor& token)
{
    return token.current();
}

// A vertical stack of items centred in the whole area.
class MessagePage : public QWidget {
public:
    MessagePage(int spacing, QWidget* parent = nullptr) : QWidget(parent), m_column(new QVBoxLayout)
    {
        auto* outer = new QVBoxLayout(this);
        outer->addStretch(1);
        m_column->setSpacing(spacing);
        m_column->setAlignment(Qt::AlignHCenter);
        outer->addLayout(m_column);
        outer->addStretch(1);
    }
    QLabel* addText(const QString& text, double pixels, QFont::Weight weight, const TokenColor& tint)
    {
        auto* label = new QLabel(text, this);
        QFont font;
        font.setPixelSize(qRound(pixels));
        font.setWeight(weight);
        label->setFont(font);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter);
        m_texts.push_back(label);
        fit(label);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour(tint));
        label->setPalette(palette);
        m_column->addWidget(label, 0, Qt::AlignHCenter);
        return label;
    }
    void addSymbol(const QString& name, double pixels)
    {
        auto* label = new QLabel(this);
        const double ratio = devicePixelRatioF();
        QPixmap pixmap = SymbolIcons::pixmap(name, pixels, colour(SystemColors::tertiary()), ratio);
        pixmap.setDevicePixelRatio(ratio);
        label->setPixmap(pixmap);
        m_column->addWidget(label, 0, Qt::AlignHCenter);
    }
    // The text on one line up to the column's width (460 at most, less in a
    // narrow centre), wrapped beyond it, with the height its lines need.
    void fit(QLabel* label) const
    {
        const QFontMetrics metrics(label->font());
        const int room = width() > 0 ? std::max(120, width() - 40) : 460;
        const int wide = std::min({metrics.horizontalAdvance(label->text()) + 4, 460, room});
        const QRect lines =
            metrics.boundingRect(QRect(0, 0, wide, 10'000), Qt::TextWordWrap | Qt::AlignHCenter, label->text());
        label->setFixedSize(wide, lines.height() + 2);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        bool changed = false;
        for (QLabel* label : m_texts) {
            const QSize before = label->size();
            fit(label);
            changed = changed || label->size() != before;
        }
        // Fitted after the layout's pass for this resize.
        if (changed) LayoutPass::redo(this);
    }
    void addSpinner() { m_column->addWidget(new ActivitySpinner(ActivitySpinner::Size::small, this), 0, Qt::AlignHCenter); }
    // A bordered prominent button.
    void addButton(const QString& title, std::function<void()> action)
    {
        auto* button = new QPushButton(title, this);
        button->setObjectName(QStringLiteral("centreAction"));
        button->setCursor(Qt::PointingHandCursor);
        QColor pressed = colour(SystemColors::accent()).darker(115);
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                             " border-radius: 6px; padding: 4px 12px; font-size: 13px; }"
                                             "QPushButton:pressed { background: %2; }")
                                  .arg(colour(SystemColors::accent()).name(), pressed.name()));
        connect(button, &QPushButton::clicked, this, std::move(action));
        m_column->addWidget(button, 0, Qt::AlignHCenter);
    }

private:
    QVBoxLayout* m_column;
    std::vector<QLabel*> m_texts;
};

QString lastComponent(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

template <class View>
View* StudioCentreView::placed(View* view)
{
    // Hidden until the refresh shows it (a child made before the area is
    // first shown would otherwise show with it).
    view->hide();
    static_cast<QVBoxLayout*>(m_area->layout())->addWidget(view);
    // The batch bar stays over a view made while it is shown.
    if (m_batchShown) m_batchBar.get()->raise();
    return view;
}

StudioCentreView::StudioCentreView(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_area(new QWidget(this)),
      m_grid([this] { return placed(new ResultsGrid(m_context, m_area)); }),
      m_code([this] { return placed(new CodeResultsList(m_context, m_area)); }),
      m_list([this] {
          return placed(new StudioMultiColumnListView(m_context, StudioMultiColumnListView::Rows::results(), nullptr,
                                                      m_area));
      }),
      m_batchBar([this] {
          // Over the views, outside the layout.
          auto* bar = new FloatingBatchActionBar(m_context.search, m_area);
          bar->hide();
          return bar;
      }),
      m_canvas([this] { return placed(new StudioMediaCanvas(m_context, m_area)); }),
      m_gallery([this] { return placed(new StudioGalleryView(m_context, StudioRowSource::results(), m_area)); }),
      m_columns([this] { return placed(new StudioMillerColumnView(m_context, m_area)); })
{
    setObjectName(QStringLiteral("studioCentre"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
    auto* areaLayout = new QVBoxLayout(m_area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_area->installEventFilter(this);

    connect(&context.search, &SearchModel::changed, this, [this] { scheduleRefresh(); });
    connect(&context.model, &AppModel::settingsChanged, this, [this] { scheduleRefresh(); });
    connect(&context.model, &AppModel::statusChanged, this, [this] { scheduleRefresh(); });
    connect(&StagingShelfStore::shared(), &StagingShelfStore::stagedRowsChanged, this, [this] { scheduleRefresh(); });
    refresh();
}

ResultsGrid* StudioCentreView::resultsGrid() const
{
    return m_grid.get();
}

CodeResultsList* StudioCentreView::codeResults() const
{
    return m_code.get();
}

StudioGalleryView* StudioCentreView::gallery() const
{
    return m_gallery.get();
}

StudioMillerColumnView* StudioCentreView::columnBrowser() const
{
    return m_columns.get();
}

StudioMultiColumnListView* StudioCentreView::resultsList() const
{
    return m_list.get();
}

StudioMediaCanvas* StudioCentreView::canvas() const
{
    return m_canvas.get();
}

FloatingBatchActionBar* StudioCentreView::batchBar() const
{
    return m_batchBar.get();
}

void StudioCentreView::scheduleRefresh()
{
    if (m_refreshPending) return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending) refresh();
    });
}

void StudioCentreView::refresh()
{
    m_refreshPending = false;
    SearchModel& search = m_context.search;
    m_outer = StudioCentreRules::outer(m_context.model);
    m_state = StudioCentreRules::state(StudioCentreInputs::from(search));
    m_resultView = StudioCentreRules::resultView(search.isCode(), search.viewMode());
    QWidget* page = buildStatePage();
    const bool canvas = !page && m_state == StudioCentreState::mediaCanvas;
    const bool listed = !page && !canvas;
    const bool grid = listed && m_resultView == StudioResultView::grid;
    const bool code = listed && m_resultView == StudioResultView::code;
    const bool gallery = listed && m_resultView == StudioResultView::gallery;
    const bool columns = listed && m_resultView == StudioResultView::columns;
    const bool list = listed && m_resultView == StudioResultView::list;
    m_gallery.setVisible(gallery);
    m_columns.setVisible(columns);
    m_list.setVisible(list);
    if (gallery) m_gallery.get()->reload();
    if (list) m_list.get()->reload();
    m_grid.setVisible(grid);
    m_code.setVisible(code);
    m_canvas.setVisible(canvas);
    if (grid) m_grid.get()->reload();
    if (code) m_code.get()->reload();
    if (canvas) m_canvas.get()->refresh();
    if (!page) showPage(nullptr, {});

    const bool batch = m_outer == StudioCentreOuter::resultArea &&
                       StudioCentreRules::showsBatchBar(int(search.selectedIDs().size()));
    m_batchPadding = StudioCentreRules::batchBarBottomPadding(!StagingShelfStore::shared().stagedRows().isEmpty(),
                                                              m_nowPlayingShown);
    if (batch) m_batchBar.get()->refresh();
    showBatchBar(batch);
}

QRect StudioCentreView::batchBarTarget() const
{
    const QSize size = m_batchBar.get()->sizeHint();
    const int width = std::min(size.width(), std::max(0, m_area->width() - 32));
    return {(m_area->width() - width) / 2, m_area->height() - m_batchPadding - size.height(), width, size.height()};
}

void StudioCentreView::showBatchBar(bool shown)
{
    // The bar is made the first time it is due.
    if (!shown && !m_batchShown) return;
    FloatingBatchActionBar* bar = m_batchBar.get();
    const QRect target = batchBarTarget();
    const bool entering = shown && !m_batchShown;
    const bool leaving = !shown && m_batchShown;
    m_batchShown = shown;
    if (!entering && !leaving) {
        if (shown) placeBatchBar();
        return;
    }
    if (m_batchMotion) m_batchMotion->stop();
    // Enters and leaves with a fade, and under full motion also slides from
    // the bottom edge.
    const bool reduceMotion = PlatformFlags::shared().reduceMotion();
    const MotionSpec motion = StudioAnimation::toast(reduceMotion);
    auto* fade = bar->graphicsEffect() ? static_cast<QGraphicsOpacityEffect*>(bar->graphicsEffect())
                                       : new QGraphicsOpacityEffect(bar);
    bar->setGraphicsEffect(fade);
    auto* group = new QParallelAnimationGroup(this);
    auto* opacity = new QPropertyAnimation(fade, "opacity", group);
    opacity->setDuration(motion.milliseconds());
    opacity->setEasingCurve(motion.curve);
    opacity->setStartValue(entering ? 0.0 : fade->opacity());
    opacity->setEndValue(entering ? 1.0 : 0.0);
    const QRect below = target.translated(0, m_batchPadding + target.height());
    if (!reduceMotion) {
        auto* slide = new QPropertyAnimation(bar, "geometry", group);
        slide->setDuration(motion.milliseconds());
        slide->setEasingCurve(motion.curve);
        slide->setStartValue(entering ? below : bar->geometry());
        slide->setEndValue(entering ? target : below);
    }
    if (entering) {
        bar->setGeometry(reduceMotion ? target : below);
        bar->show();
        bar->raise();
    } else {
        connect(group, &QAbstractAnimation::finished, bar, [this, bar] {
            if (!m_batchShown) bar->hide();
        });
    }
    m_batchMotion = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

QWidget* StudioCentreView::buildStatePage()
{
    SearchModel& search = m_context.search;
    const AppModel& model = m_context.model;
    StudioAppLink& app = m_context.app;
    QStringList texts;
    QString key;

    if (m_outer == StudioCentreOuter::libraryPreparation) {
        // The welcome page follows the application model by itself; the
        // centre only keeps its texts in step.
        const QString preparation = QStringLiteral("preparation");
        auto* shown = m_pageKey == preparation ? qobject_cast<LibraryPreparationView*>(m_page) : nullptr;
        if (!shown) {
            shown = new LibraryPreparationView(m_context);
            connect(shown, &LibraryPreparationView::contentChanged, this, [this] { scheduleRefresh(); });
            m_pageKey = preparation;
        }
        showPage(shown, shown->shownTexts());
        return shown;
    } else if (m_outer == StudioCentreOuter::folderDiagnostics) {
        // The recovery hub follows the model and the folder checks by
        // itself; the centre keeps it while every folder stays unavailable.
        const QString diagnostics = QStringLiteral("diagnostics");
        QWidget* hub = m_pageKey == diagnostics ? m_page : nullptr;
        if (!hub) {
            hub = app.makeRecoveryHub(m_context.model);
            m_pageKey = diagnostics;
        }
        QStringList shown{say("Let’s reconnect your folders")};
        for (const QString& root : model.unavailableRoots()) shown << lastComponent(root);
        showPage(hub, shown);
        return hub;
    } else {
        switch (m_state) {
        case StudioCentreState::mediaCanvas:
        case StudioCentreState::results:
            showPage(nullptr, {});
            m_pageKey.clear();
            return nullptr;
        case StudioCentreState::imageReading:
            texts = {say("Reading image…")};
            break;
        case StudioCentreState::imageError:
            texts = {say("Couldn't read this image"), say("Choose another image or remove it to search by words."),
                     say("Remove Image")};
            break;
        case StudioCentreState::codePlaceholder:
            texts = {search.codePhase() == SearchPhase::codeOff ? QStringLiteral("off") : QStringLiteral("hint")};
            break;
        case StudioCentreState::loading:
            if (search.isSimilaritySearch() && search.similaritySourceRow())
                texts = {StringTable::formatted(QStringLiteral("Finding files similar to \u201C%@\u201D…"),
                                                {search.similaritySourceRow()->name})};
            break;
        case StudioCentreState::blankCanvas:
            break;
        case StudioCentreState::searchProblem:
            texts = {say("Search couldn’t read the index"), say("Your query is still here. Try searching again."),
                     say("Try Again")};
            break;
        case StudioCentreState::noMatches: {
            // The index state is part of the key, so the notice, the
            // progress and the banner follow it live.
            const EmptyStateContent empty = EmptyStateContent::noResults(search, model);
            texts = QStringList{empty.symbol} + EmptyState::textsOf(empty);
            break;
        }
        }
        key = QString::number(int(m_state));
    }
    key += u'\x1F' + texts.join(u'\x1F');
    if (key == m_pageKey && m_page) return m_page;
    m_pageKey = key;

    QWidget* page = nullptr;
    {
        switch (m_state) {
        case StudioCentreState::imageReading: {
            auto* message = new MessagePage(10);
            message->addSpinner();
            message->addText(texts[0], 13, QFont::Normal, SystemColors::secondary());
            page = message;
            break;
        }
        case StudioCentreState::imageError:
        case StudioCentreState::searchProblem: {
            auto* message = new MessagePage(10);
            message->addText(texts[0], 17, QFont::DemiBold, SystemColors::primary());
            message->addText(texts[1], 13, QFont::Normal, SystemColors::secondary());
            if (m_state == StudioCentreState::imageError)
                message->addButton(texts[2], [&search] { search.clearQueryImage(); });
            else
                message->addButton(texts[2], [&search] { search.run(); });
            page = message;
            break;
        }
        case StudioCentreState::codePlaceholder: {
            page = new CodeOffOrHint(search.codePhase().value_or(SearchPhase::codeHint), search,
                                     [&app] { app.chooseCodeFolders(); });
            break;
        }
        case StudioCentreState::loading: {
            auto* message = new MessagePage(12);
            message->addSpinner();
            if (!texts.isEmpty()) message->addText(texts[0], 13, QFont::Medium, SystemColors::secondary());
            page = message;
            break;
        }
        case StudioCentreState::blankCanvas:
            page = new CanvasFill;
            break;
        case StudioCentreState::noMatches: {
            EmptyStateContent empty = EmptyStateContent::noResults(search, model);
            empty.unlockFolder = [&app](const QString& folder) { app.unlockFolder(folder); };
            empty.openPermissions = [&app] { app.showFolderPermissionAssistant(); };
            page = new EmptyState(std::move(empty));
            texts.removeFirst();  // the symbol is no text shown
            break;
        }
        case StudioCentreState::mediaCanvas:
        case StudioCentreState::results:
            break;
        }
    }
    if (m_state == StudioCentreState::codePlaceholder && m_outer == StudioCentreOuter::resultArea) texts.clear();
    showPage(page, texts);
    return page;
}

void StudioCentreView::showPage(QWidget* page, const QStringList& texts)
{
    if (page == m_page) {
        m_texts = texts;
        return;
    }
    if (m_page) m_page->deleteLater();
    m_page = page;
    m_texts = texts;
    if (page) {
        page->setParent(m_area);
        static_cast<QVBoxLayout*>(m_area->layout())->addWidget(page);
        page->show();
    }
}

bool StudioCentreView::pressButton(const QString& title)
{
    if (!m_page) return false;
    for (QAbstractButton* button : m_page->findChildren<QAbstractButton*>())
        if (button->text() == title && button->isEnabled()) {
            button->click();
            return true;
        }
    return false;
}

bool StudioCentreView::isBatchBarShown() const
{
    return m_batchShown;
}

void StudioCentreView::setNowPlayingBarShown(bool shown)
{
    if (m_nowPlayingShown == shown) return;
    m_nowPlayingShown = shown;
    refresh();
}

void StudioCentreView::placeBatchBar()
{
    // A move of the padding (the shelf or the player came or went) follows
    // the same motion as the bar's entrance.
    FloatingBatchActionBar* bar = m_batchBar.get();
    const QRect target = batchBarTarget();
    if (bar->geometry() == target) return;
    // A motion under way (the entrance too) gives way to the move to the new place.
    if (m_batchMotion) m_batchMotion->stop();
    if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(bar->graphicsEffect())) fade->setOpacity(1.0);
    const bool reduceMotion = PlatformFlags::shared().reduceMotion();
    if (!bar->isVisible() || reduceMotion) {
        bar->setGeometry(target);
        return;
    }
    const MotionSpec motion = StudioAnimation::toast(reduceMotion);
    auto* slide = new QPropertyAnimation(bar, "geometry", this);
    slide->setDuration(motion.milliseconds());
    slide->setEasingCurve(motion.curve);
    slide->setStartValue(bar->geometry());
    slide->setEndValue(target);
    m_batchMotion = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

bool StudioCentreView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area && event->type() == QEvent::Resize && m_batchShown) {
        if (m_batchMotion) m_batchMotion->stop();
        m_batchBar.get()->setGeometry(batchBarTarget());
    }
    return QWidget::eventFilter(watched, event);
}

void StudioCentreView::pageBack(SearchModel& search)
{
    if (!search.backStack().isEmpty()) search.goBack();
    else search.browse(StudioNavSection::library(), true);
}

void StudioCentreView::registerInnerBack(SearchModel& search, std::function<void()> innerBack)
{
    search.workflowInnerBack = std::move(innerBack);
}

void StudioCentreView::clearQuery(SearchModel& search)
{
    search.setQuery(QString());
}
