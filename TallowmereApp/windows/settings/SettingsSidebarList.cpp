// SettingsSidebarList: search field, tab groups and results of the settings page.
#include "settings/SettingsSidebarList.h"

#include "Platform/StringTable.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Surfaces.h"
#include "components/TactileButton.h"
#include "settings/SettingsListRow.h"
#include "settings/SettingsText.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace ComponentPainter;
using StringTable::localized;

namespace {

// The capsule behind the search field: the search token fill, and a thin
// border in the accent colour while the field has the focus.
class SearchCapsule : public QWidget {
public:
    explicit SearchCapsule(QWidget* parent) : QWidget(parent) {}
    QLineEdit* field = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The field is null until the sidebar's constructor assigns it; until then the capsule
        // paints as unfocused.
        const bool focused = field && field->hasFocus();
        fillAndStroke(painter, capsule(QRectF(rect())), color(Tokens::tokenSearch()),
                      focused ? color(SystemColors::accent(), 0.45) : color(SystemColors::primary(), 0.08), 0.5);
        // The glyph takes 10 to 22 from the leading edge. The field's left margin of 28 leaves a
        // gap of 6 after it, so the two places must change together.
        symbol(painter, QStringLiteral("magnifyingglass"), QRectF(10, 0, 12, height()), 11,
               color(SystemColors::secondary()));
    }
};

// For a space, a tab, "font size" and a space, start stops at 2 and end at 11, giving "font size".
// When all is blank, start reaches end and the result is empty.
QString trimmedBlanks(const QString& text)
{
    // Spaces and tabs only: a line break stays part of the query.
    qsizetype start = 0, end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.mid(start, end - start);
}

} // namespace

// Builds the search field above the scrolling list, then connects the signals and fills the list
// last, because rebuild() needs the field, the list and its layout.
SettingsSidebarList::SettingsSidebarList(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsSidebar"));
    setFixedWidth(columnWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* box = new SearchCapsule(this);
    m_fieldBox = box;
    box->setFixedHeight(28);
    box->setToolTip(localized(QStringLiteral("Search settings (⌘F)")));
    auto* fieldRow = new QHBoxLayout(box);
    // The magnifying glass is painted at the leading end.
    fieldRow->setContentsMargins(10 + 12 + 6, 0, 10, 0);
    fieldRow->setSpacing(6);
    m_field = new QLineEdit(box);
    box->field = m_field;
    m_field->setObjectName(QStringLiteral("settingsSearchField"));
    m_field->setFrame(false);
    m_field->setPlaceholderText(localized(QStringLiteral("Search")));
    m_field->setAccessibleName(localized(QStringLiteral("Search settings")));
    m_field->setFont(AppTypography::system(13));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    {
        QPalette colours = m_field->palette();
        // A transparent base lets the capsule's own fill show through the line edit.
        colours.setColor(QPalette::Base, Qt::transparent);
        m_field->setPalette(colours);
    }
    fieldRow->addWidget(m_field, 1);
    m_clear = new TactileButton(QSize(14, 14), std::nullopt, [](QPainter& painter, const QRectF& rect, bool) {
        symbol(painter, QStringLiteral("xmark.circle.fill"), rect, 11, color(SystemColors::secondary()));
    }, box);
    m_clear->setObjectName(QStringLiteral("settingsSearchClear"));
    m_clear->setToolTip(localized(QStringLiteral("Clear")));
    m_clear->setAccessibleName(localized(QStringLiteral("Clear search")));
    m_clear->hide();
    fieldRow->addWidget(m_clear);
    auto* fieldHolder = new QHBoxLayout;
    fieldHolder->setContentsMargins(10, 12, 10, 8);
    fieldHolder->addWidget(box);
    column->addLayout(fieldHolder);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hiding the bars does not stop scrolling: the wheel and scrollResultIntoView() still move the
    // list.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget(m_scroll);
    m_list->setAutoFillBackground(false);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(10, 0, 10, 12);
    m_listLayout->setSpacing(1);
    m_scroll->setWidget(m_list);
    ScrollerSuppression::install(m_scroll);
    column->addWidget(m_scroll, 1);

    // The single path for every change of text, whether typed, cleared or set by setQuery(). The
    // index goes back to 0 before rebuild(), which reads it to mark a row, and queryChanged comes
    // last so that listeners find the new rows in place. The text is sent untrimmed.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        m_resultIndex = 0;
        rebuild();
        Q_EMIT queryChanged(text);
    });
    connect(m_field, &QLineEdit::returnPressed, this, &SettingsSidebarList::openSelection);
    // Clearing the field fires textChanged, which brings the tabs back and hides this button.
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_field->clear(); });
    // The filter lets the arrow keys move the list's selection while the focus stays in the field.
    m_field->installEventFilter(this);
    rebuild();
}

// The numbers only matter by comparison: rebuild() inserts a gap where the group differs from that
// of the tab before.
int SettingsSidebarList::group(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general:
    case SettingsTab::results:
    case SettingsTab::menuBar:
    case SettingsTab::shortcuts: return 0;
    case SettingsTab::folders:
    case SettingsTab::code:
    case SettingsTab::capture: return 1;
    case SettingsTab::privacy:
    case SettingsTab::engine:
    case SettingsTab::storage: return 2;
    }
    return 0;
}

void SettingsSidebarList::setSelected(SettingsTab tab)
{
    if (tab == m_selected) return;
    // Recorded even during a search, when no tab rows exist; rebuild() applies it once the search
    // ends. No signal is sent, so an owner can call this while handling selectRequested without
    // starting a loop.
    m_selected = tab;
    if (!isSearching()) refreshTabRows();
}

// The tab rows stay the same widgets while only their selection or badges
// change: rows made anew under a resting pointer would light whichever row
// the pointer met while the list was being laid out, and the row truly
// under it would stay dark until the pointer moved.
void SettingsSidebarList::refreshTabRows()
{
    const QList<SettingsListRow*> shown = rows();
    // Row n is taken to stand for tab n of SettingsTabs::all. Another count means the rows are not
    // the full set of tabs, so they are made anew. Callers check first that no search is running.
    if (shown.size() != int(SettingsTabs::all.size())) return rebuild();
    for (int at = 0; at < shown.size(); ++at) {
        const SettingsTab tab = SettingsTabs::all[size_t(at)];
        shown[at]->setSelected(tab == m_selected);
        // The badge function may be empty, and then no row has a badge.
        shown[at]->setBadge(m_badge ? m_badge(tab) : std::nullopt);
    }
}

void SettingsSidebarList::setEntries(std::vector<SettingsEntry> entries)
{
    // An equal list changes nothing, which spares the result rows a needless rebuild.
    if (entries == m_entries) return;
    // The highlighted position is kept: a position outside the new list
    // highlights nothing until the next arrow key brings it back.
    m_entries = std::move(entries);
    // Tab rows do not depend on the entries, so without a search there is nothing to redraw.
    if (isSearching()) rebuild();
}

void SettingsSidebarList::setBadge(BadgeFunction badge)
{
    // The function is kept and asked again on each refresh, so a changed count needs only
    // refreshBadges().
    m_badge = std::move(badge);
    refreshBadges();
}

void SettingsSidebarList::refreshBadges()
{
    if (!isSearching()) refreshTabRows();
}

QString SettingsSidebarList::query() const { return m_field->text(); }

void SettingsSidebarList::setQuery(const QString& query)
{
    // setText() would move the cursor and drop the undo history even for the same text, which
    // would disturb someone typing.
    if (query != m_field->text()) m_field->setText(query);
}

void SettingsSidebarList::focusSearch()
{
    m_field->setFocus(Qt::ShortcutFocusReason);
    // With the old query selected, the first key typed replaces it.
    m_field->selectAll();
}

bool SettingsSidebarList::isSearchFocused() const { return m_field->hasFocus(); }

// Two spaces alone do not count as a search: the tabs stay, although the clear button shows
// because the field is not empty.
bool SettingsSidebarList::isSearching(const QString& query) { return !trimmedBlanks(query).isEmpty(); }

bool SettingsSidebarList::isSearching() const { return isSearching(m_field->text()); }

std::vector<SettingsEntry> SettingsSidebarList::matches() const
{
    if (!isSearching()) return {};
    // Worked out afresh on each call. Positions in this list are what m_resultIndex refers to, so
    // openSelection(), move() and rebuild() must all go through here.
    return SettingsCatalog::matches(m_field->text(), m_entries);
}

void SettingsSidebarList::openSelection()
{
    if (!isSearching()) return;
    const std::vector<SettingsEntry> found = matches();
    // The index can lie outside the list when nothing matches or after setEntries() brought a
    // shorter one; Return then does nothing.
    if (m_resultIndex < 0 || m_resultIndex >= int(found.size())) return;
    Q_EMIT revealRequested(found[size_t(m_resultIndex)]);
}

// Moves the highlight among results during a search, otherwise asks for the neighbouring tab.
// Returns whether there was something to move in, which the event filter uses to decide if the key
// is consumed.
bool SettingsSidebarList::move(int step)
{
    if (isSearching()) {
        const std::vector<SettingsEntry> found = matches();
        if (found.empty()) return false;
        // Clamped, so it does not wrap: on the last of 5 results, index 4, Down stays at 4. If the
        // list has since shrunk to 2, Up gives 3, clamped to 1, a valid row again.
        const int index = std::clamp(m_resultIndex + step, 0, int(found.size()) - 1);
        if (index != m_resultIndex) {
            m_resultIndex = index;
            rebuild();
        }
        // Done even when the index did not change, since the highlighted row may have been
        // scrolled out of view.
        scrollResultIntoView();
        return true;
    }
    const auto& tabs = SettingsTabs::all;
    const auto at = std::find(tabs.begin(), tabs.end(), m_selected);
    if (at == tabs.end()) return false;
    const int index = std::clamp(int(at - tabs.begin()) + step, 0, int(tabs.size()) - 1);
    // m_selected is left alone here; the new tab is marked once the owner calls setSelected(). At
    // either end the current tab is requested again.
    Q_EMIT selectRequested(tabs[size_t(index)]);
    return true;
}

bool SettingsSidebarList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        // The capsule's border depends on the field's focus, but only the field receives these
        // events, so the capsule has to be repainted from here.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) m_fieldBox->update();
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // On macOS the arrow keys carry the keypad modifier, so it is accepted too.
            // Combinations such as Shift+Down go on to the field.
            if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
                if (key->key() == Qt::Key_Down) return move(+1);
                if (key->key() == Qt::Key_Up) return move(-1);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* SettingsSidebarList::clearButton() const { return m_clear; }

QList<SettingsListRow*> SettingsSidebarList::rows() const
{
    // Only direct children count, in the order they were created, which matches the order on
    // screen. This works because rebuild() detaches old rows at once.
    return m_list->findChildren<SettingsListRow*>(QString(), Qt::FindDirectChildrenOnly);
}

QString SettingsSidebarList::noMatchText() const { return m_noMatch ? m_noMatch->fullText() : QString(); }

void SettingsSidebarList::rebuild()
{
    // Empties the list, then fills it with results, a no-match text or the tabs, depending on the
    // query.
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // Deletion is deferred because a rebuild can be set off by a click on one of these
            // rows, which must outlive its own signal.
            widget->deleteLater();
            // Detached now, since until it is deleted the old row would still be a child of m_list
            // and rows() would count it.
            widget->setParent(nullptr);
        }
        delete item;
    }
    // The text it pointed to is among the widgets just discarded; without the reset noMatchText()
    // would read a dead object.
    m_noMatch = nullptr;
    if (isSearching()) {
        const std::vector<SettingsEntry> found = matches();
        if (found.empty()) {
            // The query is put in after the lookup, so the string table sees the fixed key with
            // its placeholder.
            m_noMatch = new SettingsText(localized(QStringLiteral("No settings match “%@”")).replace(QStringLiteral("%@"), m_field->text()),
                                         AppTypography::system(12), SystemColors::secondary(), 1.0,
                                         SettingsText::Lines::wrap, m_list);
            m_noMatch->setContentsMargins(8, 8, 8, 0);
            m_listLayout->addWidget(m_noMatch);
        }
        for (size_t i = 0; i < found.size(); ++i) {
            // A copy, because the click handler below captures the entry and outlives the found
            // list.
            const SettingsEntry entry = found[i];
            const int position = int(i);
            auto* row = new SettingsListRow(SettingsTabs::symbol(entry.tab), entry.title, SettingsTabs::title(entry.tab),
                                            std::nullopt, position == m_resultIndex, {}, m_list);
            row->setObjectName(QStringLiteral("settingsResult.") + entry.id);
            // Highlight first, then reveal; the query stays as it is.
            connect(row, &QAbstractButton::clicked, this, [this, position, entry] {
                if (m_resultIndex != position) {
                    m_resultIndex = position;
                    const QList<SettingsListRow*> shown = rows();
                    // Marks the rows in place instead of rebuilding, so the clicked row stays
                    // alive and under the pointer.
                    for (int at = 0; at < shown.size(); ++at) shown[at]->setSelected(at == position);
                }
                Q_EMIT revealRequested(entry);
            });
            m_listLayout->addWidget(row);
        }
    } else {
        int lastGroup = 0;
        for (SettingsTab tab : SettingsTabs::all) {
            // Counting starts at group 0, so no gap stands above a first tab of that group.
            if (group(tab) != lastGroup) {
                m_listLayout->addSpacing(groupGap);
                lastGroup = group(tab);
            }
            auto* row = new SettingsListRow(SettingsTabs::symbol(tab), SettingsTabs::title(tab), std::nullopt,
                                            m_badge ? m_badge(tab) : std::nullopt, tab == m_selected,
                                            [this, tab] { Q_EMIT selectRequested(tab); }, m_list);
            row->setObjectName(QStringLiteral("settingsTab.") + SettingsTabs::rawValue(tab));
            m_listLayout->addWidget(row);
        }
    }
    // Takes the space left over, keeping a short list at the top instead of spread over the
    // height.
    m_listLayout->addStretch(1);
}

void SettingsSidebarList::scrollResultIntoView()
{
    const QList<SettingsListRow*> list = rows();
    // Also covers the no-match text, which is not a SettingsListRow, so the list is empty then.
    if (m_resultIndex < 0 || m_resultIndex >= list.size()) return;
    // After move() has rebuilt the list, the new rows have no positions until the layout runs.
    // Forcing it now gives the next line real geometry to scroll to.
    m_list->layout()->activate();
    m_scroll->ensureWidgetVisible(list[m_resultIndex], 0, 0);
}
