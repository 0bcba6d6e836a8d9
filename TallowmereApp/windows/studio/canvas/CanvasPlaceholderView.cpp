// CanvasPlaceholderView: see CanvasPlaceholderView.h.
#include "studio/canvas/CanvasPlaceholderView.h"

#include "studio/canvas/CanvasActionButton.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/LayoutPass.h"
#include "components/SymbolIcons.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QLabel>
#include <QFontMetricsF>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

QLabel* textLabel(const QString& text, const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(text);
    // Plain text keeps characters such as < in a title or message from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

// The argument is moved into m_content, so the body must read the member and never the emptied
// parameter.
CanvasPlaceholderView::CanvasPlaceholderView(CanvasPlaceholderContent content, QWidget* parent)
    : QWidget(parent), m_content(std::move(content))
{
    using ComponentPainter::color;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(12);
    // This stretch and the equal one at the end share the spare height, which centres the block
    // vertically.
    outer->addStretch(1);

    auto* symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("placeholderSymbol"));
    symbol->setAccessibleName(m_content.symbol);
    symbol->setPixmap(SymbolIcons::pixmap(m_content.symbol, m_content.symbolSize,
                                          color(m_content.symbolColor, m_content.symbolOpacity),
                                          devicePixelRatioF()));
    outer->addWidget(symbol, 0, Qt::AlignHCenter);

    auto* title = textLabel(m_content.title, AppTypography::system(m_content.titleSize, QFont::DemiBold),
                            color(SystemColors::primary()));
    title->setObjectName(QStringLiteral("placeholderTitle"));
    title->setWordWrap(true);
    outer->addWidget(title);

    auto* message =
        textLabel(m_content.message, AppTypography::system(13), color(SystemColors::secondary()));
    message->setObjectName(QStringLiteral("placeholderMessage"));
    // Wrapped at the message width (narrower when it fits on one line), as
    // tall as its lines need.
    message->setWordWrap(true);
    // The 2 extra units keep a line that just fits from wrapping. Text measuring 200.4 gives 203,
    // which stays below a messageWidth of 380; text measuring 900 is held to 380 and wraps.
    const int oneLine = int(std::ceil(QFontMetricsF(message->font()).horizontalAdvance(m_content.message))) + 2;
    const int width = std::min(oneLine, int(m_content.messageWidth));
    m_message = message;
    // Kept as the upper limit, so fit() can narrow the label and later widen it again to this
    // width.
    m_messageWidth = width;
    message->setFixedWidth(width);
    // The height follows from the width, so it is taken after the width is fixed.
    message->setMinimumHeight(message->heightForWidth(width));
    outer->addWidget(message, 0, Qt::AlignHCenter);

    if (!m_content.buttons.empty()) {
        auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
        // Stays null when there are no buttons, which is how fit() knows to skip the row.
        m_buttonRow = row;
        row->setSpacing(10);
        row->setContentsMargins(0, 4, 0, 0);
        row->addStretch(1);
        for (const CanvasPlaceholderContent::Button& spec : m_content.buttons) {
            auto* button = new CanvasActionButton(spec.title, spec.isProminent);
            button->setAccessibleName(spec.title);
            // The connection holds its own copy of the action and ends with this view. A button
            // without an action is still shown, but its click does nothing.
            if (spec.action) connect(button, &QAbstractButton::clicked, this, spec.action);
            row->addWidget(button, 0, Qt::AlignHCenter);
            // These pointers do not own the buttons; the view does, as their parent, once the row
            // joins its layout.
            m_buttons.push_back(button);
        }
        row->addStretch(1);
        outer->addLayout(row);
    }
    outer->addStretch(1);
}

void CanvasPlaceholderView::resizeEvent(QResizeEvent* event)
{
    fit(event->size().width());
    QWidget::resizeEvent(event);
}

void CanvasPlaceholderView::fit(int width)
{
    const QMargins margins = layout()->contentsMargins();
    // At least 1, so a view narrower than its margins still gives the label a usable width. A view
    // 300 wide leaves 300 - 48 = 252.
    const int room = std::max(1, width - margins.left() - margins.right());
    const int messageWidth = std::min(m_messageWidth, room);
    // Set only on a real change, so a resize that alters nothing asks for no second layout pass.
    bool changed = false;
    if (m_message->width() != messageWidth || m_message->minimumWidth() != messageWidth) {
        m_message->setFixedWidth(messageWidth);
        // A narrower message needs more lines, so its minimum height is measured anew along with
        // the width.
        m_message->setMinimumHeight(m_message->heightForWidth(messageWidth));
        changed = true;
    }
    if (m_buttonRow) {
        int row = 0;
        // Size hints are used rather than current widths, so the sum is the same whichever way the
        // row runs now.
        for (QAbstractButton* button : m_buttons) row += button->sizeHint().width();
        row += std::max(0, int(m_buttons.size()) - 1) * m_buttonRow->spacing();
        // With 252 of room, buttons of 100 and 120 need 100 + 120 + 10 = 230 and stay side by
        // side; a third of 90 makes it 330 and they stack.
        const auto direction = row <= room ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (m_buttonRow->direction() != direction) {
            m_buttonRow->setDirection(direction);
            updateGeometry();
            changed = true;
        }
    }
    // Fitted in the resize, after the layout's pass for it.
    if (changed) LayoutPass::redo(this);
}
