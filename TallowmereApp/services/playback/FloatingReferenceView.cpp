// FloatingReferenceView: see FloatingReferenceView.h.
#include "playback/FloatingReferenceView.h"

#include "playback/FloatingAudioCapsuleView.h"
#include "playback/FloatingReferenceController.h"
#include "playback/FloatingReferencePinView.h"
#include "playback/FloatingVideoPlayerView.h"
#include "prefs/PrivacyShieldStore.h"

#include <QPointer>
#include <QTimer>

// The row's kind picks one body widget, which gets this view as its root; the view itself only
// stretches that body over its own rectangle. Whether a cloaked preview is revealed is held here
// and sent out through revealedChanged, to which the video body listens. Both the first showing
// and every switching on of the shield test the folder rule and end in the onClose callback.
FloatingReferenceView::FloatingReferenceView(const ResultRow& row, FloatingReferenceController& controller,
                                             std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_row(row), m_controller(controller), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("floatingReferenceView"));
    setAttribute(Qt::WA_TranslucentBackground);
    if (row.kind == FileKind::audio)
        m_body = new FloatingAudioCapsuleView(row, controller, *this);
    else if (row.kind == FileKind::video)
        m_body = new FloatingVideoPlayerView(row, controller, *this);
    else
        m_body = new FloatingReferencePinView(row, controller, *this);
    // The bodies are built without a parent; from here on this view owns and deletes its body.
    m_body->setParent(this);

    PrivacyShieldStore& shield = controller.shield();
    connect(&shield, &PrivacyShieldStore::isActiveChanged, this, [this] {
        PrivacyShieldStore& store = m_controller.shield();
        if (!store.isActive()) return;
        // Comes before the folder test, so a panel that stays open is covered again too.
        setRevealed(false);
        if (store.hideGhostFolders() && store.isPathCloaked(m_row.url)) close();
    });
}

void FloatingReferenceView::setRevealed(bool revealed)
{
    if (revealed == m_revealed) return;
    m_revealed = revealed;
    Q_EMIT revealedChanged(revealed);
}

bool FloatingReferenceView::isCloaked() const
{
    PrivacyShieldStore& shield = m_controller.shield();
    return shield.isActive() && shield.hideGhostFolders() && shield.isPathCloaked(m_row.url);
}

void FloatingReferenceView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_body) m_body->setGeometry(rect());
}

void FloatingReferenceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    if (isCloaked()) {
        // Closing waits for the event loop, so the panel does not go away inside its own show
        // event.
        QPointer<FloatingReferenceView> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) self->close();
        });
    }
}
