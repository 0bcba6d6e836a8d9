// CodeResultsList: the code results, one row each.
#include "results/CodeResultsList.h"

#include "studio/SearchModel.h"
#include "studiowindow/StudioWindowContext.h"

#include <QListWidget>
#include <QVBoxLayout>

// Shows the code results as a list of file names that fills the widget. It starts empty; reload()
// rebuilds it from the model's ranked results in display order.
CodeResultsList::CodeResultsList(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("codeResultsList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}

void CodeResultsList::reload()
{
    // Rows are appended below, so without clearing a second reload would list them twice.
    m_list->clear();
    const SearchModel& search = m_context.search;
    for (const ResultRow& row : search.displayOrder(search.results().ranked)) m_list->addItem(row.name);
}
