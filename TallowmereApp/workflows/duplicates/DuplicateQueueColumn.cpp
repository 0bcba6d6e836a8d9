// The duplicate cleaner's queue column.
#include "workflows/duplicates/DuplicateQueueColumn.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "workflows/duplicates/DuplicateCleanerModel.h"
#include "workflows/duplicates/DuplicateTriageHelper.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using ComponentPainter::color;

class DuplicateQueueColumn::Rows : public QWidget {
public:
    Rows(DuplicateCleanerModel& model, DuplicateQueueColumn& column) : m_model(model), m_column(column) {
        setAutoFillBackground(false);
        setAttribute(Qt::WA_Hover);
        setMouseTracking(true);
    }
    int count() const { return int(m_model.derived().filteredGroups.size()); }
    void resync() {
        setFixedHeight(std::max(1, count()) * rowHeight + footerHeight());
        update();
    }
    int footerHeight() const { return m_model.derived().smallFilesCount > 0 && !m_model.showSmallFiles() ? 28 : 0; }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& queue = m_model.derived().filteredGroups;
        const std::optional<DuplicateGroup> selected = m_model.selectedGroup();
        const QFont nameFont = AppTypography::system(13, QFont::Medium);
        const QFont detailFont = AppTypography::system(11);
        for (int row = 0; row < int(queue.size()); ++row) {
            const QRectF area(0, row * rowHeight, width(), rowHeight);
            if (!area.intersects(event->rect())) continue;
            const DuplicateGroup& group = queue[std::size_t(row)];
            const bool isSelected = selected && selected->id == group.id;
            const QRectF card = area.adjusted(8, 3, -8, -3);
            if (isSelected)
                painter.fillPath(ComponentPainter::rounded(card, 8), color(Tokens::tokenItemSelected()));
            else if (row == m_hovered)
                painter.fillPath(ComponentPainter::rounded(card, 8), color(SystemColors::primary(), 0.05));
            const auto keeper = m_model.store().activeKeeper(group);
            const QString name = keeper ? m_model.shownName(keeper->name()) : QString();
            const QString symbol = group.kind == DuplicateGroup::MatchKind::exact ? QStringLiteral("doc.on.doc")
                                                                                  : QStringLiteral("photo");
            ComponentPainter::symbol(painter, symbol, QRectF(card.left() + 8, card.top(), 18, card.height()), 15,
                                     color(Tokens::tokenIconMono()));
            const double textLeft = card.left() + 34;
            const double bytesWidth = 70;
            ComponentPainter::text(painter, QRectF(textLeft, card.top() + 8, card.right() - textLeft - bytesWidth, 18),
                                   name, nameFont, color(SystemColors::primary()), Qt::AlignLeft | Qt::AlignVCenter,
                                   Qt::ElideMiddle);
            ComponentPainter::text(painter, QRectF(textLeft, card.top() + 26, card.right() - textLeft - 8, 16),
                                   DuplicateTriageHelper::groupVerdictHeadline(group), detailFont,
                                   color(SystemColors::secondary()));
            ComponentPainter::text(painter, QRectF(card.right() - bytesWidth - 8, card.top() + 8, bytesWidth, 18),
                                   Formatters::byteCount(m_model.store().reclaimable(group)),
                                   AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true),
                                   color(SystemColors::secondary()), Qt::AlignRight | Qt::AlignVCenter);
        }
        if (queue.empty()) {
            ComponentPainter::text(painter, QRectF(16, 0, width() - 32, rowHeight),
                                   StringTable::localized(QStringLiteral("No groups match")), detailFont,
                                   color(SystemColors::secondary()), Qt::AlignCenter);
        }
        if (const int footer = footerHeight(); footer > 0) {
            const qint64 tiny = m_model.derived().smallFilesCount;
            const QString text = tiny == 1 ? StringTable::localized(QStringLiteral("1 tiny group hidden"))
                                           : StringTable::formatted(QStringLiteral("%lld tiny groups hidden"), {tiny});
            ComponentPainter::text(painter, QRectF(16, height() - footer, width() - 32, footer), text, detailFont,
                                   color(SystemColors::tertiary()), Qt::AlignCenter);
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        const int row = int(event->position().y()) / rowHeight;
        const auto& queue = m_model.derived().filteredGroups;
        if (row < 0 || row >= int(queue.size())) return;
        // A click selects without moving the list under the pointer.
        m_column.m_suppressScroll = true;
        m_model.selectGroup(queue[std::size_t(row)].id);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const int row = int(event->position().y()) / rowHeight;
        if (row != m_hovered) {
            m_hovered = row;
            update();
        }
    }
    void leaveEvent(QEvent*) override {
        m_hovered = -1;
        update();
    }

private:
    DuplicateCleanerModel& m_model;
    DuplicateQueueColumn& m_column;
    int m_hovered = -1;
};

DuplicateQueueColumn::DuplicateQueueColumn(DuplicateCleanerModel& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_rows = new Rows(model, *this);
    m_scroll->setWidget(m_rows);
    column->addWidget(m_scroll);
    reload();
}

void DuplicateQueueColumn::paintEvent(QPaintEvent*) {
    // The column's own surface, full height, with a hairline to the stage.
    QPainter painter(this);
    painter.fillRect(rect(), color(Tokens::finderSidebar()));
    painter.fillRect(QRectF(width() - 0.5, 0, 0.5, height()), color(SystemColors::separator()));
}

int DuplicateQueueColumn::rowCount() const {
    return m_rows->count();
}

void DuplicateQueueColumn::reload() {
    m_rows->resync();
    const bool suppress = std::exchange(m_suppressScroll, false);
    if (suppress) return;
    const auto& queue = m_model.derived().filteredGroups;
    const auto selected = m_model.selectedGroup();
    for (int row = 0; row < int(queue.size()); ++row)
        if (selected && queue[std::size_t(row)].id == selected->id) {
            m_scroll->ensureVisible(width() / 2, row * rowHeight + rowHeight / 2, 0, rowHeight);
            break;
        }
}
