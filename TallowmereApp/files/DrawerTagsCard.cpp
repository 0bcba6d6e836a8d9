/*
 * Keeps its own row, replaced by setRow(), under a card with a fixed title and symbol name.
 */
#include "files/DrawerTagsCard.h"

DrawerTagsCard::DrawerTagsCard(const ResultRow& row, QWidget* parent)
    : DrawerCard(QStringLiteral("Finder Tags"), QStringLiteral("tag"), parent), m_row(row)
{
}

DrawerTagsCard::~DrawerTagsCard() = default;

void DrawerTagsCard::setRow(const ResultRow& row) { m_row = row; }

QStringList DrawerTagsCard::shownTags() const { return {}; }
