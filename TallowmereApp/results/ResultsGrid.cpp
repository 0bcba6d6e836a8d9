// ResultsGrid: the model's results in the shared card grid.
#include "results/ResultsGrid.h"

#include "canvas/CardGridView.h"
#include "studio/SearchModel.h"
#include "studiowindow/StudioWindowContext.h"

#include <QVBoxLayout>

// The grid is a child of this widget, which owns it, and fills it to the edges.
ResultsGrid::ResultsGrid(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_grid(new CardGridView(context, this))
{
    setObjectName(QStringLiteral("resultsGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

void ResultsGrid::reload()
{
    // The rows are read afresh from the model at each call, and the ranked results pass through
    // displayOrder first, so the cards follow the model's display order.
    const SearchModel& search = m_context.search;
    m_grid->setRows(search.displayOrder(search.results().ranked));
}
