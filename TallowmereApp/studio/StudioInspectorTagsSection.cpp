// Outline: keeps the row and its tags until the chips and menu exist.
#include "studio/StudioInspectorTagsSection.h"

StudioInspectorTagsSection::StudioInspectorTagsSection(SearchModel& search, QWidget* parent)
    : QWidget(parent), m_search(search)
{
}

void StudioInspectorTagsSection::setRow(const ResultRow& row, bool isPrivacyShieldActive)
{
    m_row = row;
    m_shieldActive = isPrivacyShieldActive;
}

void StudioInspectorTagsSection::setTags(const std::vector<FileTag>& tags)
{
    m_tags = tags;
}
