// Draws the first-run window on each step and the model step in each
// download phase, light and dark, the way the window shows them; checks that
// every picture is the 740 x 500 canvas holding drawn content and, when
// TALLOWMERE_SHOTS names a folder, writes the pictures there
// (onboarding-<state>-<light|dark>.png) for a look by eye.
#include "OnboardingViewRig.h"

#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"

#include "support/TestSupport.h"
#include <QApplication>
#include <QImage>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using ShotStep = OnboardingState::Step;
using Model = OnboardingViewRig::Model;


struct Shot {
    const char* name;
    ShotStep step;
    Model model;
};

TEST(OnboardingViewShots, EveryStepAndModelPhaseInBothAppearances) {
    const Shot shots[] = {
        {"welcome", ShotStep::welcome, Model::needed},       {"folders", ShotStep::folders, Model::needed},
        {"model-needed", ShotStep::model, Model::needed},    {"model-downloading", ShotStep::model, Model::downloading},
        {"model-verifying", ShotStep::model, Model::verifying}, {"model-failed", ShotStep::model, Model::failed},
        {"model-ready", ShotStep::model, Model::ready},      {"ready", ShotStep::ready, Model::ready},
        {"ready-tested", ShotStep::ready, Model::ready},
    };
    const QString outDir = QString::fromLocal8Bit(qgetenv("TALLOWMERE_SHOTS"));
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        for (const Shot& shot : shots) {
            SCOPED_TRACE(std::string(shot.name) + " " + look);
            OnboardingViewRig rig(shot.model);
            // Six folders: the list scrolls; one long name, one switched off.
            rig.addFolders({QStringLiteral("Desktop"), QStringLiteral("Documents"), QStringLiteral("Downloads"),
                            QStringLiteral("Pictures"), QStringLiteral("Music"),
                            QStringLiteral("Minutes and receipts of the harbour committee, 2019 to 2024")});
            rig.state->folders().setFolder(rig.folder(QStringLiteral("Music")), false);
            rig.state->prepareAccessRows();
            rig.state->go(shot.step);
            OnboardingView view(*rig.state);
            view.show();
            if (QLatin1String(shot.name) == QLatin1String("ready-tested")) {
                // The hot key pressed while the step shows; its check mark fades in.
                ASSERT_TRUE(bool(rig.app->hotkeyTester));
                rig.app->hotkeyTester();
                ASSERT_TRUE(OnboardingViewRig::spinUntil([&] {
                    const auto marks = view.findChildren<QWidget*>();
                    return std::none_of(marks.begin(), marks.end(), [](QWidget* w) { return w->graphicsEffect(); });
                }));
            }
            for (int pass = 0; pass < 4; ++pass) QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QImage picture = view.grab().toImage();
            EXPECT_EQ(picture.size() / picture.devicePixelRatio(), QSize(740, 500));
            EXPECT_GE(distinctColours(picture, 24), 24);
            if (!outDir.isEmpty())
                picture.save(outDir + QStringLiteral("/onboarding-%1-%2.png").arg(QLatin1String(shot.name), QLatin1String(look)));
        }
    }
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}

} // namespace
