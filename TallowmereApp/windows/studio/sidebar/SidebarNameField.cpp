#include "studio/sidebar/SidebarNameField.h"

#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/SymbolIcons.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int horizontalInset = 10;
constexpr int verticalInset = 4;
constexpr int rowMinimumHeight = 32;
constexpr int spacing = 10;
constexpr int symbolWidth = 22;
constexpr double symbolPixels = 15;
constexpr double cornerRadius = 10;
constexpr double borderWidth = 0.5;
constexpr double borderOpacity = 0.3;

} // namespace

SidebarNameField::SidebarNameField(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebarNameField"));
    setAttribute(Qt::WA_Hover, false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(horizontalInset, verticalInset, horizontalInset, verticalInset);
    layout->setSpacing(spacing);
    // The symbol is painted in the first 22 px; a box layout puts no spacing
    // beside a spacer, so the gap to the text is part of it.
    layout->addSpacing(symbolWidth + spacing);
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setFont(AppTypography::system(13));
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->installEventFilter(this);
    layout->addWidget(m_edit, 1, Qt::AlignVCenter);
    setMinimumHeight(rowMinimumHeight);
    connect(m_edit, &QLineEdit::returnPressed, this, &SidebarNameField::submitted);
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] {
        refreshColours();
        update();
    });
    refreshColours();
}

QString SidebarNameField::trimmedName(const QString& text)
{
    // QString::trimmed takes spaces, tabs and every kind of line break.
    return text.trimmed();
}

void SidebarNameField::setIcon(const QString& symbol)
{
    if (symbol == m_icon) return;
    m_icon = symbol;
    update();
}

void SidebarNameField::setPlaceholder(const QString& placeholder)
{
    m_edit->setPlaceholderText(placeholder);
    m_edit->setAccessibleName(placeholder);
}

QString SidebarNameField::placeholder() const
{
    return m_edit->placeholderText();
}

void SidebarNameField::setText(const QString& text)
{
    if (m_edit->text() != text) m_edit->setText(text);
}

QString SidebarNameField::text() const
{
    return m_edit->text();
}

void SidebarNameField::takeFocus()
{
    m_edit->setFocus(Qt::OtherFocusReason);
    m_edit->end(false);
}

QSize SidebarNameField::sizeHint() const
{
    return {200, rowMinimumHeight};
}

QSize SidebarNameField::minimumSizeHint() const
{
    return {symbolWidth + 2 * horizontalInset + spacing + 40, rowMinimumHeight};
}

void SidebarNameField::refreshColours()
{
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, SystemColors::primary().current());
    palette.setColor(QPalette::PlaceholderText, Tokens::tokenTextPlaceholder().current());
    m_edit->setPalette(palette);
}

void SidebarNameField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hairline sits inside the edge: inset the shape by half its width.
    const QRectF shape = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    QPainterPath path;
    path.addRoundedRect(shape, cornerRadius, cornerRadius);
    painter.fillPath(path, SystemColors::controlBackground().current());
    QColor border = Tokens::tokenIconMono().current();
    border.setAlphaF(border.alphaF() * borderOpacity);
    painter.setPen(QPen(border, borderWidth));
    painter.drawPath(path);
    const double ratio = devicePixelRatioF();
    const QPixmap symbol = SymbolIcons::pixmap(m_icon, symbolPixels, Tokens::tokenIconMono().current(), ratio);
    const QSizeF size = QSizeF(symbol.size()) / symbol.devicePixelRatio();
    const QPointF topLeft(horizontalInset + (symbolWidth - size.width()) / 2, (height() - size.height()) / 2);
    painter.drawPixmap(topLeft, symbol);
}

void SidebarNameField::watchClicksOutside(bool watch)
{
    if (watch == m_watchingClicks) return;
    m_watchingClicks = watch;
    if (watch) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
}

bool SidebarNameField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Escape belongs to the field while it has the focus, not to a
            // window shortcut.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) event->accept();
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                Q_EMIT cancelled();
                return true;
            }
            break;
        case QEvent::FocusIn:
            watchClicksOutside(true);
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // The field keeps its focus while its window is in the background
            // or a menu is open over it.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
            watchClicksOutside(false);
            Q_EMIT focusLeft();
            break;
        }
        default:
            break;
        }
        return false;
    }
    // A left click anywhere but the field ends its focus, as it would in a
    // text view; most of the sidebar's controls take no focus themselves.
    if (m_watchingClicks && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && target != m_edit && !m_edit->isAncestorOf(target)
            && target->window()->windowType() != Qt::Popup && m_edit->hasFocus())
            m_edit->clearFocus();
    }
    return false;
}
