// StudioStandInView: a search field and a row list over SearchModel.
#include "studio/StudioStandInView.h"

#include "components/StringTable.h"
#include "debug/DebugHooks.h"
#include "shell/AppLog.h"
#include "studio/SearchModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shows the model's visible rows in a plain list under a search field and a caption. User input
// goes to the model, and the display follows from its changed signal; the items keep only a row
// id, stored under this role, to find their row again. Refilling the list can fire the same
// signals as user input, so m_syncing is set during reloads and the selection handlers return
// early. Row reloads are gathered through a zero timer, while selection reloads run at once.
constexpr int rowIDRole = Qt::UserRole + 1;

} // namespace

StudioStandInView::StudioStandInView(SearchModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_field(new QLineEdit), m_list(new QListWidget), m_caption(new QLabel)
{
    setObjectName(QStringLiteral("studioStandIn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_field->setObjectName(QStringLiteral("studioSearchField"));
    m_field->setPlaceholderText(StringTable::localized(QStringLiteral("Search your files")));
    m_field->setClearButtonEnabled(true);
    m_field->setAccessibleName(StringTable::localized(QStringLiteral("Search")));
    m_field->setText(model.query());
    column->addWidget(m_field);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setStyleSheet(QStringLiteral("color: palette(placeholder-text);"));
    column->addWidget(m_caption);
    m_list->setObjectName(QStringLiteral("studioRows"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setUniformItemSizes(true);
    // A filter sees a key before the widget does, which lets eventFilter take Down from the field
    // and Delete and Ctrl+Z from the list.
    m_list->installEventFilter(this);
    m_field->installEventFilter(this);
    column->addWidget(m_list, 1);

    // textEdited fires for the user's edits but not for setText, so the query case below can write
    // the field without sending the text back to the model.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.setQuery(text); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (m_syncing || !item) return;
        const QString id = item->data(rowIDRole).toString();
        // visibleRows returns its own vector, which the loop keeps alive, so row stays valid even
        // if select changes the model. An id that is no longer visible matches nothing and the
        // click has no effect.
        for (const ResultRow& row : m_model.visibleRows())
            if (row.id == id) {
                m_model.select(row, QApplication::keyboardModifiers());
                break;
            }
    });
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // A mouse press changes the current item too. With a button down the row is left to
        // itemClicked, so one click does not select twice; what remains is mainly keyboard
        // movement.
        if (m_syncing || !item || QApplication::mouseButtons() != Qt::NoButton) return;
        const QString id = item->data(rowIDRole).toString();
        for (const ResultRow& row : m_model.visibleRows())
            if (row.id == id) {
                // Only Shift is passed on: Ctrl+Shift+Down extends like Shift+Down, and Ctrl+Down
                // counts as a plain move.
                m_model.select(row, QApplication::keyboardModifiers() & Qt::ShiftModifier);
                break;
            }
    });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (!item) return;
        const QString id = item->data(rowIDRole).toString();
        for (const ResultRow& row : m_model.visibleRows())
            if (row.id == id) {
                m_model.open(row);
                break;
            }
    });
    connect(&m_model, &SearchModel::changed, this, [this](SearchModel::Field field) {
        switch (field) {
        case SearchModel::Field::query:
            // setText moves the cursor to the end, so writing an equal text would disturb the user
            // in the middle of an edit.
            if (m_field->text() != m_model.query()) m_field->setText(m_model.query());
            break;
        case SearchModel::Field::selection:
        case SearchModel::Field::selectedIDs:
            reloadSelection();
            break;
        case SearchModel::Field::results:
        case SearchModel::Field::allRecentRows:
        case SearchModel::Field::showWeaker:
        case SearchModel::Field::sortOrder:
        case SearchModel::Field::groupMode:
        case SearchModel::Field::collapsedSections:
        case SearchModel::Field::hasResults:
        case SearchModel::Field::navSection:
        case SearchModel::Field::isSearchLoading:
        case SearchModel::Field::searchProblem:
            // One publication changes several fields: list the rows once.
            if (!m_reloadPending) {
                m_reloadPending = true;
                // The zero timer runs once control is back in the event loop. If results,
                // hasResults and isSearchLoading change in one go, three signals lead to one
                // reloadRows. The flag is cleared first, so a change signalled during the reload
                // queues another.
                QTimer::singleShot(0, this, [this] {
                    m_reloadPending = false;
                    reloadRows();
                });
            }
            break;
        default:
            break;
        }
    });
    // The signal reports later changes only, so the state the model already has is listed here.
    reloadRows();
}

void StudioStandInView::reloadRows()
{
    // Clearing and filling the list can move its current item; without the flag that would reach
    // the model as a selection by the user.
    m_syncing = true;
    m_list->clear();
    const std::vector<ResultRow> rows = m_model.visibleRows();
    for (const ResultRow& row : rows) {
        auto* item = new QListWidgetItem(row.name + QStringLiteral("  \u2014  ") + row.folder);
        item->setData(rowIDRole, row.id);
        item->setToolTip(row.url);
        m_list->addItem(item);
    }
    QString caption;
    // The first condition that holds decides: a failure hides the loading text, and loading hides
    // the count. With hasResults, 0, 1 and 7 rows give "No results", "1 result" and "7 results".
    if (m_model.searchProblem())
        caption = StringTable::localized(QStringLiteral("Search failed"));
    else if (m_model.isSearchLoading())
        caption = StringTable::localized(QStringLiteral("Searching\u2026"));
    else if (m_model.hasResults())
        caption = rows.empty()      ? StringTable::localized(QStringLiteral("No results"))
                  : rows.size() == 1 ? StringTable::localized(QStringLiteral("1 result"))
                                     : StringTable::localized(QStringLiteral("%1 results")).arg(rows.size());
    else
        caption = rows.size() == 1 ? StringTable::localized(QStringLiteral("1 file"))
                                   : StringTable::localized(QStringLiteral("%1 files")).arg(rows.size());
    m_caption->setText(caption);
    if (DebugHooks::logsStudioRows()) {
        QStringList names;
        for (std::size_t i = 0; i < rows.size() && i < 5; ++i) names << rows[i].name;
        AppLog::shared().write(QStringLiteral("debug: studio rows: ") + names.join(QStringLiteral(", ")));
    }
    // Clearing the list dropped its selection, so reloadSelection restores it from the model; that
    // method sets and releases the flag itself.
    m_syncing = false;
    reloadSelection();
}

void StudioStandInView::reloadSelection()
{
    m_syncing = true;
    const QSet<QString>& chosen = m_model.selectedIDs();
    const std::optional<QString> focus = m_model.selection();
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        const QString id = item->data(rowIDRole).toString();
        item->setSelected(chosen.contains(id) || (focus && *focus == id));
        // NoUpdate moves the current item without touching the selection; the plain call could
        // replace a selection of several rows with this one.
        if (focus && *focus == id) m_list->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    }
    m_syncing = false;
}

bool StudioStandInView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        // Down leaves the field for the first row, as in the grid.
        auto* key = static_cast<QKeyEvent*>(event);
        // With an empty list Down stays with the field. Otherwise the key is consumed, and the
        // list gets the focus along with the first row's selection.
        if (key->key() == Qt::Key_Down && m_list->count() > 0) {
            const QString id = m_list->item(0)->data(rowIDRole).toString();
            m_list->setFocus();
            for (const ResultRow& row : m_model.visibleRows())
                if (row.id == id) {
                    m_model.select(row);
                    break;
                }
            return true;
        }
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must match exactly, so Shift+Delete goes on to the list's own handling.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            m_model.trashSelected();
            return true;
        }
        // On macOS, Qt by default reports the Command key as ControlModifier, so this is Command+Z
        // there.
        if (key->key() == Qt::Key_Z && key->modifiers() == Qt::ControlModifier) {
            m_model.undoLastTrash();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
