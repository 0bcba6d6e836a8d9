// The search field of the workflow kit.
#include "workflows/kit/WorkflowSearchField.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/TactileButton.h"
#include "components/WorkflowControlLook.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

using ComponentPainter::color;
using StringTable::localized;

namespace {
// Wraps a line edit in a painted capsule and reports its edits through textChanged. An event
// filter on the line edit tracks focus and handles Escape, and setFocused turns those events into
// at most one end-editing call for each loss of focus. The clear button and setText go through the
// line edit as well, so its textChanged signal is the one place that updates the clear button and
// tells the host.
constexpr double glassPixels = 12;
}

WorkflowSearchField::WorkflowSearchField(Content content, QWidget* parent)
    : QWidget(parent), m_content(std::move(content)), m_edit(new QLineEdit(this)) {
    setFixedSize(m_content.width, WorkflowControlLook::barHeight);
    auto* row = new QHBoxLayout(this);
    // Leaves room for the glass that paintEvent draws at x 12: 12 + 12 + 6 puts the text at 30.
    row->setContentsMargins(12 + int(glassPixels) + 6, 0, 12, 0);
    row->setSpacing(6);
    m_edit->setFrame(false);
    // Focus comes from a click or from `autofocus`, never from the window
    // handing its first focus to the first field it finds.
    m_edit->setFocusPolicy(Qt::ClickFocus);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->setFont(AppTypography::system(12));
    m_edit->setPlaceholderText(localized(m_content.prompt));
    m_edit->setAccessibleName(localized(m_content.prompt));
    // Set before textChanged is connected below, so the initial text is not reported to the host.
    // That is also why the clear button's first visibility is set by hand.
    m_edit->setText(m_content.text);
    m_edit->installEventFilter(this);
    auto applyColors = [this] {
        QPalette palette = m_edit->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Text, color(SystemColors::primary()));
        palette.setColor(QPalette::PlaceholderText, color(Tokens::tokenTextPlaceholder()));
        m_edit->setPalette(palette);
        update();
    };
    applyColors();
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, applyColors);
    row->addWidget(m_edit, 1);

    m_clear = new TactileButton(QSize(16, 16), std::nullopt, [](QPainter& painter, const QRectF& rect, bool) {
        ComponentPainter::symbol(painter, QStringLiteral("xmark.circle.fill"), rect, 11,
                                 color(SystemColors::secondary()));
    }, this);
    m_clear->setShape(TactileButton::Shape::circle);
    m_clear->setToolTip(localized(QStringLiteral("Clear")));
    m_clear->setAccessibleName(localized(QStringLiteral("Clear")));
    // Clearing keeps the focus where it is.
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_edit->clear(); });
    row->addWidget(m_clear);
    m_clear->setVisible(!m_content.text.isEmpty());

    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        Q_EMIT textChanged(text);
    });
}

QString WorkflowSearchField::text() const {
    return m_edit->text();
}

void WorkflowSearchField::setText(const QString& text) {
    // A host that writes back the text it just received must not reach QLineEdit::setText, which
    // would move the cursor to the end and drop the undo history.
    if (text != m_edit->text()) m_edit->setText(text);
}

void WorkflowSearchField::setFocused(bool focused) {
    // Repeated reports of the same state stop here, which keeps the end action to one call per
    // loss of focus. The flag changes before the action runs, so the action already sees
    // isFocused() as false.
    if (focused == m_isFocused) return;
    m_isFocused = focused;
    if (!focused && m_edit->text().isEmpty() && m_content.onEndEditingEmpty) m_content.onEndEditingEmpty();
}

bool WorkflowSearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FocusIn: setFocused(true); break;
        case QEvent::FocusOut: setFocused(false); break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                // Empty first, then let go of the focus: the end action sees
                // an empty field.
                m_edit->clear();
                m_edit->clearFocus();
                // Normally FocusOut has already done this and the call returns at once; it covers
                // a clearFocus that sends no event.
                setFocused(false);
                return true;
            }
            break;
        case QEvent::ShortcutOverride:
            // Escape belongs to the field while it has the focus.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                // Accepting the override makes Qt deliver Escape as a plain key press, handled
                // above, instead of firing a shortcut elsewhere in the window.
                event->accept();
                return true;
            }
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WorkflowSearchField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    // Taken on the first show only, so showing the field again does not steal the focus. The zero
    // timer waits until the show has been handled, and is dropped if the field is destroyed first.
    if (m_content.autofocus)
        QTimer::singleShot(0, this, [this] { m_edit->setFocus(Qt::OtherFocusReason); });
}

void WorkflowSearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const WorkflowControlLook::Look look = WorkflowControlLook::searchField();
    const QRectF bounds(rect());
    painter.fillPath(ComponentPainter::capsule(bounds), color(look.fill.color, look.fill.opacity));
    painter.setPen(QPen(color(look.border->color, look.border->opacity), 0.5));
    // The 0.25 inset keeps the 0.5 wide stroke wholly inside the widget's bounds.
    painter.drawPath(ComponentPainter::capsule(bounds.adjusted(0.25, 0.25, -0.25, -0.25)));
    ComponentPainter::symbol(painter, QStringLiteral("magnifyingglass"), QRectF(12, 0, glassPixels, height()),
                             glassPixels, color(Tokens::tokenIconMono()));
}
