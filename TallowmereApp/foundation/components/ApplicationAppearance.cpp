// The Qt palette and style that follow the application's appearance.
#include "components/ApplicationAppearance.h"

#include "components/ApplicationStyle.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace ApplicationAppearance {

namespace {

QPalette darkPalette() {
    QPalette p;
    const QColor window(0x2b, 0x2b, 0x2e), base(0x1e, 0x1e, 0x20), text(0xec, 0xec, 0xee);
    const QColor disabled(0x77, 0x77, 0x7c);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window.lighter(110));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x7e, 0xe8));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x6a, 0xa8, 0xff));
    // The secondary labels that use the role sit on cards and on rows lit
    // under the pointer too (#414143): 4.5:1 there as well.
    p.setColor(QPalette::PlaceholderText, QColor(0xb0, 0xb0, 0xb4));
    p.setColor(QPalette::Mid, QColor(0x55, 0x55, 0x5a));
    p.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x1a));
    p.setColor(QPalette::Light, QColor(0x4a, 0x4a, 0x4f));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    return p;
}

QStyle* fusion() {
    static QPointer<QStyle> style;
    if (!style) {
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
            style = new ApplicationStyle(fusion);
            QApplication::setStyle(style);  // the application owns it from here
        }
    }
    return style;
}

} // namespace

QPalette palette(Appearance appearance) {
    if (appearance == Appearance::dark)
        return darkPalette();
    QStyle* style = fusion();
    QPalette light = style ? style->standardPalette() : QPalette(QColor(0xef, 0xef, 0xef));
    // Fusion's half-transparent placeholder grey reads at 4:1 on white; the
    // secondary labels that use the role (the drawer's row names) need 4.5:1,
    // also on a card's fill (#d7d7d7) and on a row lit under the pointer.
    light.setColor(QPalette::PlaceholderText, QColor(0x59, 0x59, 0x59));
    return light;
}

void apply(Appearance appearance) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    fusion();
    const QPalette colours = palette(appearance);
    QApplication::setPalette(colours);
    for (QWidget* window : QApplication::topLevelWidgets())
        window->setPalette(colours);
    // Custom views resolve their tokens when they paint; everything paints
    // again, so no window keeps the colours of the old appearance.
    for (QWidget* widget : QApplication::allWidgets())
        widget->update();
}

void follow(PlatformFlags& flags) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    static QSet<PlatformFlags*> followed;
    if (!followed.contains(&flags)) {
        followed.insert(&flags);
        QObject::connect(&flags, &QObject::destroyed, [&flags] { followed.remove(&flags); });
        QObject::connect(&flags, &PlatformFlags::appearanceChanged, qApp, [](Appearance value) { apply(value); });
    }
    apply(flags.appearance());
}

void choose(AppearanceMode mode) {
    // One source of light and dark: the shared flags settle the appearance
    // (this choice, else the desktop's colour scheme) and the Qt palette and
    // the design colours both follow them, also through later changes.
    std::optional<Appearance> chosen;
    if (mode == AppearanceMode::dark) chosen = Appearance::dark;
    else if (mode == AppearanceMode::light) chosen = Appearance::light;
    PlatformFlags::shared().setChosenAppearance(chosen);
    follow();
}

} // namespace ApplicationAppearance
