// Icon themes: found in the search folders, loaded once, a missing or empty
// picture leaves the icon as it was and is looked for again next time.
#include "desktop/AppIconManager.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(AppIconManager, FindsLoadsOnceAndRetriesMisses) {
    TempFolder dir;
    AppIconManager manager({dir.path()});
    EXPECT_EQ(manager.image(AppIconTheme::skyCoral), std::nullopt);
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.file(filename(AppIconTheme::skyCoral)), "PNG"));
    EXPECT_TRUE(manager.image(AppIconTheme::skyCoral).has_value());
    const int loads = manager.loads();
    manager.image(AppIconTheme::skyCoral);
    EXPECT_EQ(manager.loads(), loads) << "a picture is loaded once";
    // A file that is no picture is not an icon.
    QFile broken(dir.file(filename(AppIconTheme::coralBlue)));
    broken.open(QIODevice::WriteOnly);
    broken.write("not a png");
    broken.close();
    EXPECT_EQ(manager.image(AppIconTheme::coralBlue), std::nullopt);
}

} // namespace
