// SettingsPathRow: a folder path with Copy Path and Show in File Manager.
#include "settings/SettingsPathRow.h"

#include "Platform/StringTable.h"
#include "components/AppTypography.h"
#include "components/SmoothActionButton.h"
#include "components/FileManagerReveal.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "settings/InlineConfirmButton.h"
#include "settings/SettingsText.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Lays out a folder's title and path beside a copy and a reveal button. The path is kept in full
// in m_path, and the label gets a shortened form through setPath(), which the constructor calls
// last to fill the label it made empty. Both buttons read m_path when clicked, so they act on the
// latest path and need no rewiring after a change.
SettingsPathRow::SettingsPathRow(const SettingsEntry& entry, const QString& path, QWidget* parent)
    : SettingsAnchor(entry, parent),
      m_pathLabel(new SettingsText(QString(), AppTypography::system(11, QFont::Normal, AppTypography::Design::monospaced),
                                   SystemColors::secondary(), 1.0, SettingsText::Lines::oneLineElideMiddle, this)),
      m_revealAction([](const QString& folder) { FileManagerReveal::show({folder}); })
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new SettingsText(StringTable::localized(entry.title), AppTypography::system(13),
                                      SystemColors::primary(), 1.0, SettingsText::Lines::oneLine, this));
    m_pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(m_pathLabel);
    layout->addLayout(texts, 1);
    m_copy = new InlineConfirmButton(QStringLiteral("Copy Path"), QStringLiteral("Copied"), false,
                                     [this] { copyPath(); }, this);
    m_reveal = new SmoothActionButton(StringTable::localized(QStringLiteral("Show in Finder")), false, this);
    connect(m_reveal, &QAbstractButton::clicked, this, [this] { reveal(); });
    layout->addWidget(m_copy, 0, Qt::AlignVCenter);
    layout->addWidget(m_reveal, 0, Qt::AlignVCenter);
    setPath(path);
}

void SettingsPathRow::setPath(const QString& path)
{
    // Stored first, because shownPath() on the next line reads m_path.
    m_path = path;
    m_pathLabel->setFullText(shownPath());
    m_pathLabel->setToolTip(path);
}

QString SettingsPathRow::abbreviated(const QString& path)
{
    const QString home = AppPaths::home();
    if (path == home) return QStringLiteral("~");
    // The added slash limits the match to folders inside home. With home "/home/ann",
    // "/home/ann/Docs" becomes "~" plus mid(9), so "~/Docs", while "/home/annex" stays whole.
    if (path.startsWith(home + QLatin1Char('/'))) return QStringLiteral("~") + path.mid(home.size());
    return path;
}

QString SettingsPathRow::shownPath() const { return abbreviated(m_path); }

// Copies the full path, not the "~" form, and asks for the shield's state at each copy.
void SettingsPathRow::copyPath() const { SafeClipboard::copy(m_path, PrivacyShieldStore::shared().isActive()); }

void SettingsPathRow::reveal() const
{
    // An empty std::function throws when called, so a cleared action makes the button do nothing.
    if (m_revealAction) m_revealAction(m_path);
}
