// The slash-command list.
#include "panel/SlashCommandList.h"

#include "components/AppTypography.h"
#include "components/StringTable.h"
#include "components/Surfaces.h"
#include "components/ChromeGlyph.h"
#include "panel/CommandListRow.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

// Builds a snapshot: the constructor turns the panel state it receives into either a hint line or
// a scrollable column of rows, and neither is rebuilt afterwards. Only the highlight changes
// later, through setSelectedIndex. A row's place in m_rows is also its index in
// state.slashCommands, and a click hands that index to executeSlashCommand, so rows must be
// appended in list order. The hint branch returns early with m_rows empty and m_scroll null, which
// leaves later highlight calls without effect.
SlashCommandList::SlashCommandList(const PanelChromeState& state, PanelChromeActions actions, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (state.slashCommands.isEmpty()) {
        auto* hint = ChromeGlyph::text(
            StringTable::localized(QStringLiteral(
                "No matching command. Type /dup, /organize, /vault, /screenshots, /clean, /bins, /settings, /code, /shield")),
            AppTypography::system(12), SystemColors::secondary());
        hint->setObjectName(QStringLiteral("slashHint"));
        auto* line = new QHBoxLayout;
        line->setContentsMargins(16, 12, 16, 12);
        line->addWidget(hint);
        line->addStretch(1);
        column->addLayout(line);
        return;
    }
    auto* scroll = new QScrollArea;
    m_scroll = scroll;
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none}"));
    scroll->viewport()->setStyleSheet(QStringLiteral("background:transparent"));
    ScrollerSuppression::install(scroll);
    auto* list = new QWidget;
    list->setStyleSheet(QStringLiteral("background:transparent"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(10, 6, 10, 6);
    rows->setSpacing(2);
    const int selected = state.selectedSlashCommandIndex;
    // An index outside the list leaves m_highlighted empty, and an empty optional equals no row
    // number, so no row starts out highlighted.
    if (selected >= 0 && selected < state.slashCommands.size()) m_highlighted = selected;
    for (int index = 0; index < state.slashCommands.size(); ++index) {
        const auto& command = state.slashCommands[index];
        CommandListRow::Content content;
        content.style = CommandListRow::Style::slash;
        content.symbol = command.symbol;
        content.title = command.title;
        content.badge = command.trigger;
        content.detail = command.detail;
        auto* row = new CommandListRow(content, m_highlighted == index);
        // Each row's handler keeps its own copy of the callback, since the actions parameter is
        // gone once the constructor returns.
        auto execute = actions.executeSlashCommand;
        connect(row, &CommandListRow::clicked, this, [execute, index] {
            if (execute) execute(index);
        });
        rows->addWidget(row);
        m_rows << row;
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll);
}

void SlashCommandList::setSelectedIndex(int index) {
    // With three rows, 0 to 2 highlight a row; -1 or 3 clears the highlight and leaves the scroll
    // position alone.
    const std::optional<int> highlighted = index >= 0 && index < m_rows.size() ? std::optional<int>(index) : std::nullopt;
    if (highlighted == m_highlighted) return;
    m_highlighted = highlighted;
    // Telling every row clears the old highlight in the same pass that sets the new one.
    for (int row = 0; row < m_rows.size(); ++row)
        static_cast<CommandListRow*>(m_rows[row])->setHighlighted(m_highlighted == row);
    if (m_scroll && m_highlighted) m_scroll->ensureWidgetVisible(m_rows[*m_highlighted], 0, 0);
}
