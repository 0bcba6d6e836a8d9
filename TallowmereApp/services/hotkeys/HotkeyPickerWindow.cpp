// The summon shortcut's picker window.
#include "hotkeys/HotkeyPickerWindow.h"

#include "components/StringTable.h"

#include <QCloseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QPointer<HotkeyPickerWindow>& shown()
{
    static QPointer<HotkeyPickerWindow> window;
    return window;
}
} // namespace

HotkeyPickerWindow::HotkeyPickerWindow() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("HotkeyPickerWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(StringTable::localized(QStringLiteral("Search Shortcut")));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

HotkeyPickerWindow& HotkeyPickerWindow::present(std::optional<ShortcutCombo> current, ShortcutParser parser,
                                                SearchShortcutPicker::Apply apply,
                                                SearchShortcutPicker::Listening listening)
{
    if (!shown()) shown() = new HotkeyPickerWindow;
    HotkeyPickerWindow& window = *shown();
    if (window.m_picker) {
        window.m_picker->stopRecording();
        window.layout()->removeWidget(window.m_picker);
        window.m_picker->deleteLater();
    }
    window.m_picker = new SearchShortcutPicker(std::move(current), std::move(parser), std::move(apply),
                                               std::move(listening), false);
    window.m_picker->setFixedWidth(640);
    window.layout()->addWidget(window.m_picker);
    window.adjustSize();
    window.show();
    window.raise();
    window.activateWindow();
    return window;
}

HotkeyPickerWindow* HotkeyPickerWindow::current() { return shown().data(); }

void HotkeyPickerWindow::closeEvent(QCloseEvent* event)
{
    // A recording in progress ends, so the host puts its hot key back.
    if (m_picker && m_picker->isRecording()) m_picker->stopRecording();
    QWidget::closeEvent(event);
}
