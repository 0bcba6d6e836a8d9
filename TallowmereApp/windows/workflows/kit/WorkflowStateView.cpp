// The state view of the cleanup screens.
#include "workflows/kit/WorkflowStateView.h"

#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/TactileButton.h"
#include "components/ElidedLabel.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <cmath>

using ComponentPainter::color;
using StringTable::localized;

// Builds a centred column from a WorkflowStateContent: spinner or icon, title, message, action
// button, accessory and footnote, with the parts that do not apply left out. The column lives in a
// body widget that is replaced as a whole: the constructor builds the first one directly, and
// setContent retires the old body, builds a new one and fades it in. The helpers in between supply
// the text labels, the icon and the action button. Apart from the outer layout, nothing visual
// survives a change of content.
QString WorkflowStateContent::shownSymbol() const {
    if (showsSpinner()) return {};
    return symbol.value_or(state.defaultSymbol());
}

TokenColor WorkflowStateContent::iconColor() const {
    return state.kind() == WorkflowState::Kind::error ? Tokens::tokenDanger() : Tokens::tokenIconMono();
}

TokenColor WorkflowStateContent::footnoteColor() const {
    // Secondary, not tertiary: a footnote is read, and tertiary text falls
    // under 4.5:1 on the canvas.
    return footnoteIsError ? Tokens::tokenDanger() : SystemColors::secondary();
}

namespace {

// Centred lines of at most `maxLines`, never wider than the text block. A
// wrapping label asks for a guessed narrow width, so a layout that centres
// it would wrap it early; this one asks for its text on one line (up to the
// block's width) and accepts down to its longest word, taking the height
// its lines need at the width it gets.
class CentredLines : public ElidedLabel {
public:
    // The line limit is stored before the body runs, because the minimum height set here already
    // depends on it through sizeHint.
    CentredLines(const QString& text, const QFont& font, const TokenColor& colour, int maxLines)
        : ElidedLabel(text, font, colour, 1.0, Qt::ElideNone), m_maxLines(maxLines) {
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Must come before the sizeHint call below, which caps its width at maximumWidth().
        setMaximumWidth(WorkflowStateView::textWidth);
        // The lines always get their height, also in a low container.
        setMinimumHeight(sizeHint().height());
    }
    QSize sizeHint() const override {
        const int width = std::min(maximumWidth(), lineWidth(text()));
        return {width, boundedHeight(width)};
    }
    // Breaks at spaces only and caps the result at the block's width, so one very long word cannot
    // push the layout wider. The height is the one needed at that narrowest width.
    QSize minimumSizeHint() const override {
        int widest = 0;
        for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, lineWidth(word));
        widest = std::min(widest, maximumWidth());
        return {widest, boundedHeight(widest)};
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return boundedHeight(width); }

private:
    // Rounded up with 2 to spare, so a label given exactly its hinted width does not wrap through
    // rounding: 100.3 becomes 103.
    int lineWidth(const QString& value) const {
        return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(value))) + 2;
    }
    // Counts the wrapped lines at this width, then limits them to m_maxLines. Empty text still
    // takes one line. With a line spacing of 15.2, five lines and a limit of 3, the height is 45.6
    // rounded up to 46, plus 1, so 47.
    int boundedHeight(int width) const {
        const int lines = std::max(1, int(ComponentPainter::wrappedLines(text(), font(), width, 1000).size()));
        return int(std::ceil(QFontMetricsF(font()).lineSpacing() * std::min(lines, m_maxLines))) + 1;
    }
    int m_maxLines;
};

ElidedLabel* centredLines(const QString& text, const QFont& font, const TokenColor& colour, int maxLines) {
    return new CentredLines(text, font, colour, maxLines);
}

// The symbol, 28 pt, hidden from assistive technology.
class StateIcon : public QWidget {
public:
    StateIcon(QString name, TokenColor colour) : m_name(std::move(name)), m_color(std::move(colour)) {
        setFixedSize(34, 34);
        setAccessibleName({});
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ComponentPainter::symbol(painter, m_name, QRectF(rect()), 28, color(m_color));
    }

private:
    QString m_name;
    TokenColor m_color;
};

// The bordered action button: spinner or symbol, 6 apart from the title.
TactileButton* makeActionButton(const WorkflowStateContent& content, ActivitySpinner** spinner) {
    const bool large = !content.showsSpinner();
    const QFont font = AppTypography::system(large ? 13 : 12);
    // The title must be set: build calls this function only when showsButton() says so.
    const QString title = localized(*content.actionTitle);
    const bool hasLead = content.isBusy || content.actionSymbol;
    // A 16 wide slot for the symbol or spinner, plus the gap of 6. It is part of the label width,
    // so a lead makes the button wider instead of squeezing the title.
    const double leadWidth = hasLead ? 16 + 6 : 0;
    const double labelWidth = std::max<double>(content.buttonMinimumLabelWidth(),
                                                leadWidth + ComponentPainter::textWidth(title, font));
    const int height = large ? 28 : 22;
    // The side padding comes to 14 on each side when large and 10 when small: a label width of
    // 122.2 gives 123 + 28 = 151 when large.
    const int width = int(std::ceil(labelWidth)) + (large ? 28 : 20);
    // While busy the spinner takes the symbol's slot, so the symbol is not drawn under it.
    const std::optional<QString> symbol = content.isBusy ? std::nullopt : content.actionSymbol;
    auto* button = new TactileButton(QSize(width, height), std::nullopt,
        [title, font, symbol, leadWidth, labelWidth, busy = content.isBusy](QPainter& painter, const QRectF& rect,
                                                                            bool hovered) {
            // The painter callback receives no enabled state, so it is read from the widget being
            // painted. A device that is not a widget counts as enabled.
            auto* widget = dynamic_cast<QWidget*>(painter.device());
            const bool enabled = !widget || widget->isEnabled();
            const QRectF frame = rect.adjusted(0.5, 0.5, -0.5, -0.5);
            ComponentPainter::fillAndStroke(painter, ComponentPainter::rounded(frame, 6),
                                            color(SystemColors::primary(), hovered && enabled ? 0.1 : 0.07),
                                            color(SystemColors::primary(), 0.14));
            const QColor ink = color(SystemColors::primary(), enabled ? 1.0 : 0.4);
            const double contentWidth = leadWidth + ComponentPainter::textWidth(title, font);
            double x = rect.center().x() - std::min(contentWidth, labelWidth) / 2;
            if (symbol) ComponentPainter::symbol(painter, *symbol, QRectF(x, rect.top(), 16, rect.height()), 13, ink);
            // The slot is skipped while busy too, though nothing is painted in it: the spinner is
            // a child widget lying there.
            if (busy || symbol) x += leadWidth;
            ComponentPainter::text(painter, QRectF(x, rect.top(), rect.right() - x, rect.height()), title, font, ink);
        }, nullptr);
    button->setShape(TactileButton::Shape::rectangle);
    button->setAccessibleName(title);
    button->setEnabled(!content.isBusy);
    if (content.isBusy) {
        *spinner = new ActivitySpinner(ActivitySpinner::Size::small, button);
        // Repeats the painter's own centring, so the spinner lands exactly in the empty slot
        // before the title. Vertically it is centred as 16 high, at y 6 in a 28 high button and y
        // 3 in a 22 high one. Change both calculations together.
        const double x = width / 2.0 - std::min(leadWidth + ComponentPainter::textWidth(title, font), labelWidth) / 2;
        (*spinner)->move(int(x), (height - 16) / 2);
    }
    if (content.buttonTakesReturn()) button->setShortcut(QKeySequence(Qt::Key_Return));
    return button;
}

} // namespace

// The outer layout has to exist before build, which adds the body to layout(). The first content
// appears at once, without a fade.
WorkflowStateView::WorkflowStateView(WorkflowStateContent content, QWidget* accessory, QWidget* parent)
    : QWidget(parent), m_content(std::move(content)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    build(accessory);
}

// Replaces everything shown, including the accessory: one passed earlier goes away with the old
// body unless it is handed in again, in which case build moves it into the new body before the old
// one is deleted.
void WorkflowStateView::setContent(WorkflowStateContent content, QWidget* accessory) {
    m_content = std::move(content);
    if (m_body) {
        // A hidden widget takes no room in the layout, so the old body does not share the space
        // with the new one until it is gone.
        m_body->hide();
        // Deferred because the call may come from a click on a button inside this body, which must
        // outlive its own signal.
        m_body->deleteLater();
    }
    build(accessory);
    // The new content fades in (a spring of 0.2 s, a short fade under reduce
    // motion).
    auto* effect = new QGraphicsOpacityEffect(m_body);
    // Starts transparent, so the new body does not flash at full strength before the animation's
    // first step.
    effect->setOpacity(0);
    m_body->setGraphicsEffect(effect);
    // Owned by the body, so content replaced in the middle of a fade takes its animation along.
    auto* fade = new QPropertyAnimation(effect, "opacity", m_body);
    fade->setDuration(PlatformFlags::shared().reduceMotion() ? 50 : 200);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Once opaque, the body no longer needs to be rendered through an effect. Setting a null
    // effect also deletes the old one.
    connect(fade, &QPropertyAnimation::finished, m_body, [body = QPointer<QWidget>(m_body)] {
        if (body) body->setGraphicsEffect(nullptr);
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Creates a new body from m_content, which must be stored first. The pointers are reset because
// they refer to the retired body and several parts below are optional; the title is created every
// time, so its pointer is simply overwritten.
void WorkflowStateView::build(QWidget* accessory) {
    m_button = nullptr;
    m_spinner = nullptr;
    m_buttonSpinner = nullptr;
    m_message = nullptr;
    m_footnote = nullptr;
    m_body = new QWidget(this);
    m_body->setAccessibleName(m_content.state.title());
    static_cast<QVBoxLayout*>(layout())->addWidget(m_body);
    auto* outer = new QVBoxLayout(m_body);
    outer->setContentsMargins(inset, inset, inset, inset);
    // Equal stretches above and below keep the column vertically centred when the view is taller
    // than its content.
    outer->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setSpacing(spacing);
    outer->addLayout(column);
    outer->addStretch(1);

    if (m_content.showsSpinner()) {
        // Created without a parent; adding it to the column hands ownership to the body.
        m_spinner = new ActivitySpinner(ActivitySpinner::Size::regular);
        m_spinner->setAccessibleName(m_content.state.title());
        column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    } else {
        column->addWidget(new StateIcon(m_content.shownSymbol(), m_content.iconColor()), 0, Qt::AlignHCenter);
    }

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* title = centredLines(m_content.state.title(), AppTypography::system(15, QFont::DemiBold,
                                                                              AppTypography::Design::standard, true),
                               SystemColors::primary(), 4);
    m_title = title;
    texts->addWidget(title, 0, Qt::AlignHCenter);
    // An empty message gets no label at all, since even an empty one would take a line's height
    // and the spacing before it.
    if (const QString message = m_content.state.message(); !message.isEmpty()) {
        auto* label = centredLines(localized(message), AppTypography::system(12), SystemColors::secondary(), 3);
        m_message = label;
        texts->addWidget(label, 0, Qt::AlignHCenter);
    }
    column->addLayout(texts);

    if (m_content.showsButton()) {
        auto* button = makeActionButton(m_content, &m_buttonSpinner);
        connect(button, &QAbstractButton::clicked, this, [this] {
            if (m_content.action) m_content.action();
        });
        m_button = button;
        auto* row = new QVBoxLayout;
        // Adds 4 to the column's spacing, setting the button a little further from the texts than
        // the other parts.
        row->setContentsMargins(0, 4, 0, 0);
        row->addWidget(button, 0, Qt::AlignHCenter);
        column->addLayout(row);
    }

    m_accessory = accessory;
    // The layout reparents the accessory to the body, so from here on it lives and dies with this
    // content.
    if (accessory) column->addWidget(accessory, 0, Qt::AlignHCenter);

    if (m_content.showsFootnote()) {
        auto* label = centredLines(localized(*m_content.footnote), AppTypography::system(11),
                                   m_content.footnoteColor(), 3);
        m_footnote = label;
        column->addWidget(label, 0, Qt::AlignHCenter);
    }
    m_body->show();
}

QAbstractButton* WorkflowStateView::secondaryButton(const QString& title, std::function<void()> action) {
    const QString text = localized(title);
    const QFont font = AppTypography::system(12);
    auto* button = new TactileButton(QSize(int(std::ceil(ComponentPainter::textWidth(text, font))) + 8, 20),
                                     std::nullopt, [text, font](QPainter& painter, const QRectF& rect, bool hovered) {
                                         ComponentPainter::text(painter, rect, text, font,
                                                                color(SystemColors::accent(), hovered ? 0.8 : 1.0),
                                                                Qt::AlignCenter);
                                     });
    button->setShape(TactileButton::Shape::rectangle);
    button->setAccessibleName(text);
    // The action is held by the connection and goes away with the button; an empty one makes the
    // click do nothing.
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] {
        if (action) action();
    });
    return button;
}
