// The unavailable-folders banner.
#include "components/UnavailableRootsBanner.h"

#include "components/ComponentPainter.h"
#include "components/ElidedLabel.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "index/Rules.h"
#include "Platform/PathText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// Builds a row with an icon, one sentence naming the folders, the unlock buttons and a settings
// link, over a tinted rounded box. The row is made once from the list given here, so a changed
// list needs a new banner. Clicks go straight to the two callbacks, either of which may be empty.
// With an empty list no children are made, and painting and shownText allow for that.
UnavailableRootsBanner::UnavailableRootsBanner(QStringList unavailableRoots,
                                               std::function<void(const QString&)> unlock,
                                               std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent), m_roots(std::move(unavailableRoots)) {
    // m_text stays null on this path, which shownText relies on to return an empty string.
    if (m_roots.isEmpty()) {
        setFixedHeight(0);
        hide();
        return;
    }
    auto* row = new QHBoxLayout(this);
    // The extra 6 at the top matches the strip paintEvent leaves unpainted, so the contents keep 5
    // above and below inside the box; change both together.
    row->setContentsMargins(10, 5 + 6, 10, 5);
    row->setSpacing(8);
    auto* icon = new QLabel;
    icon->setPixmap(SymbolIcons::pixmap(QStringLiteral("lock.triangle.fill"), 13,
                                        ComponentPainter::color(SystemColors::orange()), devicePixelRatioF()));
    row->addWidget(icon);
    // One line that asks for the whole sentence and is cut at its end only
    // when the banner is given less room than that.
    const QString full = message(m_roots);
    m_text = new ElidedLabel(full, AppTypography::system(11), SystemColors::secondary());
    m_text->setToolTip(full);
    auto* text = m_text;
    // The stretch gives spare width to the sentence, not to the buttons.
    row->addWidget(text, 1);
    for (const QString& folder : unlockable(m_roots)) {
        auto* button = new QPushButton(StringTable::formatted(QStringLiteral("Unlock %@"), {PathText::lastComponent(folder)}));
        button->setFont(AppTypography::system(10));
        // Bordered prominent at the mini size: accent fill, white title.
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                             " border-radius: 4px; padding: 1px 7px; }"
                                             "QPushButton:pressed { background: %2; }")
                                  .arg(ComponentPainter::color(SystemColors::accent()).name(QColor::HexArgb),
                                       ComponentPainter::color(SystemColors::accent()).darker(115).name(QColor::HexArgb)));
        button->setCursor(Qt::PointingHandCursor);
        // Both are captured by value, because the constructor's argument and the loop variable are
        // gone by the time of a click.
        connect(button, &QPushButton::clicked, this, [unlock, folder] {
            if (unlock)
                unlock(folder);
        });
        row->addWidget(button);
    }
    auto* settings = new QPushButton(StringTable::localized(QStringLiteral("Settings…")));
    settings->setFlat(true);
    settings->setFont(AppTypography::system(10));
    // The link style: accent text, no frame.
    settings->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; padding: 1px 2px; }")
                                .arg(ComponentPainter::color(SystemColors::accent()).name(QColor::HexArgb)));
    settings->setCursor(Qt::PointingHandCursor);
    connect(settings, &QPushButton::clicked, this, [openSettings] {
        if (openSettings)
            openSettings();
    });
    row->addWidget(settings);
}

QString UnavailableRootsBanner::message(const QStringList& roots) {
    QStringList names;
    // Every folder is named here, although at most two get a button: three roots give three names
    // and two unlock buttons.
    for (const QString& root : roots)
        names << PathText::lastComponent(root);
    return StringTable::formatted(QStringLiteral("%lld folders need permission: %@."),
                                  {qint64(roots.size()), names.join(QStringLiteral(", "))});
}

QString UnavailableRootsBanner::shownText() const { return m_text ? m_text->shownText() : QString(); }

// mid stops at the end of a shorter list, so one root gives one entry and no roots give an empty
// list.
QStringList UnavailableRootsBanner::unlockable(const QStringList& roots) { return roots.mid(0, 2); }

void UnavailableRootsBanner::paintEvent(QPaintEvent*) {
    if (m_roots.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A banner 40 high gets a box 34 high that starts at y = 6.
    painter.fillPath(ComponentPainter::rounded(QRectF(rect()).adjusted(0, 6, 0, 0), 6),
                     ComponentPainter::color(SystemColors::orange(), 0.08));
}
