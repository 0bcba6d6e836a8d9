/*
 * Holds what the drawer is given: an optional row, the shield and embedded flags, a close callback
 * and an extractor. The setters replace the row and the shield flag; the rest is set at
 * construction.
 */
#include "files/FileInfoDrawer.h"

#include "files/DrawerFooterBar.h"
#include "files/DrawerTagsCard.h"

FileInfoDrawer::FileInfoDrawer(std::optional<ResultRow> row, bool isPrivacyShieldActive, std::function<void()> onClose,
                               bool embedded, QWidget* parent)
    : FileInfoDrawer(std::move(row), isPrivacyShieldActive, std::move(onClose), embedded, Extractor{}, parent)
{
}

FileInfoDrawer::FileInfoDrawer(std::optional<ResultRow> row, bool isPrivacyShieldActive, std::function<void()> onClose,
                               bool embedded, Extractor extractor, QWidget* parent)
    : QWidget(parent), m_row(std::move(row)), m_shield(isPrivacyShieldActive), m_embedded(embedded),
      m_onClose(std::move(onClose)), m_extract(std::move(extractor))
{
    setMinimumWidth(minimumWidth);
}

FileInfoDrawer::~FileInfoDrawer() = default;

void FileInfoDrawer::setRow(const std::optional<ResultRow>& row) { m_row = row; }

void FileInfoDrawer::setPrivacyShieldActive(bool active) { m_shield = active; }

QStringList FileInfoDrawer::cardTitles() const { return {}; }

void FileInfoDrawer::startLoad() {}

void FileInfoDrawer::rebuild() {}
