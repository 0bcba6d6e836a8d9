// FloatingBatchActionBar: see FloatingBatchActionBar.h.
#include "results/FloatingBatchActionBar.h"

#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "studio/SearchModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

QString say(const char* key)
{
    return StringTable::localized(QString::fromUtf8(key));
}

} // namespace

// The label and button colours are read once here, while paintEvent reads its own at each paint.
// The closing refresh() comes after the buttons are in the row, so the bar's first size counts
// them all.
FloatingBatchActionBar::FloatingBatchActionBar(SearchModel& search, QWidget* parent)
    : QWidget(parent), m_search(search), m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("studioBatchBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 8, 6);
    row->setSpacing(8);
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    m_count->setFont(font);
    row->addWidget(m_count);
    const QColor primary = SystemColors::primary().current();
    QPalette palette = m_count->palette();
    palette.setColor(QPalette::WindowText, primary);
    m_count->setPalette(palette);
    const QString buttonStyle =
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 9px;"
                       " padding: 3px 10px; font-size: 12px; }"
                       "QPushButton:hover { background: %3; }")
            .arg(Studio::hoverBackground().current().name(QColor::HexArgb), primary.name(QColor::HexArgb),
                 Studio::subtleBorder().current().name(QColor::HexArgb));
    // The lambda takes the locals by reference, which holds because it runs only inside this
    // constructor. The bar is the context of each connection, so an action cannot run once the bar
    // has gone; `search` must outlive the bar, since the actions reach it through a reference.
    const auto addAction = [&](const char* title, std::function<void()> action) {
        auto* button = new QPushButton(say(title), this);
        // A click leaves the keyboard focus where it was instead of moving it to the button.
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(buttonStyle);
        connect(button, &QPushButton::clicked, this, std::move(action));
        row->addWidget(button);
    };
    addAction("Show in Finder", [this] { m_search.revealSelectedInFinder(); });
    addAction("Stage", [this] { m_search.stageSelected(); });
    addAction("Move to Trash", [this] { m_search.trashSelected(); });
    addAction("Deselect", [this] { m_search.clearMultiSelection(); });
    refresh();
}

void FloatingBatchActionBar::refresh()
{
    // The size is widened to qint64 to match %lld. Three selected ids give "3 selected" in
    // English, and an empty selection gives "0 selected" rather than hiding the bar.
    m_count->setText(StringTable::formatted(QStringLiteral("%lld selected"), {qint64(m_search.selectedIDs().size())}));
    // The new text may be wider or narrower, as from 9 to 10 items, so the bar takes its size hint
    // again.
    adjustSize();
}

QString FloatingBatchActionBar::countText() const
{
    return m_count->text();
}

void FloatingBatchActionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The one-pixel outline is centred on the path, so the half-pixel inset keeps its outer half
    // inside the widget. A 200 by 36 bar gives a 199 by 35 box with a corner radius of 17.5, which
    // makes the ends round.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    shape.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(shape, Tokens::finderCardBackground().current());
    painter.setPen(QPen(Studio::subtleBorder().current(), 1));
    painter.drawPath(shape);
}
