// Outline: the column shows the row's name until its sections exist.
#include "studio/StudioColumnInspectorView.h"

#include <QLabel>
#include <QVBoxLayout>

// Builds a column with one label for the row's name and keeps its own copy of the row, so the
// caller's may go away. The search model is held by reference and must outlive the view.
StudioColumnInspectorView::StudioColumnInspectorView(const ResultRow& row, bool isPrivacyShieldActive,
                                                     SearchModel& search, bool showsHeroPreview, QWidget* parent)
    : QWidget(parent), m_row(row), m_shieldActive(isPrivacyShieldActive), m_search(search),
      m_showsHeroPreview(showsHeroPreview)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(row.name, this));
}

void StudioColumnInspectorView::setRow(const ResultRow& row, bool isPrivacyShieldActive)
{
    m_row = row;
    m_shieldActive = isPrivacyShieldActive;
}
