// A deferred icon is made once, when it or a copy is first drawn, and the
// style's overflow icons made so are the base style's own.
#include "components/ApplicationStyle.h"
#include "components/DeferredIcon.h"

#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <gtest/gtest.h>

TEST(DeferredIcon, isMadeOnceWhenFirstDrawn)
{
    int made = 0;
    const QIcon icon = DeferredIcon::make([&] {
        ++made;
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        return QIcon(pixmap);
    });
    const QIcon copy = icon;
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(made, 0) << "not made by a copy or a look at whether there is one";
    EXPECT_EQ(copy.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(made, 1);
}

// The overflow buttons show the base style's own icon, drawn later.
TEST(DeferredIcon, theOverflowIconsAreTheBaseStylesIcons)
{
    ApplicationStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const QStyle::StandardPixmap which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(int(which));
        const QImage drawn = style.standardIcon(which).pixmap(16, 16).toImage();
        const QImage base = style.baseStyle()->standardIcon(which).pixmap(16, 16).toImage();
        ASSERT_FALSE(base.isNull());
        EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32), base.convertToFormat(QImage::Format_ARGB32));
    }
}
