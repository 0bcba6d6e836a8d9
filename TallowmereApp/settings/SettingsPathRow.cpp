// SettingsPathRow: a folder path with Copy Path and Show in Finder.
#include "settings/SettingsPathRow.h"

#include "Platform/StringTable.h"
#include "components/SmoothActionButton.h"
#include "settings/InlineConfirmButton.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Builds a row with the entry's localized title over a path label, and the copy and reveal buttons
// after them; the stretch of 1 gives the texts the spare width. The constructor ends in setPath,
// which stores the raw path first because shownPath derives the label's text from that member. The
// tooltip keeps the full path.
SettingsPathRow::SettingsPathRow(const SettingsEntry& entry, const QString& path, QWidget* parent)
    : SettingsAnchor(entry, parent), m_pathLabel(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new QLabel(StringTable::localized(entry.title), this));
    texts->addWidget(m_pathLabel);
    layout->addLayout(texts, 1);
    m_copy = new InlineConfirmButton(QStringLiteral("Copy Path"), QStringLiteral("Copied"), false, [] {}, this);
    m_reveal = new SmoothActionButton(StringTable::localized(QStringLiteral("Show in Finder")), false, this);
    layout->addWidget(m_copy);
    layout->addWidget(m_reveal);
    setPath(path);
}

void SettingsPathRow::setPath(const QString& path)
{
    m_path = path;
    m_pathLabel->setText(shownPath());
    m_pathLabel->setToolTip(path);
}

QString SettingsPathRow::shownPath() const
{
    const QString home = QDir::homePath();
    if (m_path == home) return QStringLiteral("~");
    // The slash in the test keeps sibling folders out: with home /Users/me, /Users/me/Music shows
    // as ~/Music, while /Users/me2 stays whole.
    if (m_path.startsWith(home + QLatin1Char('/'))) return QStringLiteral("~") + m_path.mid(home.size());
    return m_path;
}
