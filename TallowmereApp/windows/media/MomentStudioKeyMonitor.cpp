#include "media/MomentStudioKeyMonitor.h"

#include "components/PageMenuCommands.h"
#include "media/MomentStudioState.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

std::optional<MomentStudioKeyMonitor::Command> MomentStudioKeyMonitor::commandFor(const Context& c)
{
    if (!c.hasClips || c.sheetShown || !c.hasKeyWindow || !c.hasHostWindow || !c.keyWindowIsHost || c.modalOrSheet ||
        c.fieldFocused || c.focusTakesKeys)
        return std::nullopt;
    // The keypad flag (arrows carry it on some keyboards) is ignored; any other modifier passes the key on.
    if (c.modifiers & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) return std::nullopt;
    switch (c.key) {
    case Qt::Key_Right: return Command::stepForward;
    case Qt::Key_Left: return Command::stepBackward;
    case Qt::Key_Space: return Command::playPause;
    case Qt::Key_I: return Command::markIn;
    case Qt::Key_O: return Command::markOut;
    default: return std::nullopt;
    }
}

bool MomentStudioKeyMonitor::takesKeys(const QWidget* focus)
{
    if (!focus) return false;
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
           qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus) ||
           qobject_cast<const QAbstractItemView*>(focus) || qobject_cast<const QAbstractButton*>(focus) ||
           qobject_cast<const QAbstractSlider*>(focus) || qobject_cast<const QComboBox*>(focus);
}

MomentStudioKeyMonitor::MomentStudioKeyMonitor(QWidget& page, MomentStudioState& state, QObject* parent)
    : QObject(parent), m_page(&page), m_state(state)
{
}

MomentStudioKeyMonitor::~MomentStudioKeyMonitor() { remove(); }

void MomentStudioKeyMonitor::install()
{
    remove();
    if (!qApp) return;
    qApp->installEventFilter(this);
    m_installed = true;
    // The browsing window's own key filter is installed when the window is
    // presented, right after the page first shows; the application asks the
    // newest filter first, so the page comes back in front on the next turn.
    QTimer::singleShot(0, this, [this] { bringToFront(); });
}

void MomentStudioKeyMonitor::bringToFront()
{
    if (!m_installed || !qApp) return;
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
}

void MomentStudioKeyMonitor::remove()
{
    if (!m_installed) return;
    if (qApp) qApp->removeEventFilter(this);
    m_installed = false;
}

void MomentStudioKeyMonitor::claimShortcut(const QKeySequence& keys, std::function<void()> action, bool yieldsToText)
{
    m_claims.push_back({keys, std::move(action), yieldsToText});
    // The menu bar's items of the same keys stand aside while the page shows.
    QList<QKeySequence> own;
    for (const Claim& claim : m_claims) own << claim.keys;
    PageMenuCommands::setOwnKeys(m_page, own);
}

void MomentStudioKeyMonitor::run(Command command)
{
    switch (command) {
    case Command::stepForward: m_state.stepFrame(false); break;
    case Command::stepBackward: m_state.stepFrame(true); break;
    case Command::playPause: m_state.togglePlayPause(); break;
    case Command::markIn: m_state.markInAtPlayhead(); break;
    case Command::markOut: m_state.markOutAtPlayhead(); break;
    }
}

MomentStudioKeyMonitor::Context MomentStudioKeyMonitor::contextFor(QObject* watched, const QKeyEvent& event) const
{
    Context c;
    c.hasClips = !m_state.stagedClips().isEmpty();
    c.sheetShown = m_state.showingNLEExportSheet();
    QWidget* keyWindow = QApplication::activeWindow();
    QWidget* host = m_page && m_page->isVisible() ? m_page->window() : nullptr;
    c.hasKeyWindow = keyWindow != nullptr;
    c.hasHostWindow = host != nullptr;
    const auto* target = qobject_cast<QWidget*>(watched);
    c.keyWindowIsHost = keyWindow && keyWindow == host && (!target || target->window() == keyWindow);
    c.modalOrSheet = QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr;
    c.fieldFocused = m_state.focusedField().has_value();
    c.focusTakesKeys = takesKeys(QApplication::focusWidget());
    c.modifiers = event.modifiers();
    c.key = event.key();
    return c;
}

const MomentStudioKeyMonitor::Claim* MomentStudioKeyMonitor::claimFor(const QKeyEvent& event) const
{
    const QKeySequence pressed(event.keyCombination());
    for (const Claim& claim : m_claims) {
        if (claim.keys != pressed) continue;
        if (claim.yieldsToText && takesKeys(QApplication::focusWidget())) return nullptr;
        return &claim;
    }
    return nullptr;
}

bool MomentStudioKeyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Each time the page's window comes to the front, so do the page's keys.
    if (type == QEvent::WindowActivate && m_page && watched == m_page->window())
        QTimer::singleShot(0, this, [this] { bringToFront(); });
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    // Each key press reaches the filter once per object on its way; only the first counts.
    if (!watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    QWidget* host = m_page && m_page->isVisible() ? m_page->window() : nullptr;
    QWidget* keyWindow = QApplication::activeWindow();
    const bool inHost = host && keyWindow == host && static_cast<QWidget*>(watched)->window() == host &&
                        !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
    if (const Claim* claim = inHost ? claimFor(*key) : nullptr) {
        if (type == QEvent::ShortcutOverride) {
            // Ours, not the menu item's of the same keys.
            event->accept();
            return true;
        }
        if (watched != QApplication::focusWidget() && QApplication::focusWidget()) return false;
        const auto action = claim->action;
        action();
        return true;
    }
    if (type != QEvent::KeyPress) return false;
    // Only the first receiver: the focus widget, or the window when nothing has focus.
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : keyWindow;
    if (watched != first) return false;
    const auto command = commandFor(contextFor(watched, *key));
    if (!command) return false;
    run(*command);
    return true;
}
