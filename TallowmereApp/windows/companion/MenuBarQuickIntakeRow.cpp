// MenuBarQuickIntakeRow: the painted caption and two plain buttons.
#include "companion/MenuBarQuickIntakeRow.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/TactileButton.h"
#include "prefs/MenuBarPreferences.h"
#include "prefs/PrivacyShieldStore.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

constexpr double intakeSpacing = 8;
constexpr double radius = 7;

QFont captionFont() { return AppTypography::system(11, QFont::Medium); }
QFont snipFont() { return AppTypography::system(11, QFont::Medium); }
QString captionText() { return StringTable::localized(QStringLiteral("Drop file to burrow")); }
QString snipTitle() { return StringTable::localized(QStringLiteral("Snip")); }

double captionHeight() { return 5 + QFontMetricsF(captionFont()).height() + 5; }
double shieldSide() { return 6 + 12 + 6; }
double intakeRowHeight() {
    return std::max({captionHeight(), 5 + QFontMetricsF(snipFont()).height() + 5, shieldSide()});
}

// The plain button's plate: a faint fill that deepens on hover and a hairline.
void plate(QPainter& painter, const QRectF& rect, bool hovered, const QColor& border) {
    ComponentPainter::fillAndStroke(painter, ComponentPainter::rounded(rect, radius),
                                    ComponentPainter::color(SystemColors::primary(), hovered ? 0.12 : 0.05), border);
}

} // namespace

MenuBarQuickIntakeRow::MenuBarQuickIntakeRow(std::function<void()> onSnipText, QWidget* parent)
    : QWidget(parent), m_onSnipText(std::move(onSnipText)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAcceptDrops(false);

    const double snipWidth = 8 + 11.5 + 4 + ComponentPainter::textWidth(snipTitle(), snipFont()) + 8;
    const double snipHeight = 5 + QFontMetricsF(snipFont()).height() + 5;
    m_snip = new TactileButton(QSize(int(std::ceil(snipWidth)), int(std::ceil(snipHeight))), std::nullopt,
                               [](QPainter& painter, const QRectF& rect, bool hovered) {
        plate(painter, rect, hovered, ComponentPainter::color(SystemColors::primary(), 0.08));
        const QColor ink = ComponentPainter::color(SystemColors::primary());
        const QRectF inner = rect.adjusted(8, 0, -8, 0);
        ComponentPainter::symbol(painter, QStringLiteral("text.viewfinder"), QRectF(inner.left(), inner.top(), 11.5, inner.height()),
                                 11.5, ink);
        ComponentPainter::text(painter, inner.adjusted(11.5 + 4, 0, 0, 0), snipTitle(), snipFont(), ink);
    }, this);
    m_snip->setShape(TactileButton::Shape::rectangle);
    m_snip->setObjectName(QStringLiteral("snip"));
    m_snip->setToolTip(StringTable::localized(QStringLiteral("Snip area on screen and copy recognized text to clipboard")));
    connect(m_snip, &QAbstractButton::clicked, this, [this] {
        if (m_onSnipText) m_onSnipText();
    });

    if (MenuBarPreferences::showPrivacyShield()) {
        const int side = int(shieldSide());
        m_shield = new TactileButton(QSize(side, side), std::nullopt, [](QPainter& painter, const QRectF& rect, bool hovered) {
            const bool active = PrivacyShieldStore::shared().isActive();
            plate(painter, rect, hovered,
                  active ? ComponentPainter::color(SystemColors::accent(), 0.3)
                         : ComponentPainter::color(SystemColors::primary(), 0.08));
            ComponentPainter::symbol(painter, shieldSymbol(active), rect, 12,
                                     ComponentPainter::color(active ? SystemColors::accent() : SystemColors::secondary()));
        }, this);
        m_shield->setShape(TactileButton::Shape::rectangle);
        m_shield->setObjectName(QStringLiteral("shield"));
        connect(m_shield, &QAbstractButton::clicked, this, [] {
            PrivacyShieldStore& shield = PrivacyShieldStore::shared();
            shield.setIsActive(!shield.isActive());
        });
        connect(&PrivacyShieldStore::shared(), &PrivacyShieldStore::isActiveChanged, this,
                &MenuBarQuickIntakeRow::shieldChanged);
        shieldChanged();
    }
    setFixedHeight(int(std::ceil(intakeRowHeight())));
}

QString MenuBarQuickIntakeRow::shieldSymbol(bool active) {
    return active ? QStringLiteral("shield.lefthalf.filled") : QStringLiteral("shield");
}

QString MenuBarQuickIntakeRow::shieldToolTip(bool active) {
    return StringTable::localized(active ? QStringLiteral("Privacy Shield is Active (click to disable)")
                                         : QStringLiteral("Privacy Shield is Disabled (click to enable)"));
}

void MenuBarQuickIntakeRow::shieldChanged() {
    m_shield->setToolTip(shieldToolTip(PrivacyShieldStore::shared().isActive()));
    m_shield->update();
}

int MenuBarQuickIntakeRow::captionWidth() const {
    int used = m_snip->width() + int(intakeSpacing);
    if (m_shield) used += m_shield->width() + int(intakeSpacing);
    return std::max(0, width() - used);
}

QSize MenuBarQuickIntakeRow::sizeHint() const {
    return {322, int(std::ceil(intakeRowHeight()))};
}

QSize MenuBarQuickIntakeRow::minimumSizeHint() const {
    int width = m_snip->width() + int(intakeSpacing) + 40;
    if (m_shield) width += m_shield->width() + int(intakeSpacing);
    return {width, int(std::ceil(intakeRowHeight()))};
}

void MenuBarQuickIntakeRow::placeChildren() {
    int right = width();
    if (m_shield) {
        right -= m_shield->width();
        m_shield->move(right, (height() - m_shield->height()) / 2);
        right -= int(intakeSpacing);
    }
    right -= m_snip->width();
    m_snip->move(right, (height() - m_snip->height()) / 2);
}

void MenuBarQuickIntakeRow::resizeEvent(QResizeEvent*) {
    placeChildren();
}

void MenuBarQuickIntakeRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double zoneHeight = captionHeight();
    const QRectF zone(0, (height() - zoneHeight) / 2, captionWidth(), zoneHeight);
    ComponentPainter::fillAndStroke(painter, ComponentPainter::rounded(zone, radius),
                                    ComponentPainter::color(SystemColors::controlBackground(), 0.35),
                                    ComponentPainter::color(SystemColors::primary(), 0.08));
    const QColor ink = ComponentPainter::color(SystemColors::secondary());
    const QRectF inner = zone.adjusted(9, 0, -9, 0);
    ComponentPainter::symbol(painter, QStringLiteral("arrow.down.doc"), QRectF(inner.left(), inner.top(), 11, inner.height()), 11, ink);
    ComponentPainter::text(painter, inner.adjusted(11 + 6, 0, 0, 0), captionText(), captionFont(), ink);
}
