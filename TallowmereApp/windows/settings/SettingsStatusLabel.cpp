// SettingsStatusLabel: a marked status line.
#include "settings/SettingsStatusLabel.h"

#include "Platform/StringTable.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "settings/SettingsText.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
// Shows one status text with a round mark that the widget paints itself, so the layout holds only
// the text and keeps a left margin free for the mark. setStatus() stores the state that
// paintEvent() later turns into symbol and colour.
constexpr int markWidth = 14;
}

SettingsStatusLabel::SettingsStatusLabel(const QString& text, bool isGood, QWidget* parent)
    : QWidget(parent), m_text(new SettingsText(QString(), AppTypography::system(12), SystemColors::primary(), 1.0,
                                               SettingsText::Lines::wrap, this))
{
    auto* layout = new QHBoxLayout(this);
    // Room for the mark, painted at the leading end.
    layout->setContentsMargins(markWidth + 5, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_text, 1);
    setStatus(text, isGood);
}

QString SettingsStatusLabel::symbolName(bool isGood)
{
    return isGood ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.circle.fill");
}

void SettingsStatusLabel::setStatus(const QString& text, bool isGood)
{
    m_good = isGood;
    m_text->setFullText(StringTable::localized(text));
    setAccessibleName(m_text->fullText());
    // setFullText() returns early on an equal text, so a change of state alone would leave the old
    // mark on screen without this call.
    update();
}

QString SettingsStatusLabel::text() const { return m_text->fullText(); }

void SettingsStatusLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int line = QFontMetrics(m_text->font()).height();
    const QRectF mark(0, m_text->y() + (line - markWidth) / 2.0, markWidth, markWidth);
    ComponentPainter::symbol(painter, symbolName(m_good), mark, 12,
                             ComponentPainter::color(m_good ? SystemColors::green() : SystemColors::orange()));
}
