// The welcome step.
#include "onboarding/WelcomeStepView.h"

#include "components/StepTitle.h"
#include "components/StringTable.h"
#include "onboarding/OnboardingState.h"
#include "onboarding/OnboardingText.h"
#include "onboarding/OnboardingView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Lays out the heading and one row for each feature: a symbol beside a title over its detail. The
// detail with the placeholder stays blank while its row is built, and its label is kept so that
// refresh() can put in the hot key's text. The constructor ends with that call; the owner repeats
// it when the hot key changes.
const WelcomeStepView::Feature WelcomeStepView::features[3] = {
    {"text.magnifyingglass", "Search in plain language", "Describe a photo, a slide, or a line from a PDF."},
    {"keyboard", "Open from any app", "Press %@, type, and press Return."},
    {"lock", "Private by design", "Your files and searches never leave this Mac."},
};

WelcomeStepView::WelcomeStepView(OnboardingState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(28);
    column->addWidget(OnboardingView::header(QStringLiteral("Welcome to Tallow"),
                                             QStringLiteral("Find anything on your Mac by describing what’s inside it.")));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(18);
    for (const Feature& feature : features) {
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        QLabel* glyph = OnboardingText::symbol(QString::fromUtf8(feature.symbol), 17, SystemColors::secondary(), 24);
        // Together with the top alignment, this keeps the symbol beside the title, not centred on
        // both lines.
        glyph->setFixedHeight(18);
        row->addWidget(glyph, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(OnboardingText::label(StringTable::localized(QString::fromUtf8(feature.title)),
                                               OnboardingText::headline(), SystemColors::primary()));
        QLabel* detail = OnboardingText::label(QString(), OnboardingText::subheadline(), SystemColors::secondary(), true);
        // The label is found by its placeholder here, but refresh() takes the text from
        // features[1], so the placeholder must stay in that entry and in no other. Without one,
        // m_hotkeyDetail would be null when refresh() uses it.
        if (QByteArray(feature.detail).contains("%@")) m_hotkeyDetail = detail;
        else detail->setText(StringTable::localized(QString::fromUtf8(feature.detail)));
        texts->addWidget(detail);
        row->addLayout(texts, 1);
        rows->addLayout(row);
    }
    column->addLayout(rows);
    column->addStretch(1);
    refresh();
}

void WelcomeStepView::refresh() {
    // With a display text of "⌥Space" the line reads "Press ⌥Space, type, and press Return."
    m_hotkeyDetail->setText(StringTable::formatted(QString::fromUtf8(features[1].detail), {m_state.hotkeyDisplay()}));
}
