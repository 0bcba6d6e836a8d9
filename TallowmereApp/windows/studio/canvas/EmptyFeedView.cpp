// EmptyFeedView: see EmptyFeedView.h.
#include "studio/canvas/EmptyFeedView.h"

#include "studio/canvas/CanvasActionButton.h"
#include "components/CanvasSymbols.h"
#include "components/DesignTokens.h"
#include "components/LayoutPass.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "searchstate/StudioNavSection.h"
#include "studio/window/StudioAppLink.h"
#include "studio/window/StudioWindowContext.h"

#include <QAbstractButton>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

struct Control {
    QString title;
    bool prominent = false;
    QString symbol;
    std::function<void()> action;
};

// One variant's content: a symbol, a title, a message and its controls.
struct Screen {
    QString symbol;
    TokenColor symbolTint;
    QString title;
    QString message;
    int messageInset = 0;  // left and right
    int messageWidth = 0;  // at most; 0 for the page's width
    int sideInset = 0;     // of the whole stack
    std::vector<Control> controls;
};

// A centred text that wraps within its width: one line as long as it fits
// in `maxWidth` (when set) and the room it is given, wrapped beyond that,
// as high as its lines need.
class CentredText : public QLabel {
public:
    CentredText(const QString& text, int pixels, QFont::Weight weight, const TokenColor& tint, int maxWidth,
                QWidget* parent)
        : QLabel(text, parent), m_tint(tint), m_maxWidth(maxWidth)
    {
        QFont font;
        font.setPixelSize(pixels);
        font.setWeight(weight);
        setFont(font);
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, m_tint.current());
        setPalette(palette);
        fit(600);
    }
    void fit(int room)
    {
        const QFontMetrics metrics(font());
        int wide = std::min(metrics.horizontalAdvance(text()) + 4, std::max(60, room));
        if (m_maxWidth > 0) wide = std::min(wide, m_maxWidth);
        const QRect lines =
            metrics.boundingRect(QRect(0, 0, wide, 100'000), Qt::TextWordWrap | Qt::AlignHCenter, text());
        setFixedSize(wide, lines.height() + 2);
    }

private:
    TokenColor m_tint;
    int m_maxWidth;
};

class SymbolMark : public QLabel {
public:
    SymbolMark(const QString& name, const TokenColor& tint, QWidget* parent) : QLabel(parent), m_name(name), m_tint(tint)
    {
        setAlignment(Qt::AlignCenter);
        redraw();
    }
    void redraw()
    {
        const double ratio = devicePixelRatioF();
        QPixmap pixmap = SymbolIcons::pixmap(m_name, 36, m_tint.current(), ratio);
        pixmap.setDevicePixelRatio(ratio);
        setPixmap(pixmap);
    }

private:
    QString m_name;
    TokenColor m_tint;
};

// The stack of one screen, centred in the whole area; the texts refit to
// its width.
class ScreenPage : public QWidget {
public:
    ScreenPage(const Screen& screen, QWidget* parent) : QWidget(parent)
    {
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(screen.sideInset, 0, screen.sideInset, 0);
        outer->addStretch(1);
        auto* column = new QVBoxLayout;
        column->setSpacing(12);
        outer->addLayout(column);
        outer->addStretch(1);

        m_symbol = new SymbolMark(screen.symbol, screen.symbolTint, this);
        column->addWidget(m_symbol, 0, Qt::AlignHCenter);
        auto* title = new CentredText(screen.title, 17, QFont::DemiBold, SystemColors::primary(), 0, this);
        m_texts.push_back({title, screen.sideInset});
        column->addWidget(title, 0, Qt::AlignHCenter);
        auto* message =
            new CentredText(screen.message, 13, QFont::Normal, SystemColors::secondary(), screen.messageWidth, this);
        m_texts.push_back({message, screen.sideInset + screen.messageInset});
        auto* messageRow = new QHBoxLayout;
        messageRow->setContentsMargins(screen.messageInset, 0, screen.messageInset, 0);
        messageRow->addWidget(message, 1, Qt::AlignHCenter);
        column->addLayout(messageRow);

        if (!screen.controls.empty()) {
            auto* row = new QHBoxLayout;
            row->setSpacing(10);
            row->addStretch(1);
            for (const Control& control : screen.controls) {
                auto* button = new CanvasActionButton(control.title, control.prominent, this);
                if (!control.symbol.isEmpty()) button->setSymbol(control.symbol);
                QObject::connect(button, &QAbstractButton::clicked, this, control.action);
                row->addWidget(button);
            }
            row->addStretch(1);
            column->addLayout(row);
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        bool changed = false;
        for (const auto& [text, inset] : m_texts) {
            const QSize before = text->size();
            text->fit(width() - 2 * inset);
            changed = changed || text->size() != before;
        }
        // Fitted after the layout's pass for this resize.
        if (changed) LayoutPass::redo(this);
    }

private:
    SymbolMark* m_symbol;
    // Each text with its inset from either side.
    std::vector<std::pair<CentredText*, int>> m_texts;
};

} // namespace

EmptyFeedView::Variant EmptyFeedView::variantFor(const SearchModel& search, const AppModel& model)
{
    if (search.folderReadError())
        return search.nearestExistingFolder() ? Variant::goneFolder : Variant::unreadableFolder;
    if (model.status().searchable != 0)
        return search.navSection().kind() == StudioNavSection::Kind::recent ? Variant::noRecentlyOpened
                                                                            : Variant::emptyView;
    return Variant::preparation;
}

QString EmptyFeedView::emptyFeedSymbol(const LibraryPreparationPresentation& presentation, bool hasFolders,
                                       bool engineFailed)
{
    using Action = LibraryPreparationPresentation::Action;
    if (!hasFolders) return QStringLiteral("folder");
    if (engineFailed) return QStringLiteral("exclamationmark.triangle");
    if (presentation.primaryAction == Action::resumeIndexing) return QStringLiteral("pause.circle");
    if (presentation.primaryAction == Action::powerSettings) return QStringLiteral("bolt.slash");
    if (presentation.isActivelyPreparing) return QStringLiteral("folder");
    return QStringLiteral("clock");
}

EmptyFeedView::EmptyFeedView(StudioWindowContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("emptyFeed"));
    CanvasSymbols::ensureRegistered();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&context.search, &SearchModel::changed, this, [this] { scheduleRefresh(); });
    connect(&context.model, &AppModel::settingsChanged, this, [this] { scheduleRefresh(); });
    connect(&context.model, &AppModel::statusChanged, this, [this] { scheduleRefresh(); });
    connect(&context.model, &AppModel::downloadChanged, this, [this] { scheduleRefresh(); });
    // Colours are taken when the screen is made: a new appearance makes it again.
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] {
        m_key.clear();
        refresh();
    });
    refresh();
}

void EmptyFeedView::scheduleRefresh()
{
    if (m_refreshPending) return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending) refresh();
    });
}

void EmptyFeedView::refresh()
{
    m_refreshPending = false;
    SearchModel& search = m_context.search;
    const AppModel& model = m_context.model;
    StudioAppLink& app = m_context.app;
    const auto reload = [&search] { search.loadRecent(false, false); };

    Screen screen;
    m_variant = variantFor(search, model);
    switch (m_variant) {
    case Variant::goneFolder: {
        // As a file manager does for a folder taken away under it: say so,
        // and offer the nearest folder that is still there, or the way back.
        const QString shown = search.navSection().folderPath().value_or(QString());
        const QString refuge = search.nearestExistingFolder().value_or(QStringLiteral("/"));
        const auto nameOf = [](const QString& path) {
            const QString name = QDir(path).dirName();
            return name.isEmpty() ? path : name;
        };
        screen.symbol = QStringLiteral("folder.badge.questionmark");
        screen.symbolTint = SystemColors::secondary();
        screen.title = say("Folder Not Found");
        screen.message = StringTable::formatted(
            QStringLiteral("\u201c%@\u201d is no longer there. It was moved or deleted, or its drive is not connected."),
            {nameOf(shown)});
        screen.messageInset = 24;
        screen.controls = {{StringTable::formatted(QStringLiteral("Go to \u201c%@\u201d"), {nameOf(refuge)}), true, {},
                            [&search, refuge] { search.browseFolder(refuge); }}};
        if (search.canGoBack()) screen.controls.push_back({say("Back"), false, {}, [&search] { search.goBack(); }});
        screen.controls.push_back({say("Refresh"), false, {}, reload});
        break;
    }
    case Variant::unreadableFolder:
        screen.symbol = QStringLiteral("lock.trianglebadge.exclamationmark");
        screen.symbolTint = SystemColors::orange();
        screen.title = say("Could Not Read Folder");
        screen.message = search.folderReadError().value_or(QString());
        screen.messageInset = 24;
        screen.controls = {{say("Check Permissions…"), true, {}, [&app] { app.showFolderPermissionAssistant(); }},
                           {say("Refresh"), false, {}, reload}};
        break;
    case Variant::noRecentlyOpened:
        screen.symbol = QStringLiteral("clock");
        screen.symbolTint = SystemColors::secondary();
        screen.title = say("No recently opened files");
        screen.message = say("Files you open in Tallow or in other applications will appear here.");
        break;
    case Variant::emptyView:
        screen.symbol = QStringLiteral("tray");
        screen.symbolTint = SystemColors::secondary();
        screen.title = say("No files in this view");
        screen.message = say("No files match this view. Refresh or choose another category.");
        screen.controls = {{say("Refresh"), false, QStringLiteral("arrow.clockwise"), reload}};
        break;
    case Variant::preparation: {
        using Action = LibraryPreparationPresentation::Action;
        const bool hasFolders = !model.settings().roots.isEmpty();
        const bool failed = model.status().activity.kind == IndexActivity::Kind::failed;
        const LibraryPreparationPresentation presentation = LibraryPreparationPresentation::resolve(
            hasFolders, model.download().phase == DownloadState::Phase::ready, model.status());
        screen.symbol = emptyFeedSymbol(presentation, hasFolders, failed);
        screen.symbolTint = SystemColors::secondary();
        screen.title = presentation.title;
        screen.message = presentation.detail;
        screen.messageWidth = 420;
        screen.sideInset = 24;
        if (!hasFolders)
            screen.controls = {{say("Choose Folders…"), true, {}, [&app] { app.chooseFolders(); }}};
        else if (presentation.primaryAction == Action::resumeIndexing)
            screen.controls = {{say("Resume Indexing"), true, {}, [&app] { app.setIndexingPaused(false); }}};
        else if (presentation.primaryAction == Action::powerSettings)
            screen.controls = {
                {say("Index Now"), true, QStringLiteral("bolt.fill"), [&app] { app.indexNowOnBattery(); }},
                {say("Power Settings…"), false, {},
                 [&app] { app.showSettings(SettingsTabs::rawValue(SettingsTab::engine)); }}};
        else if (failed)
            screen.controls = {{say("Review Setup…"), false, {},
                                [&app] { app.showSettings(SettingsTabs::rawValue(SettingsTab::folders)); }}};
        else
            screen.controls = {{say("Refresh"), false, QStringLiteral("arrow.clockwise"), reload}};
        break;
    }
    }

    QStringList texts = {screen.title, screen.message};
    for (const Control& control : screen.controls) texts << control.title;
    const QString key = QString::number(int(m_variant)) + u'\x1F' + screen.symbol + u'\x1F' + texts.join(u'\x1F');
    m_symbol = screen.symbol;
    m_texts = texts;
    if (key == m_key && m_content) return;
    m_key = key;
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new ScreenPage(screen, this);
    layout()->addWidget(m_content);
}

bool EmptyFeedView::pressButton(const QString& title)
{
    if (!m_content) return false;
    for (QAbstractButton* button : m_content->findChildren<QAbstractButton*>())
        if (button->text() == title && !button->isHidden() && button->isEnabled()) {
            button->click();
            return true;
        }
    return false;
}
