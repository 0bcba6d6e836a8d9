// The panel's state screens.
#include "panel/ChromeStateScreen.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "panel/ChromeGlyph.h"
#include "panel/ChromeSpinner.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Writes a design colour as style sheet text: one that resolves to red 10, green 20, blue 30 and
// is fully opaque gives "rgba(10,20,30,1)". The text holds the colour as resolved at the call, so
// a style sheet built from it does not follow later changes.
QString colorName(const TokenColor& token, double opacity = 1.0) {
    const QColor color = ComponentPainter::color(token, opacity);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

} // namespace

// Builds the whole column once from the given description. The parameter is moved into m_screen
// first, so the body must read m_screen and not the emptied parameter. A kind other than the two
// handled below leaves only the stretches, an empty screen.
ChromeStateScreen::ChromeStateScreen(PanelRootRules::StateScreen screen,
                                     std::function<void(PanelRootRules::ScreenAction)> run, QWidget* parent)
    : QWidget(parent), m_screen(std::move(screen)) {
    using Kind = PanelRootRules::StateScreen::Kind;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(10);
    // This stretch and the equal one at the end share the spare height and keep the content
    // centred vertically.
    column->addStretch(1);
    if (m_screen.kind == Kind::smallSpinner) {
        column->addWidget(new ChromeSpinner(16), 0, Qt::AlignHCenter);
    } else if (m_screen.kind == Kind::screen) {
        // Loading wins over a symbol: the symbol is drawn only when the screen is not loading and
        // names one.
        if (m_screen.isLoading)
            column->addWidget(new ChromeSpinner(32), 0, Qt::AlignHCenter);
        else if (!m_screen.symbol.isEmpty())
            column->addWidget(ChromeGlyph::symbol(m_screen.symbol, 32, SystemColors::secondary()), 0, Qt::AlignHCenter);
        // The bar is independent of the choice above, so it can stand below a spinner or a symbol.
        if (m_screen.progress) {
            auto* bar = new QProgressBar;
            bar->setRange(0, 1000);
            // The fraction is expected between 0 and 1 and is cut to thousandths: 0.4237 becomes
            // 423 of 1000.
            bar->setValue(int(*m_screen.progress * 1000));
            bar->setTextVisible(false);
            bar->setFixedSize(200, 4);
            bar->setStyleSheet(QStringLiteral("QProgressBar{border:none;border-radius:2px;background:%1}"
                                              "QProgressBar::chunk{border-radius:2px;background:%2}")
                                   .arg(colorName(SystemColors::primary(), 0.1), colorName(SystemColors::accent())));
            column->addWidget(bar, 0, Qt::AlignHCenter);
        }
        auto* title = new QLabel(m_screen.title);
        title->setFont(AppTypography::system(15, QFont::DemiBold));
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("color:%1").arg(colorName(SystemColors::primary())));
        column->addWidget(title, 0, Qt::AlignHCenter);
        auto* message = new QLabel(m_screen.message);
        message->setFont(AppTypography::system(13));
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        // Together with word wrap this breaks a long message into lines instead of widening the
        // panel.
        message->setMaximumWidth(420);
        message->setStyleSheet(QStringLiteral("color:%1").arg(colorName(SystemColors::secondary())));
        column->addWidget(message, 0, Qt::AlignHCenter);
        if (!m_screen.actionTitle.isEmpty()) {
            auto* button = new QPushButton(m_screen.actionTitle);
            button->setFont(AppTypography::system(13, QFont::Medium));
            button->setCursor(Qt::PointingHandCursor);
            const QString fill = m_screen.isProminentAction ? colorName(SystemColors::accent()) : colorName(SystemColors::primary(), 0.06);
            const QString text = m_screen.isProminentAction ? QStringLiteral("white") : colorName(SystemColors::primary());
            // The prominent button reuses its fill as the border colour, which hides the border
            // yet keeps the same box size as the bordered variant.
            const QString border = m_screen.isProminentAction ? fill : colorName(SystemColors::primary(), 0.15);
            button->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:0.5px solid %3;"
                                                 "border-radius:6px;padding:4px 12px}")
                                      .arg(fill, text, border));
            // The action and the callback are copied into the slot, because the constructor's
            // arguments are gone by the time of a click. An empty callback makes the click do
            // nothing.
            const auto action = m_screen.action;
            connect(button, &QPushButton::clicked, this, [run, action] {
                if (run) run(action);
            });
            column->addSpacing(4);
            column->addWidget(button, 0, Qt::AlignHCenter);
        }
    }
    column->addStretch(1);
}
