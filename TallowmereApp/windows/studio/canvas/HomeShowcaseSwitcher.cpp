#include "studio/canvas/HomeShowcaseSwitcher.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/TactileButton.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
QFont labelFont(bool selected)
{
    return AppTypography::system(12, selected ? QFont::DemiBold : QFont::Medium);
}
} // namespace

HomeShowcaseSwitcher::HomeShowcaseSwitcher(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (HomeShowcaseMode mode : HomeShowcaseModes::all) {
        const QString title = StringTable::localized(HomeShowcaseModes::titleKey(mode));
        // Wide enough for the semibold form, so the pill keeps its size when selected.
        const QSize size(int(std::ceil(ComponentPainter::textWidth(title, labelFont(true)))) + 20, 23);
        auto* button = new TactileButton(
            size, std::nullopt,
            [this, mode, title](QPainter& painter, const QRectF& rect, bool) {
                using namespace ComponentPainter;
                const bool selected = mode == m_selection;
                if (selected) painter.fillPath(capsule(rect), color(Tokens::tokenSegmentActive()));
                text(painter, rect, title, labelFont(selected),
                     color(selected ? SystemColors::primary() : SystemColors::secondary()), Qt::AlignCenter);
            },
            this);
        button->setShape(TactileButton::Shape::capsule);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAccessibleName(title);
        button->setCheckable(false);
        connect(button, &TactileButton::clicked, this, [this, mode] {
            if (onSelect) onSelect(mode);
        });
        row->addWidget(button);
        m_buttons.emplace_back(mode, button);
    }
    setState(HomeShowcaseMode::recentlyAdded, false);
}

std::vector<HomeShowcaseMode> HomeShowcaseSwitcher::offeredModes(bool isPrivacyShieldActive)
{
    if (isPrivacyShieldActive) return {HomeShowcaseMode::recentlyAdded};
    return {HomeShowcaseModes::all.begin(), HomeShowcaseModes::all.end()};
}

void HomeShowcaseSwitcher::setState(HomeShowcaseMode selection, bool isPrivacyShieldActive)
{
    m_selection = selection;
    const bool shows = offeredModes(isPrivacyShieldActive).size() >= 2;
    setVisible(shows);
    for (auto& [mode, button] : m_buttons) {
        button->setAccessibleDescription(mode == selection ? StringTable::localized(QStringLiteral("selected")) : QString());
        button->update();
    }
}

TactileButton* HomeShowcaseSwitcher::button(HomeShowcaseMode mode) const
{
    if (isHidden()) return nullptr;
    for (const auto& [each, button] : m_buttons)
        if (each == mode) return button;
    return nullptr;
}

void HomeShowcaseSwitcher::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    using namespace ComponentPainter;
    fillAndStroke(painter, capsule(QRectF(rect())), color(Tokens::tokenCapsule()), color(SystemColors::primary(), 0.08),
                  0.5);
}
