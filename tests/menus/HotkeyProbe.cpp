// A small program for the hot-key check under Xvfb: grabs the combination
// given as its argument with GlobalHotkey, says "registered <display>",
// "refused" or "unavailable: <reason>", and with --presses N prints "pressed"
// for each press and exits after the Nth (status 3 after 15 s without them).
#include "menus/GlobalHotkey.h"

#include <QGuiApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: hotkey-probe SPEC [--presses N]\n");
        return 2;
    }
    const auto combo = KeyCombo::parse(arguments[1]);
    if (!combo) {
        std::printf("unparsable\n");
        return 2;
    }
    if (const auto reason = GlobalHotkey::availability()) {
        std::printf("unavailable: %s\n", qPrintable(*reason));
        return 4;
    }
    const qsizetype at = arguments.indexOf(QStringLiteral("--presses"));
    const int wanted = at > 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : 0;
    int presses = 0;
    auto hotkey = GlobalHotkey::create(*combo, [&] {
        std::printf("pressed\n");
        std::fflush(stdout);
        if (++presses >= wanted) app.quit();
    });
    if (!hotkey) {
        std::printf("refused\n");
        return 1;
    }
    std::printf("registered %s\n", qPrintable(combo->display()));
    std::fflush(stdout);
    if (wanted == 0) return 0;
    QTimer::singleShot(15000, &app, [&] { app.exit(3); });
    return app.exec();
}
