// Photographs a canvas page in light and dark for the picture tests: sets the
// appearance, lets `prepare` rebuild the page for it, waits for the layout
// and pictures to settle, checks that the picture holds drawn content and,
// when TALLOWMERE_SHOTS names a folder, writes <name>-<light|dark>.png there.
#pragma once

#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "studiowindow/StudioWindowRig.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QThreadPool>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

inline void shootCanvasPage(QWidget& host, const QString& name, const std::function<void()>& prepare,
                            int minimumColours)
{
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        SCOPED_TRACE(name.toStdString() + " " + look);
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, Tokens::tokenBg().resolve(appearance));
        host.setPalette(palette);
        if (prepare) prepare();
        StudioWindowRig::spinUntil([] { return false; }, 400);  // redraws, thumbnails, motion
        const QImage shot = host.grab().toImage();
        EXPECT_GE(distinctColours(shot, minimumColours), minimumColours);
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/%1-%2.png").arg(name, QString::fromLatin1(look)));
        }
    }
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
    QThreadPool::globalInstance()->waitForDone(10'000);
}
