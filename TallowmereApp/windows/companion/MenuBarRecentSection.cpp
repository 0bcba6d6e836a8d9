#include "companion/MenuBarRecentSection.h"

#include "companion/MenuBarCard.h"
#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QLabel* symbolLabel(const QString& symbol, double size, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(SymbolIcons::pixmap(symbol, size, colour, parent->devicePixelRatioF()));
    return label;
}

// A label row that acts as a flat button on a left click.
class PlainButton : public QWidget {
public:
    PlainButton(std::function<void()> action, QWidget* parent) : QWidget(parent), m_action(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_action)
            m_action();
    }

private:
    std::function<void()> m_action;
};

} // namespace

MenuBarRecentSection::MenuBarRecentSection(const QString& icon, const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);

    m_header = new QHBoxLayout;
    m_header->setSpacing(6);
    m_header->addWidget(symbolLabel(icon, 11, SystemColors::accent().current(), this));
    m_title = new QLabel(title, this);
    m_title->setFont(AppTypography::system(11, QFont::Bold));
    m_header->addWidget(m_title);
    m_header->addStretch(1);
    column->addLayout(m_header);

    m_strip = new QScrollArea(this);
    m_strip->setFixedHeight(stripHeight);
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setWidgetResizable(true);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_strip->setFocusPolicy(Qt::NoFocus);
    m_strip->viewport()->setAutoFillBackground(false);
    // A thin indicator without arrows, as the strip has room for little more.
    const QString handle = SystemColors::primary().withAlpha(0.25).current().name(QColor::HexArgb);
    m_strip->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { background: transparent; height: 7px; margin: 1px 0; border: none; }"
                       "QScrollBar::handle:horizontal { background: %1; border-radius: 2px; min-width: 24px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; border: none; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
            .arg(handle));
    auto* row = new QWidget(m_strip);
    row->setAutoFillBackground(false);
    m_cardRow = new QHBoxLayout(row);
    m_cardRow->setContentsMargins(0, 2, 0, 2);
    m_cardRow->setSpacing(8);
    m_cardRow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_strip->setWidget(row);
    column->addWidget(m_strip);
    column->addStretch(1);
}

QString MenuBarRecentSection::title() const { return m_title->text(); }

void MenuBarRecentSection::setTrailing(QWidget* trailing)
{
    m_trailing = trailing;
    m_header->addWidget(trailing);
}

void MenuBarRecentSection::addCard(MenuBarCard* card)
{
    m_cards.append(card);
    m_cardRow->addWidget(card);
}

QWidget* MenuBarRecentSection::makeButton(const QString& text, double textSize, const QString& symbol,
                                          double symbolSize, bool symbolFirst, std::function<void()> action)
{
    auto* button = new PlainButton(std::move(action), this);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    const QColor secondary = SystemColors::secondary().current();
    auto* label = new QLabel(text, button);
    label->setFont(AppTypography::system(textSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondary);
    label->setPalette(palette);
    QLabel* icon = symbolLabel(symbol, symbolSize, secondary, button);
    row->addWidget(symbolFirst ? icon : label);
    row->addWidget(symbolFirst ? label : icon);
    button->setAccessibleName(text);
    return button;
}
