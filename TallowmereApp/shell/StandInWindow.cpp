// StandInWindow: a plain window over AppModel.
#include "shell/StandInWindow.h"

#include "shell/AppController.h"
#include "shell/AppLog.h"
#include "shell/FolderDiagnosticsHubView.h"
#include "shell/LogText.h"
#include "panel/SearchPanel.h"
#include "studio/SearchModel.h"
#include "studio/StudioStandInView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

// The widgets made without a parent get one when their layout is installed on a widget or they are
// added to the stack, so the window ends up owning them. The folder list becomes page 0 of
// m_pages.
StandInWindow::StandInWindow() : m_status(new QLabel), m_folders(new QListWidget), m_pages(new QStackedWidget) {
    setObjectName(QStringLiteral("standInWindow"));
    setWindowTitle(QStringLiteral("Tallowmere"));
    resize(720, 520);
    auto* column = m_column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto* title = new QLabel(tr("Tallowmere"));
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    title->setFont(font);
    column->addWidget(title);
    // Plain text keeps characters such as "<" in the status line from being read as markup.
    m_status->setTextFormat(Qt::PlainText);
    column->addWidget(m_status);
    auto* note = new QLabel(tr("The full browsing window is not built yet; this window searches your files and shows the folders the indexer watches."));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: palette(placeholder-text);"));
    column->addWidget(note);
    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_folders);
    m_pages->addWidget(list);
    column->addWidget(m_pages, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(tr("Add Folders\u2026"));
    // m_app stays null until attach(), so a click before that does nothing.
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_app) m_app->chooseFolders();
    });
    auto* quit = new QPushButton(tr("Quit"));
    connect(quit, &QPushButton::clicked, qApp, &QApplication::quit);
    buttons->addWidget(add);
    buttons->addStretch();
    buttons->addWidget(quit);
    column->addLayout(buttons);
}

// Call this once, and before attachStudio(), which links index changes to the search only if the
// controller is already known. A second call would add another page and double the connections.
void StandInWindow::attach(AppController& app) {
    m_app = &app;
    // The hub becomes page 1 behind the folder list; refresh() picks pages by these numbers.
    m_pages->addWidget(new FolderDiagnosticsHubView(app.model(), app, false));
    connect(&app.model(), &AppModel::settingsChanged, this, &StandInWindow::refresh);
    connect(&app.model(), &AppModel::statusChanged, this, &StandInWindow::refresh);
    connect(&app.model(), &AppModel::downloadChanged, this, &StandInWindow::refresh);
    refresh();
}

void StandInWindow::attachStudio(SearchModel& model) {
    m_model = &model;
    m_studio = new StudioStandInView(model);
    // Above the folder list, below the note; the rows take the room.
    m_column->insertWidget(3, m_studio, 1);
    // The pages give up the stretch they got in the constructor, and with the height limit they
    // leave the spare room to the search rows.
    m_column->setStretchFactor(m_pages, 0);
    m_pages->setMaximumHeight(150);
    // While the window is up, the model re-runs its search after the index
    // changed (it waits for the indexer to pause).
    if (m_app) m_lastStatus = m_app->model().status();
    if (m_app)
        connect(&m_app->model(), &AppModel::statusChanged, this, [this] {
            const IndexStatus status = m_app->model().status();
            const SearchPanel::IndexChange change = SearchPanel::indexChange(m_lastStatus, status);
            // The baseline moves on even while the window is hidden, so a change from that time is
            // not handed to the model later.
            m_lastStatus = status;
            if (m_model && isVisible()) m_model->handleIndexUpdated(change.mainChanged, change.codeChanged, change.finished);
        });
}

// Rebuilds the status line and the folder rows from the model on each signal, so nothing shown
// here is kept as separate state.
void StandInWindow::refresh() {
    if (!m_app) return;
    const AppModel& model = m_app->model();
    m_status->setText(model.statusLine());
    m_folders->clear();
    for (const QString& root : model.settings().roots)
        m_folders->addItem(new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), LogText::abbreviated(root)));
    // Without the first test an empty folder list would count as all gone, since 0 equals 0. With
    // two folders and one out of reach the list stays; with both out of reach the hub shows.
    const bool allGone = !model.settings().roots.isEmpty() && model.unavailableRoots().size() == model.settings().roots.size();
    m_pages->setCurrentIndex(allGone ? 1 : 0);
}

void StandInWindow::show(const std::optional<QString>& query, const std::optional<QString>& kind) {
    if (query || kind)
        // The query's length only: what people search for stays out of the log.
        AppLog::shared().write(QStringLiteral("stand-in: window show [query: %1] kind %2")
                                   .arg(query ? QStringLiteral("%1 chars").arg(query->size()) : QStringLiteral("nil"),
                                        kind.value_or(QStringLiteral("nil"))));
    // The query is set before the offscreen return, so an offscreen run still searches without
    // opening a window. No query leaves the current one alone, while an empty string replaces it.
    if (m_model && query) m_model->setQuery(*query);
    if (AppController::offscreen()) return;
    // The two-argument show() of this class hides QWidget's, hence the qualified call.
    QWidget::show();
    raise();
    activateWindow();
    if (m_studio) m_studio->field()->setFocus();
}

void StandInWindow::browse(const QString& section) {
    AppLog::shared().write(QStringLiteral("stand-in: window browse ") + section);
}

void StandInWindow::inspect(const QString& path, const QString& kind) {
    AppLog::shared().write(QStringLiteral("stand-in: window inspect %1 %2").arg(path, kind));
}

void StandInWindow::findRelated(const QString& path) {
    AppLog::shared().write(QStringLiteral("stand-in: window findRelated ") + path);
}
