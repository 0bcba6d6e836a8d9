// The browsing window model on the scripted engine: an equal assignment is
// stored silently, a different one is announced once.
#include "panel/PanelFakes.h"
#include "searchstate/SearchModel.h"

#include "Platform/UserDefaults.h"
#include "Platform/TempFolder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SearchModelState, EqualAssignmentsAreSilent)
{
    TempFolder dir;
    UserDefaults defaults(QStringLiteral("studio"), dir.path());
    FakeEngine engine;
    FakeClock clock;
    SearchModel model(engine, clock, defaults);
    std::vector<SearchModel::Field> announced;
    QObject::connect(&model, &SearchModel::changed, [&](SearchModel::Field field) { announced.push_back(field); });
    model.setShowsSidebar(true);
    EXPECT_TRUE(announced.empty());
    model.setShowsSidebar(false);
    EXPECT_EQ(announced, std::vector{SearchModel::Field::showsSidebar});
}
