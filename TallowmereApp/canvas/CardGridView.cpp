/*
 * Keeps the grid's cards as a list of sections, whichever setter hands them over, and asks the
 * viewport to repaint after each replacement.
 */
#include "canvas/CardGridView.h"

#include "studiowindow/StudioWindowContext.h"

// Outline: layout, painting and input come with the grid.

CardGridView::CardGridView(StudioWindowContext& context, QWidget* parent)
    : QAbstractScrollArea(parent), m_context(context)
{
}

void CardGridView::setRows(std::vector<ResultRow> rows)
{
    // A flat run is one section with an empty title, so rowCount() needs no second case.
    m_sections = {CardGridSection{QString(), std::move(rows)}};
    viewport()->update();
}

void CardGridView::setSections(std::vector<CardGridSection> sections)
{
    m_sections = std::move(sections);
    viewport()->update();
}

void CardGridView::setMenuExtender(std::function<void(QMenu&, const ResultRow&)> extender)
{
    m_menuExtender = std::move(extender);
}

int CardGridView::rowCount() const
{
    int count = 0;
    for (const CardGridSection& section : m_sections) count += int(section.rows.size());
    return count;
}
