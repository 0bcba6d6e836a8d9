// The code-search hint.
#include "components/CodeHint.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/StudioCardFamily.h"
#include "components/ChromeGlyph.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using StringTable::localized;

namespace {

// Writes a token as style sheet text for the label and the button, which are not painted through
// ComponentPainter. The colour is resolved when the hint is built.
QString rgba(const TokenColor& token, double opacity = 1.0) {
    const QColor color = ComponentPainter::color(token, opacity);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

} // namespace

// Each text is both what a chip shows and what its click sends, so the "code:" prefix is part of
// the query.
QStringList CodeHint::examples() {
    return {localized(QStringLiteral("code: retry a request with backoff")),
            localized(QStringLiteral("code: where the settings are saved")),
            localized(QStringLiteral("code: parse the command line options"))};
}

// Builds the whole column once: symbol, title and message, then either the button or the chips.
// Nothing is kept in members, so a change of `off` or of the look takes a new hint.
CodeHint::CodeHint(bool off, Actions actions, QWidget* parent, Look look) : QWidget(parent) {
    const bool window = look == Look::window;
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    // Together with the stretch that closes each path below, this centres the content vertically.
    column->addStretch(1);
    auto* symbol = ChromeGlyph::symbol(QStringLiteral("chevron.left.forwardslash.chevron.right"), window ? 34 : 28,
                                       window ? Tokens::tokenIconMono() : SystemColors::accent());
    symbol->setObjectName(QStringLiteral("codeHintSymbol"));
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    // The helpers capture locals by reference, which holds because they are called only inside
    // this constructor.
    auto addTitle = [&](const QString& text) {
        auto* title = ChromeGlyph::text(text, AppTypography::system(window ? 17 : 15, QFont::DemiBold), SystemColors::primary());
        title->setObjectName(QStringLiteral("codeHintTitle"));
        column->addWidget(title, 0, Qt::AlignHCenter);
    };
    auto addMessage = [&](const QString& text) {
        // Made without a parent; adding it to the column, which is already installed on the hint,
        // gives it one.
        auto* message = new QLabel(text);
        message->setObjectName(QStringLiteral("codeHintMessage"));
        // Set before the measuring below, because fontMetrics answers for the font the label has
        // at that moment.
        message->setFont(AppTypography::system(13));
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        message->setMaximumWidth(420);
        // A centred wrapping label is laid out at its narrow size hint; give it
        // the width its text needs, up to 420, and the height of that width.
        message->setMinimumWidth(std::min(message->fontMetrics().horizontalAdvance(text) + 2, 420));
        // Needs the minimum width set just before. A text 300 wide gets 302 and one line's height;
        // one 900 wide gets 420 and the height of its wrapped lines.
        message->setMinimumHeight(message->heightForWidth(message->minimumWidth()));
        message->setStyleSheet(QStringLiteral("color:%1").arg(rgba(SystemColors::secondary())));
        column->addWidget(message, 0, Qt::AlignHCenter);
    };
    if (off) {
        addTitle(localized(QStringLiteral("Code search is off")));
        addMessage(localized(QStringLiteral("Tallow can find code by what it does, in the folders you pick. Code gets an "
                                            "index of its own and never shows up in other searches.")));
        auto* choose = new QPushButton(localized(QStringLiteral("Choose Code Folders…")));
        choose->setObjectName(QStringLiteral("chooseCodeFolders"));
        choose->setFont(AppTypography::system(13));
        choose->setCursor(Qt::PointingHandCursor);
        choose->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:0.5px solid %3;border-radius:6px;"
                                             "padding:3px 12px}")
                                  .arg(rgba(SystemColors::primary(), 0.08), rgba(SystemColors::primary()), rgba(SystemColors::primary(), 0.15)));
        // Copied into the lambda because `actions` is a parameter and is gone by the time of a
        // click.
        auto run = actions.chooseCodeFolders;
        connect(choose, &QPushButton::clicked, this, [run] {
            // An unset std::function would throw when called.
            if (run) run();
        });
        column->addSpacing(window ? 6 : 4);
        column->addWidget(choose, 0, Qt::AlignHCenter);
    } else {
        addTitle(localized(QStringLiteral("Search your code")));
        addMessage(localized(QStringLiteral("Say what the code does, or type a name that's in it.")));
        if (window) {
            // This path leaves early, so it adds the closing stretch itself.
            column->addStretch(1);
            return;
        }
        column->addSpacing(6);
        auto* chips = new QVBoxLayout;
        chips->setSpacing(6);
        // The query and the text are captured by value for each chip, since `example` ends with
        // its loop step.
        for (const QString& example : examples()) {
            auto* chip = new StudioCardFrame(std::nullopt);
            chip->setObjectName(QStringLiteral("codeExample"));
            // The frame itself carries the example as its accessible name, besides the text inside
            // it.
            chip->setAccessibleName(example);
            chip->setPadding(10, 4, 10, 4);
            chip->setLook(SystemColors::primary().withAlpha(0.06), std::nullopt);
            chip->setClickable(true);
            chip->row()->addWidget(ChromeGlyph::text(example, AppTypography::system(12, QFont::Normal, AppTypography::Design::monospaced),
                                                     SystemColors::primary()));
            auto setQuery = actions.setQuery;
            connect(chip, &StudioCardFrame::clicked, this, [setQuery, example] {
                if (setQuery) setQuery(example);
            });
            // Aligned one by one, so each chip keeps the width of its own text and is centred,
            // instead of all being stretched to the widest.
            chips->addWidget(chip, 0, Qt::AlignHCenter);
        }
        column->addLayout(chips);
    }
    // Closes the column for the off state and for the panel's chips.
    column->addStretch(1);
}
