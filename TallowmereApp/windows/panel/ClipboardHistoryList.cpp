// The clipboard history list and its state screens.
#include "panel/ClipboardHistoryList.h"

#include "components/StringTable.h"
#include "components/Surfaces.h"
#include "panel/ChromeStateScreen.h"
#include "panel/CommandListRow.h"
#include "panel/PanelRootRules.h"

#include <QDateTime>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

// Builds either one state screen or a scrollable column of rows from a snapshot of the panel
// state, then keeps the highlight and the relative times current. The constructor makes that
// choice once and no method here rebuilds the rows, so later calls only move the highlight. Row
// numbers, entry indexes and the index handed to the restore action are the same number, so rows
// must be added in entry order. The timer repaints the rows, and each repaint asks relativeTime
// for fresh text.
ClipboardHistoryList::ClipboardHistoryList(const PanelChromeState& state, PanelChromeActions actions, QWidget* parent)
    : QWidget(parent), m_items(state.clipboardItems), m_selected(state.selectedClipboardIndex) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const PanelRootRules::StateScreen screen = PanelRootRules::clipboardScreen(state);
    if (screen.kind != PanelRootRules::StateScreen::Kind::blank) {
        // With a state screen up, the row list stays empty and the scroll area and timer stay
        // null, so setSelectedIndex has to cope with all three.
        m_items.clear();
        auto openSettings = actions.openMenuBarSettings;
        column->addWidget(new ChromeStateScreen(screen, [openSettings](PanelRootRules::ScreenAction) {
            PanelChromeActions::run(openSettings);
        }));
        return;
    }
    m_scroll = new QScrollArea;
    // The search field keeps the keyboard; a click on a row never moves it.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none}"));
    m_scroll->viewport()->setStyleSheet(QStringLiteral("background:transparent"));
    ScrollerSuppression::install(m_scroll);
    auto* list = new QWidget;
    list->setStyleSheet(QStringLiteral("background:transparent"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(10, 6, 10, 6);
    rows->setSpacing(2);
    // Stays optional: an empty value compares unequal to every row number below, so no row is
    // highlighted.
    const std::optional<int> highlighted = PanelRootRules::highlightedClipboardRow(m_selected, m_items.size());
    for (int index = 0; index < m_items.size(); ++index) {
        const auto& item = m_items[index];
        CommandListRow::Content content;
        content.style = CommandListRow::Style::clipboard;
        // Bytes that don't decode give a null image, and the row then draws its symbol tile.
        if (!item.imageData.isEmpty()) content.picture = QImage::fromData(item.imageData);
        content.symbol = item.iconName;
        content.title = item.previewTitle;
        content.badge = item.kindBadge;
        const double copiedAt = item.copiedAt;
        // Captures the copy time by value and reads the clock when called, so one row can give a
        // new text at each paint.
        content.time = [copiedAt] {
            return relativeTime(copiedAt, double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
        };
        auto* row = new CommandListRow(content, highlighted == index);
        auto restore = actions.restoreClipboardItem;
        connect(row, &CommandListRow::clicked, this, [restore, index] {
            if (restore) restore(index);
        });
        rows->addWidget(row);
        m_rows << row;
    }
    rows->addStretch(1);
    m_scroll->setWidget(list);
    column->addWidget(m_scroll);
    // Relative times stay true while the panel is open.
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, [this] {
        for (QWidget* row : std::as_const(m_rows)) row->update();
    });
    m_clock->start();
}

std::optional<int> ClipboardHistoryList::highlightedRow() const {
    return PanelRootRules::highlightedClipboardRow(m_selected, m_rows.size());
}

void ClipboardHistoryList::setSelectedIndex(int index) {
    if (m_selected == index) return;
    m_selected = index;
    const std::optional<int> highlighted = highlightedRow();
    for (int row = 0; row < m_rows.size(); ++row)
        static_cast<CommandListRow*>(m_rows[row])->setHighlighted(highlighted == row);
    // The zero margins make the scroll area move just far enough to show the row.
    if (m_scroll && index >= 0 && index < m_rows.size()) m_scroll->ensureWidgetVisible(m_rows[index], 0, 0);
}

QString ClipboardHistoryList::relativeTime(double copiedAt, double now) {
    // A copy time later than now counts as zero seconds and reads "now"; fractions are cut off.
    const auto seconds = qint64(std::max(0.0, now - copiedAt));
    if (seconds < 1) return StringTable::localized(QStringLiteral("now"));
    if (seconds < 60) return StringTable::formatted(QStringLiteral("%lld sec. ago"), {seconds});
    // Each unit is a whole-number division that rounds down: 150 seconds gives 150 / 60 = 2
    // minutes, and 7,199 seconds is still 1 hour.
    if (seconds < 3600) return StringTable::formatted(QStringLiteral("%lld min. ago"), {seconds / 60});
    if (seconds < 86400) return StringTable::formatted(QStringLiteral("%lld hr. ago"), {seconds / 3600});
    const qint64 days = seconds / 86400;
    if (days == 1) return StringTable::localized(QStringLiteral("1 day ago"));
    return StringTable::formatted(QStringLiteral("%lld days ago"), {days});
}
