// The settings catalogue's rows and the settings search's ranking.
#include "settings/SettingsCatalog.h"

#include <gtest/gtest.h>

namespace {

QStringList ids(const std::vector<SettingsEntry>& entries)
{
    QStringList out;
    for (const SettingsEntry& entry : entries) out << entry.id;
    return out;
}

} // namespace

TEST(SettingsCatalogTest, DockFindsItsTitleBeforeASubtitleMention)
{
    const QStringList found = ids(SettingsCatalog::matches(QStringLiteral(" Dock "), SettingsCatalog::all()));
    ASSERT_GE(found.size(), 2);
    EXPECT_EQ(found.at(0), QStringLiteral("dockIcon"));
    EXPECT_EQ(found.at(1), QStringLiteral("menuBarIcon"));
}
