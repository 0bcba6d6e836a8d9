// The folders step.
#include "onboarding/FoldersStepView.h"

#include "components/SmoothActionButton.h"
#include "components/StepTitle.h"
#include "components/StringTable.h"
#include "onboarding/OnboardingCard.h"
#include "onboarding/OnboardingFade.h"
#include "onboarding/OnboardingFolderRow.h"
#include "onboarding/OnboardingHairline.h"
#include "onboarding/OnboardingState.h"
#include "onboarding/OnboardingText.h"
#include "onboarding/OnboardingView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

// Builds the folder card once and then keeps it in step with OnboardingState. The constructor lays
// out the summary bar and an empty scrolling list, rebuildRows() fills the list, and refresh()
// updates what the rows, the summary and "Allow All" show. After that, refresh() is the way in for
// changes: it compares the state's folder rows with the copy kept in m_shownRows and rebuilds the
// list only when they differ. Clicks go the other way, straight to the state, without touching the
// widgets here.
FoldersStepView::FoldersStepView(OnboardingState& state, QWidget* parent)
    : QWidget(parent), m_state(state),
      m_summary(OnboardingText::label(QString(), OnboardingText::subheadline(), SystemColors::secondary())),
      m_allowAll(new SmoothActionButton(StringTable::localized(QStringLiteral("Allow All")), true)),
      m_scroll(new QScrollArea) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(OnboardingView::header(QStringLiteral("Choose What to Search"),
                                             QStringLiteral("Tallow reads these folders on this Mac to build its index.")));
    auto* card = new OnboardingCard;
    auto* bar = new QWidget;
    bar->setFixedHeight(36);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(14, 0, 14, 0);
    barRow->addWidget(m_summary);
    barRow->addStretch(1);
    auto* add = new SmoothActionButton(StringTable::localized(QStringLiteral("Add Folder…")), false);
    connect(add, &QAbstractButton::clicked, this, [this] {
        // Asked at click time, since the provider that OnboardingController installs returns null
        // once its window is gone; the active window then stands in as the parent.
        QWidget* window = m_state.windowProvider();
        m_state.addFolders(window ? window : QApplication::activeWindow());
    });
    barRow->addWidget(add);
    connect(m_allowAll, &QAbstractButton::clicked, this, [this] { m_state.allowAllFolders(); });
    barRow->addWidget(m_allowAll);
    card->content()->addWidget(bar);
    card->content()->addWidget(new OnboardingHairline);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* listContent = new QWidget;
    m_listColumn = new QVBoxLayout(listContent);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(0);
    m_scroll->setWidget(listContent);
    listContent->setAutoFillBackground(false);  // setWidget() turned it on: the card shows through
    card->content()->addWidget(m_scroll);
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(card);
    column->addStretch(1);
    // Called outright because refresh() rebuilds only on a difference: with no folders both lists
    // are empty, and the scroll area would never get its height of 0.
    rebuildRows();
    refresh();
}

// No chosen folder wins over any pending count, so summary(0, 2) is still "No folders selected".
// The counts are widened to qint64 to match the %lld placeholders.
QString FoldersStepView::summary(int chosen, int pending) {
    if (chosen == 0) return StringTable::localized(QStringLiteral("No folders selected"));
    const QString base = StringTable::formatted(QStringLiteral("%lld folders"), {qint64(chosen)});
    if (pending == 0) return base;
    return StringTable::formatted(QStringLiteral("%@ · %lld need permission"), {base, qint64(pending)});
}

// n rows have n - 1 lines between them, each counted as 1 high, so three rows need 3 * height + 2.
// Without the first check an empty list would come out as -1.
int FoldersStepView::listHeight(int rows) {
    if (rows <= 0) return 0;
    return std::min(listLimit, rows * OnboardingFolderRow::height + (rows - 1));
}

void FoldersStepView::rebuildRows() {
    m_rows.clear();
    // A row may be the one whose check box caused this: rows leave the
    // screen now and are deleted once its handler has returned.
    while (QLayoutItem* item = m_listColumn->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the item over to the caller, and deleting it leaves its widget alone. The
        // closing stretch has no widget and goes here too, so stretches do not pile up over
        // rebuilds.
        delete item;
    }
    // This copy is what refresh() compares against, so it has to be the same list the rows below
    // are made from.
    m_shownRows = m_state.folders().rows();
    for (int i = 0; i < m_shownRows.size(); ++i) {
        auto* row = new OnboardingFolderRow(m_state, m_shownRows[i]);
        m_rows << row;
        m_listColumn->addWidget(row);
        row->show();  // at once, not on the next turn of the event loop
        if (i + 1 < m_shownRows.size()) {
            auto* line = new OnboardingHairline(66);
            m_listColumn->addWidget(line);
            line->show();
        }
    }
    m_listColumn->addStretch(1);
    m_scroll->setFixedHeight(listHeight(int(m_shownRows.size())));
}

void FoldersStepView::refresh() {
    // Comes first, so that the loop below runs over the new rows and not over ones already due for
    // deletion.
    if (m_state.folders().rows() != m_shownRows) rebuildRows();
    for (OnboardingFolderRow* row : m_rows) row->refresh();
    m_summary->setText(summary(int(m_state.folders().roots().size()), m_state.pendingSelectedCount()));
    OnboardingFade::setShown(m_allowAll, m_state.hasPendingSelectedFolders());
}
