// The empty, error and loading state view.
#include "components/StatusStateView.h"

#include "components/ActivitySpinner.h"
#include "components/ApplicationAppearance.h"
#include "components/ComponentPainter.h"
#include "components/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

using namespace ComponentPainter;

StatusState::Head StatusState::head() const {
    if (isLoading)
        return progress ? Head::progressBar : Head::spinner;
    return symbol ? Head::symbol : Head::none;
}

namespace {

// Centred lines that wrap at word boundaries. A plain wrapping label asks for
// a guessed narrow width, so a layout that aligns it (rather than stretching
// it) wraps it early; this one asks for its text on one line (up to its
// maximum width) and accepts down to its longest word, taking the height its
// lines need at the width it gets.
class WrappedText : public QLabel {
public:
    WrappedText(const QString& text, const QFont& font, const TokenColor& colour) : QLabel(text) {
        setTextFormat(Qt::PlainText);
        setFont(font);
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setWordWrap(true);
        ApplicationAppearance::tint(this, colour, {QPalette::WindowText});
    }
    QSize sizeHint() const override {
        const int width = std::min(maximumWidth(), lineWidth(text()));
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override {
        int widest = 0;
        for (const QString& word : text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            widest = std::max(widest, lineWidth(word));
        widest = std::min(widest, maximumWidth());
        return {widest, heightForWidth(widest)};
    }

private:
    int lineWidth(const QString& value) const {
        return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(value))) + 2 * margin() + 2;
    }
};

// A bordered (or bordered prominent) push button in the body font; its
// colours come from `paintButton`.
QPushButton* button(const QString& title) {
    auto* button = new QPushButton(title);
    button->setFont(AppTypography::body());
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// The button's fill, ink and edge in the current appearance.
void paintButton(QAbstractButton* button, bool prominent, StatusActionRole role) {
    QColor fill = prominent ? color(role == StatusActionRole::destructive ? SystemColors::red() : SystemColors::accent())
                            : color(SystemColors::primary(), 0.08);
    QColor text = prominent ? QColor(Qt::white)
                            : role == StatusActionRole::destructive ? color(SystemColors::red())
                                                                    : color(SystemColors::primary());
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 0.5px solid %3;"
                                         " border-radius: 5px; padding: 3px 10px; min-height: 16px; }"
                                         "QPushButton:pressed { background: %4; }")
                              .arg(fill.name(QColor::HexArgb), text.name(QColor::HexArgb),
                                   color(SystemColors::primary(), prominent ? 0.0 : 0.12).name(QColor::HexArgb),
                                   fill.darker(115).name(QColor::HexArgb)));
}

} // namespace

StatusStateView::StatusStateView(StatusState state, QWidget* parent) : QWidget(parent), m_state(std::move(state)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setSpacing(12);
    outer->addLayout(column);
    outer->addStretch(1);

    switch (m_state.head()) {
    case StatusState::Head::spinner: column->addWidget(new ActivitySpinner(ActivitySpinner::Size::regular), 0, Qt::AlignHCenter); break;
    case StatusState::Head::progressBar: {
        m_progress = new QProgressBar;
        m_progress->setRange(0, 1000);
        // The bar draws what it can of a value outside 0…1; the state keeps it.
        m_progress->setValue(int(std::clamp(*m_state.progress, 0.0, 1.0) * 1000));
        m_progress->setTextVisible(false);
        m_progress->setFixedSize(200, 6);
        column->addWidget(m_progress, 0, Qt::AlignHCenter);
        break;
    }
    case StatusState::Head::symbol: {
        m_symbol = new QLabel;
        column->addWidget(m_symbol, 0, Qt::AlignHCenter);
        break;
    }
    case StatusState::Head::none: break;
    }

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    // The texts take the column's width and centre their lines; the message
    // stops at 420 pt. They ask for their lines unwrapped, so a host that
    // gives the view its preferred size wraps nothing that fits.
    texts->addWidget(new WrappedText(m_state.title, AppTypography::sectionTitle(), SystemColors::primary()));
    auto* message = new WrappedText(m_state.message, AppTypography::body(), SystemColors::secondary());
    message->setMaximumWidth(420);
    auto* messageRow = new QHBoxLayout;
    // The room left beside the message goes to the sides, never less to it.
    messageRow->addStretch(1);
    messageRow->addWidget(message);
    messageRow->addStretch(1);
    texts->addLayout(messageRow);
    column->addLayout(texts);

    if (m_state.showsActions()) {
        auto* actions = new QHBoxLayout;
        actions->setSpacing(8);
        actions->setContentsMargins(0, 4, 0, 0);
        auto* primary = button(*m_state.actionTitle);
        connect(primary, &QPushButton::clicked, this, [this] { m_state.action(); });
        actions->addWidget(primary);
        m_action = primary;
        if (m_state.showsSecondaryAction()) {
            auto* secondary = button(*m_state.secondaryActionTitle);
            connect(secondary, &QPushButton::clicked, this, [this] { m_state.secondaryAction(); });
            actions->addWidget(secondary);
            m_secondary = secondary;
        }
        auto* centred = new QHBoxLayout;
        centred->addStretch(1);
        centred->addLayout(actions);
        centred->addStretch(1);
        column->addLayout(centred);
    }
    applyColors();
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] { applyColors(); });
}

// The colours drawn into the symbol and set in style sheets, for the
// appearance now; the texts follow it by themselves.
void StatusStateView::applyColors() {
    if (m_progress)
        m_progress->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                                 "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                                      .arg(color(SystemColors::primary(), 0.1).name(QColor::HexArgb),
                                           color(SystemColors::accent()).name(QColor::HexArgb)));
    if (m_symbol)
        m_symbol->setPixmap(SymbolIcons::pixmap(*m_state.symbol, 32, color(SystemColors::secondary()), devicePixelRatioF()));
    if (m_action) paintButton(m_action, m_state.isProminentAction, m_state.actionRole);
    if (m_secondary) paintButton(m_secondary, false, StatusActionRole::none);
}
