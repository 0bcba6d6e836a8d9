// Finds the menu commands of the page on screen.
#include "components/PageMenuCommands.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* ownKeysProperty = "tallowmerePageOwnKeys";

QList<QKeySequence> keysOf(const QWidget* widget)
{
    QList<QKeySequence> keys;
    for (const QString& text : widget->property(ownKeysProperty).toStringList())
        keys << QKeySequence(text, QKeySequence::PortableText);
    return keys;
}
} // namespace

PageMenuCommands* PageMenuCommands::of(QWidget* page)
{
    if (!page) return nullptr;
    if (auto* commands = dynamic_cast<PageMenuCommands*>(page)) return commands;
    for (QWidget* child : page->findChildren<QWidget*>())
        if (auto* commands = dynamic_cast<PageMenuCommands*>(child)) return commands;
    return nullptr;
}

void PageMenuCommands::setOwnKeys(QWidget* page, const QList<QKeySequence>& keys)
{
    if (!page) return;
    QStringList texts;
    for (const QKeySequence& key : keys)
        if (!key.isEmpty()) texts << key.toString(QKeySequence::PortableText);
    page->setProperty(ownKeysProperty, texts);
}

QList<QKeySequence> PageMenuCommands::ownKeys(const QWidget* page)
{
    if (!page) return {};
    QList<QKeySequence> keys = keysOf(page);
    for (const QWidget* child : page->findChildren<QWidget*>()) keys << keysOf(child);
    return keys;
}
