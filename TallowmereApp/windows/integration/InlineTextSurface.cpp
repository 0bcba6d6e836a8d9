// InlineTextSurface: see InlineTextSurface.h.
#include "integration/InlineTextSurface.h"

#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

// Shows either a read-only plain-text editor or a spinner over the same area, and m_hasText
// decides which of the two is visible. setText changes the flag and both visibilities together,
// while text and showsSpinner answer from the flag alone. The filter installed on the editor's
// viewport sees a double click before the editor does. Colours are set here and again after an
// appearance, palette or style change.
InlineTextSurface::InlineTextSurface(double pointSize, QWidget* parent)
    : QWidget(parent), m_editor(new QPlainTextEdit(this)), m_spinner(new ActivitySpinner(ActivitySpinner::Size::small, this))
{
    m_editor->setFont(AppTypography::system(pointSize, QFont::Normal, AppTypography::Design::monospaced));
    m_editor->setReadOnly(true);
    m_editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_editor->document()->setDocumentMargin(10);
    m_editor->viewport()->installEventFilter(this);
    m_editor->hide();
    applyColors();
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { applyColors(); });
}

void InlineTextSurface::setText(const std::optional<QString>& text)
{
    m_hasText = text.has_value();
    // Plain text always: a file's contents are never read as markup.
    m_editor->setPlainText(text.value_or(QString()));
    // A new text starts at its top, wherever the one before had been scrolled to.
    m_editor->verticalScrollBar()->setValue(0);
    m_editor->setVisible(m_hasText);
    m_spinner->setVisible(!m_hasText);
}

std::optional<QString> InlineTextSurface::text() const
{
    // An empty file gives an empty string and not nullopt, so it stays distinct from a text that
    // has not arrived.
    if (!m_hasText) return std::nullopt;
    return m_editor->toPlainText();
}

bool InlineTextSurface::showsSpinner() const { return !m_hasText; }

bool InlineTextSurface::eventFilter(QObject* watched, QEvent* event)
{
    // Mouse events of a text edit go to its viewport, so that is the object to watch. With no
    // action set, the event passes on and the editor selects a word as usual.
    if (watched == m_editor->viewport() && event->type() == QEvent::MouseButtonDblClick && m_onDoubleClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_onDoubleClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InlineTextSurface::resizeEvent(QResizeEvent*)
{
    m_editor->setGeometry(rect());
    const QSize size = m_spinner->size();
    // Centred by the spinner's own size: one 16 wide in a surface 200 wide sits at x = 92.
    m_spinner->move((width() - size.width()) / 2, (height() - size.height()) / 2);
}

void InlineTextSurface::changeEvent(QEvent* event)
{
    // applyColors changes the palette of the child editor, not of this widget, so it does not
    // bring control back here.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) applyColors();
    QWidget::changeEvent(event);
}

void InlineTextSurface::applyColors()
{
    // Starting from the current palette keeps its other roles, such as the selection colours. The
    // clear base and the unfilled viewport let the background behind show through.
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, SystemColors::primary().current());
    m_editor->setPalette(palette);
    m_editor->viewport()->setAutoFillBackground(false);
}
