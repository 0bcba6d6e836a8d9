// SearchWindow: the top-level window, its limits and its preview source.
#include "studio/window/SearchWindow.h"

#include "components/StringTable.h"
#include "previews/QuickLookCoordinator.h"
#include "studio/window/SearchWindowView.h"
#include "studio/window/StudioWindowState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>

SearchWindow::SearchWindow(SearchModel& search, AppModel& model, StudioAppLink& app, UserDefaults& defaults,
                           QWidget* parent)
    : QWidget(parent, Qt::Window), m_state(std::make_unique<StudioWindowState>())
{
    setObjectName(QStringLiteral("searchWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(StringTable::localized(QStringLiteral("Tallow Studio")));
    setMinimumSize(minimumWidth, minimumHeight);
    resize(initialWidth, initialHeight);
    // Keys reach the window's commands even when no control has the focus.
    setFocusPolicy(Qt::StrongFocus);
    m_context = std::make_unique<StudioWindowContext>(StudioWindowContext{search, model, app, *m_state, defaults});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The root view keeps its own least size; a menu bar placed in the
    // window adds its height to the window's, instead of cutting the status
    // bar and the sidebar's foot off the bottom.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    m_root = new SearchWindowView(*m_context, this);
    layout->addWidget(m_root);
    // The window starts with the keyboard itself, so the arrows and Delete
    // go to its commands; without this, activation hands it to the first
    // control in the tab chain, whatever that is.
    setFocus(Qt::OtherFocusReason);
    connect(&QuickLookCoordinator::shared(), &QuickLookCoordinator::previewURLChanged, this,
            [this](const QString& url) { m_previewURL = url; });
}

SearchWindow::~SearchWindow()
{
    releasePreviewControl();
    // The pieces read the context while they go; it outlives them.
    delete m_root;
    m_root = nullptr;
}

QSize SearchWindow::constrained(const QSize& proposed)
{
    return {std::max(proposed.width(), minimumWidth), std::max(proposed.height(), minimumHeight)};
}

int SearchWindow::numberOfPreviewItems() const { return previewItem(0) ? 1 : 0; }

std::optional<QString> SearchWindow::previewItem(int) const
{
    if (m_previewURL) return m_previewURL;
    return QuickLookCoordinator::shared().currentURL();
}

void SearchWindow::takePreviewControl() { QuickLookCoordinator::shared().setDataSource(this); }

void SearchWindow::releasePreviewControl()
{
    if (QuickLookCoordinator::shared().dataSource() == this) QuickLookCoordinator::shared().setDataSource(nullptr);
}

bool SearchWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) takePreviewControl();
    if (event->type() == QEvent::WindowDeactivate) {
        // Stepping into the preview window keeps it previewing for this one;
        // any other window of the application takes the preview over.
        QTimer::singleShot(0, this, [this] {
            QWidget* active = QApplication::activeWindow();
            auto* preview = dynamic_cast<QWidget*>(QuickLookCoordinator::shared().panel());
            if (active && active != this && active != preview) releasePreviewControl();
        });
    }
    return QWidget::event(event);
}

void SearchWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) Q_EMIT fullScreenChanged(isFullScreen());
    QWidget::changeEvent(event);
}

void SearchWindow::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        m_closing = true;
        Q_EMIT closing();
    }
    QWidget::closeEvent(event);
}

void SearchWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    Q_EMIT frameChanged();
}

void SearchWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT frameChanged();
}
