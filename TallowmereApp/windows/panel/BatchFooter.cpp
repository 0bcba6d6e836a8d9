// The batch footer.
#include "panel/BatchFooter.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/ChromeGlyph.h"
#include "panel/PanelRootRules.h"

#include <QHBoxLayout>
#include <QPushButton>

using StringTable::localized;

namespace {

// Builds the row once from the marked rows and the actions and keeps neither, so a change of marks
// needs a new footer. Each button holds a copy of its own callback and hands it to
// PanelChromeActions::run() when clicked. Token colours become style sheet text as the buttons are
// made, with the alpha written as a fraction from 0 to 1.
QString rgba(const TokenColor& token, double opacity = 1.0) {
    const QColor color = ComponentPainter::color(token, opacity);
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

// A bordered button at the mini size, or the plain "Clear".
QPushButton* footerButton(const QString& title, bool bordered, std::function<void()> action) {
    // Has no parent until the footer's row takes it.
    auto* button = new QPushButton(title);
    button->setCursor(Qt::PointingHandCursor);
    // A click on the footer leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(title);
    if (bordered) {
        button->setFont(AppTypography::system(11, QFont::Medium));
        button->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:0.5px solid %3;"
                                             "border-radius:4px;padding:1px 7px}")
                                  .arg(rgba(SystemColors::primary(), 0.06), rgba(SystemColors::primary()), rgba(SystemColors::primary(), 0.15)));
    } else {
        button->setFont(AppTypography::system(11));
        button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:%1;border:none;padding:1px 2px}")
                                  .arg(rgba(SystemColors::secondary())));
    }
    // The lambda copies the action, since the parameter ends with this call, and the connection
    // ends with the button.
    QObject::connect(button, &QPushButton::clicked, button, [action] { PanelChromeActions::run(action); });
    return button;
}

} // namespace

BatchFooter::BatchFooter(const QList<PanelChromeState::MarkedRow>& marked, PanelChromeActions actions, QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(32);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    row->addWidget(ChromeGlyph::text(PanelRootRules::markedCountText(marked.size()),
                                     AppTypography::system(11, QFont::DemiBold, AppTypography::Design::standard, true),
                                     SystemColors::primary()));
    row->addWidget(ChromeGlyph::text(localized(QStringLiteral("· Drag anywhere")), AppTypography::system(11),
                                     SystemColors::secondary()));
    // Takes the spare width, so the texts stay at the left and the buttons at the right.
    row->addStretch(1);
    // Compare is left out, not disabled: texts() gives six entries when the marked rows can be
    // compared and five otherwise.
    if (PanelRootRules::canCompare(marked))
        row->addWidget(footerButton(localized(QStringLiteral("Compare ⌥⌘D")), true, actions.compareMarkedRows));
    row->addWidget(footerButton(localized(QStringLiteral("Stage ⌥D")), true, actions.stageSelected));
    row->addWidget(footerButton(localized(QStringLiteral("Zip")), true, actions.zipMarkedRows));
    row->addWidget(footerButton(localized(QStringLiteral("Clear")), false, actions.clearMarks));
}

// Relies on children() holding the widgets in the order the constructor added them, which is left
// to right; raising or inserting one would change the result. The layout is a child as well, but
// matches neither cast.
QStringList BatchFooter::texts() const {
    QStringList texts;
    for (QObject* child : children()) {
        if (auto* glyph = qobject_cast<ChromeGlyph*>(child)) texts << glyph->content();
        if (auto* button = qobject_cast<QPushButton*>(child)) texts << button->text();
    }
    return texts;
}
