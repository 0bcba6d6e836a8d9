// Privacy shield effects on the browsing window model's lists and the
// tracking of files the application renamed.
#include "studio/SearchModel.h"

void SearchModel::applyPrivacyShieldEffects(bool isActive)
{
    Q_UNUSED(isActive);
}

void SearchModel::handleFileRenamed(const QString& oldPath, const QString& newPath)
{
    Q_UNUSED(oldPath);
    Q_UNUSED(newPath);
}

ResultSet SearchModel::applyingRecentRenames(const ResultSet& set) const
{
    return set;
}
