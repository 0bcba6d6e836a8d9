// The filter pills strip.
#include "panel/FilterPillsBar.h"

#include "components/AppTypography.h"
#include "components/StringTable.h"
#include "components/Surfaces.h"
#include "components/StudioCardFamily.h"
#include "components/ChromeGlyph.h"

#include <QHBoxLayout>
#include <QScrollBar>

// Builds one capsule per pill into a strip wider or narrower than the view, then fixes the bar's
// height to that strip. The strip is filled only here, so a changed list of pills needs a new bar.
// Each close button passes its pill's position in the given list to the remove callback.
FilterPillsBar::FilterPillsBar(const QList<PanelChromeState::Pill>& pills, std::function<void(int)> remove,
                               QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The strip keeps its own width instead of being squeezed into the viewport, which is what
    // lets it overflow and scroll sideways.
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none}"));
    viewport()->setStyleSheet(QStringLiteral("background:transparent"));
    ScrollerSuppression::install(this);
    auto* strip = new QWidget;
    strip->setStyleSheet(QStringLiteral("background:transparent"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(6);
    for (int index = 0; index < pills.size(); ++index) {
        const auto& pill = pills[index];
        auto* capsule = new StudioCardFrame(std::nullopt);
        capsule->setObjectName(QStringLiteral("pill"));
        capsule->setPadding(8, 1, 2, 1);
        capsule->row()->setSpacing(4);
        capsule->setLook(SystemColors::accent().withAlpha(0.12), SystemColors::accent().withAlpha(0.25));
        capsule->setToolTip(pill.accessibleDescription);
        capsule->row()->addWidget(ChromeGlyph::symbol(pill.symbol, 10, SystemColors::primary()));
        capsule->row()->addWidget(ChromeGlyph::text(pill.displayTitle, AppTypography::system(11, QFont::Medium), SystemColors::primary()));
        auto* close = StudioCardFrame::iconButton(
            QStringLiteral("xmark"), 10, SystemColors::secondary(), {18, 18},
            StringTable::formatted(QStringLiteral("Remove %@"), {pill.accessibleDescription}));
        close->setObjectName(QStringLiteral("removePill"));
        // The index is captured by value and stays the position at construction; removing one pill
        // does not renumber the other buttons.
        connect(close, &StudioCardFrame::clicked, this, [remove, index] {
            if (remove) remove(index);
        });
        capsule->row()->addWidget(close);
        row->addWidget(capsule);
    }
    // With automatic resizing off, the scroll area does not fit the strip to the view, so it takes
    // its full size here, after the last capsule is added.
    strip->adjustSize();
    setWidget(strip);
    // The strip's own height plus 6 below it.
    setFixedHeight(strip->sizeHint().height() + 6);
    // The margin takes back the 6 added to the height: a strip 24 high gives a bar of 30 and a
    // viewport of 24, so nothing is cut off.
    setViewportMargins(0, 0, 0, 6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QStringList FilterPillsBar::removeLabels() const {
    QStringList labels;
    // The search descends into the capsules, and the object name tells the buttons from the
    // capsules, which have the same class but are named "pill".
    for (auto* button : widget()->findChildren<StudioCardFrame*>(QStringLiteral("removePill"))) labels << button->accessibleName();
    return labels;
}
