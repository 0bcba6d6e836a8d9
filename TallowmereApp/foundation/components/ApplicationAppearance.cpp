// The Qt palette and style that follow the application's appearance.
#include "components/ApplicationAppearance.h"

#include "components/ApplicationStyle.h"

#include <QApplication>
#include <QEvent>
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

// Holds a widget's roles on one token. A child of the widget, so it goes
// with it.
class Tint : public QObject {
public:
    Tint(QWidget* widget, const TokenColor& token, const QList<QPalette::ColorRole>& roles)
        : QObject(widget), m_widget(widget), m_token(token), m_roles(roles) {
        setObjectName(QStringLiteral("appearanceTint"));
        widget->installEventFilter(this);
        QObject::connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { apply(); });
    }

    void set(const TokenColor& token, const QList<QPalette::ColorRole>& roles) {
        m_token = token;
        m_roles = roles;
        apply();
    }

    void apply() {
        const QColor ink = m_token.current();
        QPalette colours = m_widget->palette();
        bool same = true;
        for (const QPalette::ColorRole role : m_roles) {
            // Set in every group, so a window that loses focus keeps it.
            same = same && colours.isBrushSet(QPalette::Active, role) && colours.color(QPalette::Active, role) == ink
                   && colours.color(QPalette::Inactive, role) == ink;
            colours.setColor(role, ink);
        }
        if (!same) m_widget->setPalette(colours);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A style sheet set on the widget or above it polishes it again,
        // which puts back the palette saved at the last polish; the Polish
        // and StyleChange that follow are the moment to set the ink again.
        if (watched == m_widget && (event->type() == QEvent::StyleChange || event->type() == QEvent::Polish)) apply();
        return false;
    }

private:
    QWidget* m_widget;
    TokenColor m_token;
    QList<QPalette::ColorRole> m_roles;
};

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

void tint(QWidget* widget, const TokenColor& token, const QList<QPalette::ColorRole>& roles) {
    if (!widget) return;
    for (QObject* child : widget->children())
        if (auto* existing = dynamic_cast<Tint*>(child)) {
            existing->set(token, roles);
            return;
        }
    (new Tint(widget, token, roles))->apply();
}

} // namespace ApplicationAppearance
