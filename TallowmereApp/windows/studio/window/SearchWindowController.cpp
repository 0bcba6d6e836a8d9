// SearchWindowController: opening, the frame, the event filter, the preview
// and closing.
#include "studio/window/SearchWindowController.h"
#include "components/PageUndoHistory.h"

#include "Platform/UserDefaults.h"
#include "playback/PreviewPlayback.h"
#include "previews/QuickLookCoordinator.h"
#include "searchstate/SearchModel.h"
#include "studio/window/SearchWindow.h"
#include "studio/window/SearchWindowView.h"
#include "studio/window/StudioContentArea.h"
#include "studio/window/StudioAppLink.h"
#include "studio/window/StudioKeyCommands.h"
#include "studio/window/StudioKeyServices.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

SearchWindowController::SearchWindowController(SearchModel& search, AppModel& model, StudioAppLink& app,
                                               UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_search(search), m_model(model), m_app(app), m_defaults(defaults)
{
    m_services = std::make_unique<StudioKeyServices>(*this);
    setKeyEnvironment(nullptr);
    // The frame is written a moment after the user stops moving or resizing.
    m_frameSave.setSingleShot(true);
    m_frameSave.setInterval(1000);
    connect(&m_frameSave, &QTimer::timeout, this, &SearchWindowController::saveFrame);
}

SearchWindowController::~SearchWindowController()
{
    removeKeyMonitor();
    if (m_window) {
        // Quitting: the window goes with the controller, without the
        // closing steps that reach the application.
        m_window->disconnect(this);
        delete m_window.data();
    }
}

void SearchWindowController::setKeyEnvironment(StudioKeyEnvironment* environment)
{
    m_environment = environment ? environment : m_services.get();
    m_keys = std::make_unique<StudioKeyCommands>(m_search, m_model, *m_environment);
}

SearchWindow* SearchWindowController::window() const { return m_window.data(); }

bool SearchWindowController::isWindowVisible() const { return m_window && m_window->isVisible(); }

QWidget* SearchWindowController::fullPageOnScreen() const
{
    if (!m_window || !m_search.navSection().isWorkflow()) return nullptr;
    SearchWindowView* root = m_window->rootView();
    StudioContentArea* content = root ? root->contentArea() : nullptr;
    return content ? content->currentPage() : nullptr;
}

// MARK: showing

void SearchWindowController::show(const std::optional<QString>& query, const std::optional<ResultGroupKind>& kind,
                                  const std::optional<QImage>& queryImage)
{
    SearchWindow* window = m_window ? m_window.data() : makeWindow();
    if (query || queryImage) {
        const QString keptQuery = m_search.query();
        const std::optional<ResultGroupKind> keptFilter = m_search.filter();
        m_search.setActiveFolder(std::nullopt);
        m_search.setFolderScopeCleared(false);
        if (m_search.columnNavigationRows()) m_search.setColumnNavigationRows(std::nullopt);
        m_search.setPreviewOverride(std::nullopt);
        m_search.browse(StudioNavSection::library(kind), false);
        if (query) {
            m_search.setFilter(kind);
            m_search.setQuery(*query);
            if (queryImage) m_search.setQueryImage(*queryImage, std::nullopt);
            else m_search.clearQueryImage();
        } else {
            // A picture alone keeps the query text and the kind filter, which
            // the move into the library would have started over.
            if (m_search.filter() != keptFilter) m_search.setFilter(keptFilter);
            if (m_search.query() != keptQuery) m_search.setQuery(keptQuery);
            m_search.setQueryImage(*queryImage, std::nullopt);
        }
    }
    m_app.present(window);
    installKeyMonitor();
}

SearchWindow* SearchWindowController::makeWindow()
{
    auto* window = new SearchWindow(m_search, m_model, m_app, m_defaults);
    m_window = window;
    // The views' actions are undone in this window; each full page keeps a
    // history of its own on its widget.
    PageUndoHistory::attach(window, &m_search.undoHistory());
    connect(window, &SearchWindow::closing, this, &SearchWindowController::windowWillClose);
    connect(window, &SearchWindow::fullScreenChanged, this, [this](bool fullScreen) {
        m_search.setIsFullScreen(fullScreen);
    });
    connect(window, &SearchWindow::frameChanged, this, [this] {
        if (m_savesFrame) m_frameSave.start();
    });
    restoreFrame(*window);
    if (window->isFullScreen()) m_search.setIsFullScreen(true);
    Q_EMIT windowCreated(window);
    return window;
}

void SearchWindowController::restoreFrame(SearchWindow& window)
{
    bool restored = false;
    if (m_savesFrame)
        if (const auto saved = m_defaults.text(frameKey))
            restored = window.restoreGeometry(QByteArray::fromBase64(saved->toLatin1()));
    window.resize(SearchWindow::constrained(window.size()));
    // Keep the window on a screen: a first opening, or a frame left on a
    // screen no longer attached, is centred on the primary screen.
    bool onScreen = false;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().intersects(window.frameGeometry())) onScreen = true;
    if (!restored || !onScreen)
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), window.size());
            frame.moveCenter(screen->availableGeometry().center());
            window.move(frame.topLeft());
        }
}

void SearchWindowController::saveFrame()
{
    if (!m_savesFrame || !m_window) return;
    m_defaults.setText(frameKey, QString::fromLatin1(m_window->saveGeometry().toBase64()));
}

void SearchWindowController::close()
{
    if (m_window) m_window->close();
}

// MARK: preview

void SearchWindowController::showInQuickLook(const QString& url, const std::optional<ResultRow>& row)
{
    QuickLookCoordinator& coordinator = QuickLookCoordinator::shared();
    coordinator.setCurrent(url, row);
    coordinator.showPanel(row);
}

void SearchWindowController::toggleQuickLook()
{
    QuickLookCoordinator& coordinator = QuickLookCoordinator::shared();
    if (coordinator.isVisible()) {
        coordinator.closePanel();
        return;
    }
    if (const auto row = m_search.selectedRow()) {
        showInQuickLook(row->url, row);
        return;
    }
    std::optional<QString> url = m_window ? m_window->previewURL() : std::nullopt;
    if (!url) url = coordinator.currentURL();
    if (url) showInQuickLook(*url, std::nullopt);
}

void SearchWindowController::updateQuickLook()
{
    if (const auto row = m_search.selectedRow()) showInQuickLook(row->url, row);
}

// MARK: focus

void SearchWindowController::focusSearchField()
{
    if (!m_window || !m_search.field) return;
    m_search.field->setFocus(Qt::ShortcutFocusReason);
    m_search.setNavigated(false);
}

bool SearchWindowController::isFocusedOnSearchField() const
{
    if (!m_window || !m_search.field) return false;
    return QApplication::focusWidget() == m_search.field.data();
}

bool SearchWindowController::isFocusedOnTextEditor() const
{
    if (!m_window) return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != m_window.data()) return false;
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus);
}

void SearchWindowController::clearFocus()
{
    // The window itself takes the keys, as when nothing inside has them.
    if (m_window) m_window->setFocus(Qt::OtherFocusReason);
}

// MARK: the event filter

void SearchWindowController::installKeyMonitor()
{
    if (m_filterInstalled) return;
    qApp->installEventFilter(this);
    m_filterInstalled = true;
}

void SearchWindowController::removeKeyMonitor()
{
    if (!m_filterInstalled) return;
    // The controller may outlive the application object at the end of a run.
    if (qApp) qApp->removeEventFilter(this);
    m_filterInstalled = false;
    m_composing = false;
}

bool SearchWindowController::isForThisWindow(QWidget* receiver) const
{
    if (!m_window || !receiver) return false;
    QWidget* top = receiver->window();
    if (top == m_window.data()) return true;
    // The preview window, while it is up and previews for this window.
    QuickLookCoordinator& coordinator = QuickLookCoordinator::shared();
    auto* preview = dynamic_cast<QWidget*>(coordinator.panel());
    return preview && top == preview && coordinator.isVisible() && coordinator.dataSource() == m_window.data();
}

bool SearchWindowController::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        return handleKey(watched, event);
    case QEvent::InputMethod:
        if (m_search.field && watched == m_search.field.data())
            m_composing = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
        return false;
    case QEvent::MouseButtonPress:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && m_window && widget->window() == m_window.data())
            handleClick(widget, event);
        return false;
    default:
        return false;
    }
}

bool SearchWindowController::handleKey(QObject* watched, QEvent* event)
{
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!isForThisWindow(receiver)) return false;
    // A press not taken by the focused widget travels up to its parents;
    // decide it once, where it was first delivered.
    QWidget* focus = QApplication::focusWidget();
    const bool first = receiver == focus || ((!focus || focus->window() != receiver->window()) && receiver->isWindow());
    if (!first) return false;
    const StudioKeyPress press = StudioKeyPress::from(*static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::ShortcutOverride) {
        // The window's own keys come before the menu bar's: taking the
        // override keeps a menu shortcut from firing, and the press then
        // arrives as a key press and is handled here. A press the window
        // does not take is left to the bar.
        if (!m_keys->decide(press).consumes()) return false;
        event->accept();
        return true;
    }
    return m_keys->handle(press);
}

void SearchWindowController::handleClick(QWidget* receiver, QEvent* event)
{
    auto* click = static_cast<QMouseEvent*>(event);
    if (click->button() != Qt::LeftButton) return;
    if (QLineEdit* field = m_search.field) {
        const QPoint inField = field->mapFromGlobal(click->globalPosition().toPoint());
        if (field->isVisible() && field->rect().contains(inField)) {
            m_search.setNavigated(false);
            return;
        }
    }
    Q_UNUSED(receiver);
    if (isFocusedOnSearchField()) clearFocus();
}

// MARK: closing

void SearchWindowController::windowWillClose()
{
    QuickLookCoordinator& coordinator = QuickLookCoordinator::shared();
    if (coordinator.isVisible() && (coordinator.dataSource() == m_window.data() || !coordinator.dataSource()))
        coordinator.closePanel();
    removeKeyMonitor();
    PreviewPlayback::shared().stop(PlaybackOwner::studio);
    if (m_frameSave.isActive()) m_frameSave.stop();
    saveFrame();
    m_window = nullptr;
    m_app.windowClosed();
    Q_EMIT windowClosed();
}
