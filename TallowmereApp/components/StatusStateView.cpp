// The empty, error and loading state view.
#include "components/StatusStateView.h"

#include "components/ActivitySpinner.h"
#include "components/ComponentPainter.h"
#include "components/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace ComponentPainter;

// Loading outranks the symbol, so a loading state that also has a symbol still shows a bar or a
// spinner. Progress is tested for presence, not for its value: a progress of 0 gets an empty bar,
// and only a missing one gives the spinner.
StatusState::Head StatusState::head() const {
    if (isLoading)
        return progress ? Head::progressBar : Head::spinner;
    return symbol ? Head::symbol : Head::none;
}

namespace {

QLabel* label(const QString& text, const QFont& font, const QColor& colour) {
    // Made without a parent; the view becomes its parent once the label sits in a layout installed
    // on the view.
    auto* label = new QLabel(text);
    // QLabel guesses the format by default, so a text that looks like markup would be rendered as
    // such instead of shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// A bordered (or bordered prominent) push button in the body font.
QPushButton* button(const QString& title, bool prominent, StatusActionRole role) {
    auto* button = new QPushButton(title);
    button->setFont(AppTypography::body());
    // Reached with the Tab key, but a click does not take the focus.
    button->setFocusPolicy(Qt::TabFocus);
    // A prominent button carries its role in the fill, red or accent, under white text. A plain
    // one has a faint fill whatever the role, so there the destructive red moves to the text.
    QColor fill = prominent ? color(role == StatusActionRole::destructive ? SystemColors::red() : SystemColors::accent())
                            : color(SystemColors::primary(), 0.08);
    QColor text = prominent ? QColor(Qt::white)
                            : role == StatusActionRole::destructive ? color(SystemColors::red())
                                                                    : color(SystemColors::primary());
    // HexArgb keeps the alpha, which the default name() would drop, turning the 0.08 fill opaque.
    // A prominent button's border is fully transparent rather than absent, so both kinds keep the
    // same outer size.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 0.5px solid %3;"
                                         " border-radius: 5px; padding: 3px 10px; min-height: 16px; }"
                                         "QPushButton:pressed { background: %4; }")
                              .arg(fill.name(QColor::HexArgb), text.name(QColor::HexArgb),
                                   color(SystemColors::primary(), prominent ? 0.0 : 0.12).name(QColor::HexArgb),
                                   fill.darker(115).name(QColor::HexArgb)));
    return button;
}

} // namespace

// Builds the column from top to bottom: head, title and message, then the buttons. The state is
// moved into m_state first, and everything after reads it there, because the parameter has been
// moved from.
StatusStateView::StatusStateView(StatusState state, QWidget* parent) : QWidget(parent), m_state(std::move(state)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 32, 32, 32);
    // This stretch and the equal one below the column share the spare height, which centres the
    // column vertically.
    outer->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setSpacing(12);
    outer->addLayout(column);
    outer->addStretch(1);

    switch (m_state.head()) {
    case StatusState::Head::spinner: column->addWidget(new ActivitySpinner(ActivitySpinner::Size::regular), 0, Qt::AlignHCenter); break;
    // head() returns this case only when progress is present, so the dereference below holds; the
    // symbol case relies on head() in the same way.
    case StatusState::Head::progressBar: {
        m_progress = new QProgressBar;
        // QProgressBar counts in whole numbers, so the fraction is scaled to thousandths: 0.25
        // becomes 250, and 1.7 is clamped to 1000.
        m_progress->setRange(0, 1000);
        // The bar draws what it can of a value outside 0…1; the state keeps it.
        m_progress->setValue(int(std::clamp(*m_state.progress, 0.0, 1.0) * 1000));
        m_progress->setTextVisible(false);
        m_progress->setFixedSize(200, 6);
        m_progress->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                                 "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                                      .arg(color(SystemColors::primary(), 0.1).name(QColor::HexArgb),
                                           color(SystemColors::accent()).name(QColor::HexArgb)));
        column->addWidget(m_progress, 0, Qt::AlignHCenter);
        break;
    }
    case StatusState::Head::symbol: {
        auto* icon = new QLabel;
        // The pixmap is rendered once, for the pixel ratio the view has during construction.
        icon->setPixmap(SymbolIcons::pixmap(*m_state.symbol, 32, color(SystemColors::secondary()), devicePixelRatioF()));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        break;
    }
    case StatusState::Head::none: break;
    }

    auto* texts = new QVBoxLayout;
    // Title and message sit closer to each other than the 12 pixels that separate the column's
    // other parts.
    texts->setSpacing(4);
    QLabel* title = label(m_state.title, AppTypography::sectionTitle(), color(SystemColors::primary()));
    // Wrapped labels take the column's width (an alignment would give them
    // their guessed width and cut the wrapped lines); the lines are centred.
    texts->addWidget(title);
    QLabel* message = label(m_state.message, AppTypography::body(), color(SystemColors::secondary()));
    message->setMaximumWidth(420);
    // The message's stretch of 100 against 1 on each side gives it nearly all of a narrow row.
    // Once it reaches its 420 maximum, the sides share the rest equally: a row of 620 leaves about
    // 100 on each side.
    auto* messageRow = new QHBoxLayout;
    messageRow->addStretch(1);
    messageRow->addWidget(message, 100);
    messageRow->addStretch(1);
    texts->addLayout(messageRow);
    column->addLayout(texts);

    if (m_state.showsActions()) {
        auto* actions = new QHBoxLayout;
        actions->setSpacing(8);
        // The extra 4 on top adds to the column's spacing of 12, so the buttons start 16 pixels
        // below the texts.
        actions->setContentsMargins(0, 4, 0, 0);
        // Relies on showsActions() being true only when actionTitle is set, since the title is
        // dereferenced here.
        auto* primary = button(*m_state.actionTitle, m_state.isProminentAction, m_state.actionRole);
        // The handler reads the action from m_state at the moment of the click. Passing the view
        // as context ends the connection when the view is destroyed.
        connect(primary, &QPushButton::clicked, this, [this] { m_state.action(); });
        actions->addWidget(primary);
        m_action = primary;
        if (m_state.showsSecondaryAction()) {
            // The second button is plain and has no role, so it never competes with the primary
            // one or turns red.
            auto* secondary = button(*m_state.secondaryActionTitle, false, StatusActionRole::none);
            connect(secondary, &QPushButton::clicked, this, [this] { m_state.secondaryAction(); });
            actions->addWidget(secondary);
            m_secondary = secondary;
        }
        // The stretches take the spare width, so the buttons keep their natural size and stay
        // centred as a group.
        auto* centred = new QHBoxLayout;
        centred->addStretch(1);
        centred->addLayout(actions);
        centred->addStretch(1);
        column->addLayout(centred);
    }
}
