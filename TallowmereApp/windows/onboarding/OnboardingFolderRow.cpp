// A folder row of the first-run folder list.
#include "onboarding/OnboardingFolderRow.h"

#include "components/ElidedLabel.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "index/FolderSelection.h"
#include "onboarding/OnboardingFade.h"
#include "onboarding/OnboardingText.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

// Shows one folder as a check box, an icon, a name and its access, all read from OnboardingState.
// A left click on the row is passed to the check box, whose clicked signal toggles the folder in
// the state. refresh() reads the selection and access status back, and access() turns them into a
// green tick, a button or nothing. The button leads to unlock(), which asks the state for access.
// The row does not refresh itself after a click; FoldersStepView::refresh() does that for its
// rows.
OnboardingFolderRow::OnboardingFolderRow(OnboardingState& state, const QString& url, QWidget* parent)
    : QWidget(parent), m_state(state), m_url(url), m_check(new QCheckBox), m_row(new QHBoxLayout(this)),
      m_allowed(OnboardingText::symbol(QStringLiteral("checkmark.circle.fill"), 15, SystemColors::green(), 18)) {
    setFixedHeight(height);
    m_row->setContentsMargins(14, 0, 14, 0);
    m_row->setSpacing(10);
    // A path such as "/" has no last component, so the whole path serves as the name.
    const QString name = QFileInfo(url).fileName().isEmpty() ? url : QFileInfo(url).fileName();
    m_check->setAccessibleName(name);
    // Uses clicked, not toggled: setChecked() in refresh() does not emit clicked, so showing the
    // state never toggles the folder again.
    connect(m_check, &QCheckBox::clicked, this, [this] { m_state.toggleFolder(m_url); });
    m_row->addWidget(m_check);
    auto* icon = new QLabel;
    icon->setFixedSize(18, 18);
    icon->setAlignment(Qt::AlignCenter);
    const QImage image = state.icon(url);
    if (image.isNull()) {
        OnboardingText::setSymbol(icon, QStringLiteral("folder"), 16, Tokens::finderBlue());
    } else {
        QPixmap pixmap = QPixmap::fromImage(image);
        // A larger image without a pixel ratio of its own is scaled to 18 wide: 36 pixels give a
        // ratio of 2. One that already has a higher ratio is left as it is.
        if (image.devicePixelRatio() <= 1.0 && image.width() > 18) pixmap.setDevicePixelRatio(image.width() / 18.0);
        icon->setPixmap(pixmap);
    }
    m_row->addWidget(icon);
    m_name = new ElidedLabel(name, OnboardingText::body(), SystemColors::primary(), 1.0, Qt::ElideMiddle);
    m_name->setToolTip(url);
    m_row->addWidget(m_name, 1);
    m_row->addSpacing(8 - m_row->spacing());
    m_allowed->setAccessibleName(StringTable::localized(QStringLiteral("Allowed")));
    m_allowed->setToolTip(StringTable::localized(QStringLiteral("Allowed")));
    m_row->addWidget(m_allowed);
    refresh();
}

// A folder that is not chosen shows no access, whatever its status. The last return is for a
// status outside the three cases.
OnboardingFolderRow::Access OnboardingFolderRow::access(bool on, FolderAccessStatus status) {
    if (!on) return Access::none;
    switch (status) {
    case FolderAccessStatus::granted: return Access::allowed;
    case FolderAccessStatus::pending: return Access::allow;
    case FolderAccessStatus::denied: return Access::tryAgain;
    }
    return Access::none;
}

void OnboardingFolderRow::refresh() {
    const bool on = m_state.folders().selection().mark(m_url) != FolderSelection::Mark::off;
    const Access shown = access(on, m_state.status(m_url));
    m_check->setChecked(on);
    // The constructor's label lacks the "coloured" property, so the first refresh always swaps it,
    // whatever m_on holds. Later swaps happen only when the choice changes.
    if (on != m_on || !m_name->property("coloured").isValid()) {
        // ElidedLabel takes its colour at construction: swap it for the other one.
        auto* name = new ElidedLabel(m_name->text(), OnboardingText::body(),
                                     on ? SystemColors::primary() : SystemColors::secondary(), 1.0, Qt::ElideMiddle);
        name->setToolTip(m_url);
        name->setProperty("coloured", true);
        // replaceWidget() returns the old layout item, which now belongs to the caller; the old
        // label is a separate object and is deleted on its own.
        delete m_row->replaceWidget(m_name, name);
        delete m_name;
        m_name = name;
        m_name->show();
        m_on = on;
    }
    OnboardingFade::setShown(m_allowed, shown == Access::allowed);
    // Equal access is not enough to stop here: if it calls for a button and none exists yet, as on
    // the first refresh, the button still has to be made.
    if (shown == m_access && (m_button || shown == Access::none || shown == Access::allowed)) return;
    m_access = shown;
    delete m_button;
    m_button = nullptr;
    if (shown == Access::allow || shown == Access::tryAgain) {
        m_button = new SmoothActionButton(
            StringTable::localized(shown == Access::allow ? QStringLiteral("Allow") : QStringLiteral("Try Again")), false);
        connect(m_button, &QAbstractButton::clicked, this, [this] { unlock(); });
        m_row->addWidget(m_button);
        m_button->show();
    }
}

// The access rows are searched by canonical path, since that is what their ids are compared with.
// A match is unlocked as a row, with the window passed along; a folder without one goes through
// unlockURL() instead.
void OnboardingFolderRow::unlock() {
    const QString path = FolderSelection::canonicalURL(m_url);
    for (const FolderAccessRow& row : m_state.accessRows()) {
        if (row.id == path) {
            m_state.unlockFolderRow(row, m_state.windowProvider());
            return;
        }
    }
    m_state.unlockURL(m_url);
}

void OnboardingFolderRow::mousePressEvent(QMouseEvent* event) {
    // Taken, so that the release comes here too.
    if (event->button() == Qt::LeftButton) event->accept();
    else QWidget::mousePressEvent(event);
}

void OnboardingFolderRow::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the row does not toggle, so a press can be taken back by dragging away.
    // click() emits clicked like a real click, so it reaches toggleFolder() by the same path.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) m_check->click();
    else QWidget::mouseReleaseEvent(event);
}
