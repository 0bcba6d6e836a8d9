#include "studio/canvas/HomeHealthBannerPill.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

HomeHealthBannerPill::HomeHealthBannerPill(const QString& icon, const QColor& tint, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_tint(tint), m_symbol(new QLabel(this)), m_message(new QLabel(this)),
      m_button(new QPushButton(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    m_symbol->setFixedSize(14, 14);
    m_message->setFont(AppTypography::system(12, QFont::Medium, AppTypography::Design::standard, true));
    m_message->setTextFormat(Qt::PlainText);
    m_button->setFont(AppTypography::system(11));
    m_button->setFocusPolicy(Qt::TabFocus);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_message, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addStretch(1);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_action) m_action();
    });
    applyColours();
}

void HomeHealthBannerPill::setMessage(const QString& message)
{
    m_message->setText(message);
    m_message->setAccessibleName(message);
}

void HomeHealthBannerPill::setAction(const QString& title, std::function<void()> action)
{
    m_button->setText(title);
    m_action = std::move(action);
}

QString HomeHealthBannerPill::message() const { return m_message->text(); }

void HomeHealthBannerPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    using namespace ComponentPainter;
    fillAndStroke(painter, rounded(QRectF(rect()), 10), color(SystemColors::primary(), 0.045),
                  color(SystemColors::primary(), 0.10), 0.5);
}

void HomeHealthBannerPill::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) applyColours();
    QWidget::changeEvent(event);
}

void HomeHealthBannerPill::applyColours()
{
    m_symbol->setPixmap(SymbolIcons::pixmap(m_icon, 14, m_tint, devicePixelRatioF()));
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, ComponentPainter::color(SystemColors::primary()));
    m_message->setPalette(palette);
}
