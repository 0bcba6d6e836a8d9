// The ready step.
#include "onboarding/ReadyStepView.h"

#include "desktop/SystemTrayPresence.h"
#include "components/ComponentPainter.h"
#include "components/StepTitle.h"
#include "components/StringTable.h"
#include "onboarding/OnboardingCard.h"
#include "onboarding/OnboardingFade.h"
#include "onboarding/OnboardingKeycap.h"
#include "onboarding/OnboardingState.h"
#include "onboarding/OnboardingText.h"
#include "onboarding/OnboardingView.h"
#include "appcore/AppLink.h"
#include "prefs/GeneralPreferences.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the whole column once, then leaves to refresh() what can change: the hot key's text, the
// status line with its colour, the check mark and the pending line. The constructor also acts on
// the state, installing the tester before the first refresh. Nothing in the class ties refresh()
// to the state, so the owner has to call it after a change.
const ReadyStepView::Shortcut ReadyStepView::shortcuts[3] = {
    {"↩", "Open the file at the matching moment or page"},
    {"⌘↩", "Reveal in Finder"},
    {"Space", "Quick Look"},
};

// The member widgets start without a parent and get one from the layouts they are added to, so a
// new member must be added to a layout too. The status label starts empty; refresh() gives it its
// text.
ReadyStepView::ReadyStepView(OnboardingState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_hotkey(new OnboardingKeycap(state.hotkeyDisplay(), false)),
      m_status(OnboardingText::label(QString(), OnboardingText::body(), SystemColors::secondary(), true)),
      m_check(OnboardingText::symbol(QStringLiteral("checkmark.circle.fill"), 17, SystemColors::green(), 20)),
      m_pending(new QWidget),
      m_review(new QPushButton(StringTable::localized(QStringLiteral("Review")))) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    // The tray is asked about once, here. refresh() does not touch the heading, so its wording
    // stays as it was when the step was built.
    column->addWidget(OnboardingView::header(QStringLiteral("You’re Ready"), whereToFind(trayShown())));

    auto* card = new OnboardingCard;
    auto* row = new QHBoxLayout;
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(m_hotkey);
    row->addWidget(m_status, 1);
    // Comes to 8 − 12 = −4, which counts against the row's spacing of 12 and leaves a gap of 8
    // before the check mark.
    row->addSpacing(8 - row->spacing());
    // The mark is a symbol without words, so assistive tools need this name.
    m_check->setAccessibleName(StringTable::localized(QStringLiteral("Shortcut works")));
    row->addWidget(m_check);
    card->content()->addLayout(row);
    column->addWidget(card);

    auto* keys = new QGridLayout;
    keys->setContentsMargins(2, 0, 0, 0);
    keys->setHorizontalSpacing(14);
    keys->setVerticalSpacing(10);
    // The count has to match the size of the shortcuts table.
    for (int i = 0; i < 3; ++i) {
        // Key texts are shown as keys: the Linux names of the other platform's key symbols.
        keys->addWidget(new OnboardingKeycap(StringTable::localized(QString::fromUtf8(shortcuts[i].key)), true), i, 0,
                        Qt::AlignRight | Qt::AlignVCenter);
        keys->addWidget(OnboardingText::label(StringTable::localized(QString::fromUtf8(shortcuts[i].description)),
                                              OnboardingText::subheadline(), SystemColors::secondary()),
                        i, 1);
    }
    // The descriptions take the spare width, which keeps the keycaps together at the left.
    keys->setColumnStretch(1, 1);
    column->addLayout(keys);

    auto* pending = new QHBoxLayout(m_pending);
    pending->setContentsMargins(0, 0, 0, 0);
    pending->setSpacing(6);
    pending->addWidget(OnboardingText::label(StringTable::localized(QStringLiteral("Some folders aren’t allowed yet.")),
                                             OnboardingText::subheadline(), SystemColors::secondary()));
    m_review->setFlat(true);
    m_review->setCursor(Qt::PointingHandCursor);
    m_review->setFont(OnboardingText::subheadline());
    m_review->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: %1; }")
                                .arg(ComponentPainter::color(Tokens::finderBlue()).name()));
    // Review leads back through the state, not through a signal of this view.
    connect(m_review, &QPushButton::clicked, this, [this] { m_state.go(OnboardingState::Step::folders); });
    pending->addWidget(m_review);
    pending->addStretch(1);
    column->addWidget(m_pending);
    column->addStretch(1);
    // The step is on screen from here on: the hot key now answers here.
    m_state.setupHotkeyTester();
    refresh();
}

bool ReadyStepView::trayShown() {
    // One false condition is enough for the background wording: with a tray present but the icon
    // turned off, the heading does not speak of a menu bar.
    return !AppLink::offscreen() && GeneralPreferences::showMenuBarIcon() && SystemTrayPresence::any();
}

// Takes the answer as an argument instead of asking trayShown() itself, so both wordings can be
// had on any desktop.
QString ReadyStepView::whereToFind(bool trayShown) {
    // Without a tray (many desktops have none) the item is not on screen:
    // the hot key and the applications menu find the program instead.
    return StringTable::localized(trayShown ? QStringLiteral("Tallow lives in your menu bar. Try your shortcut now.")
                                            : QStringLiteral("Tallow keeps running in the background: open it with "
                                                             "your shortcut, or from Tallowmere in your applications "
                                                             "menu. Try your shortcut now."));
}

// Sets everything from the present state, so it can be called at any time and repeatedly. Before a
// press: the prompt in the secondary colour and no mark; after it: the success text in the primary
// colour and the mark.
void ReadyStepView::refresh() {
    // Read once so that text, colour and mark agree.
    const bool tested = m_state.hotkeyTested();
    m_hotkey->setText(m_state.hotkeyDisplay());
    m_status->setText(StringTable::localized(tested ? QStringLiteral("It works. Tallow Bar opens from any app.")
                                                    : QStringLiteral("Press it now to open Tallow Bar.")));
    OnboardingText::setColor(m_status, tested ? SystemColors::primary() : SystemColors::secondary());
    OnboardingFade::setShown(m_check, tested);
    // Independent of the hot key test: the pending line and the check mark can show together.
    OnboardingFade::setShown(m_pending, m_state.hasPendingSelectedFolders());
}
