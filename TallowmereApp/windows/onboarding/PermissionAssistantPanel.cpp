// PermissionAssistantPanel: see PermissionAssistantPanel.h.
#include "onboarding/PermissionAssistantPanel.h"

#include "components/StringTable.h"
#include "onboarding/PermissionAssistantView.h"

#include <QCloseEvent>
#include <QVBoxLayout>

// Wraps the assistant's view in a fixed-size tool window without margins and turns an accepted
// close into the closing signal, on which the controller disposes of the panel.
PermissionAssistantPanel::PermissionAssistantPanel(PermissionAssistantController& controller, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_view(new PermissionAssistantView(controller, this))
{
    setObjectName(QStringLiteral("permissionAssistant"));
    setWindowTitle(StringTable::localized(QStringLiteral("Permission Assistant")));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFixedSize(width, height);
}

void PermissionAssistantPanel::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The base class has handled the event by now; an ignored close sends no signal.
    if (event->isAccepted()) Q_EMIT closing();
}
