// The tag menu's entries and the menu drawn from them.
#include "components/TagAddMenu.h"

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "tags/FinderTag.h"

#include <QAction>
#include <QMenu>

namespace TagAddMenu {
namespace {

bool carries(const std::vector<FileTag>& tags, const QString& name)
{
    for (const FileTag& tag : tags)
        if (FinderTag::areTagsEqual(tag.name, name)) return true;
    return false;
}
} // namespace

std::vector<Item> items(const std::vector<FileTag>& tags, const QList<FinderTagItem>& known)
{
    std::vector<Item> result;
    const auto mark = [&](const QString& name) { return carries(tags, name) ? QStringLiteral("checkmark") : QStringLiteral("tag"); };
    for (const FinderTag standard : FinderTag::allCases())
        result.push_back({Item::Kind::standard, say(standard.rawValue()), mark(standard.rawValue()), standard.rawValue(),
                         standard.colorIndex()});
    std::vector<Item> others;
    for (const FinderTagItem& item : known) {
        bool isStandard = false;
        for (const QString& name : FinderTag::standardNames()) isStandard = isStandard || FinderTag::areTagsEqual(item.name, name);
        if (!isStandard) others.push_back({Item::Kind::known, item.name, mark(item.name), item.name, item.colorIndex});
    }
    if (!others.empty()) {
        result.push_back({});
        result.insert(result.end(), others.begin(), others.end());
    }
    result.push_back({});
    result.push_back({Item::Kind::newTag, say(QStringLiteral("New Tag…")), QStringLiteral("plus"), {}, 0});
    return result;
}

QMenu* make(const std::vector<Item>& items, QWidget* parent, const std::function<void(const Item&)>& chosen)
{
    auto* menu = new QMenu(parent);
    const QColor ink = ComponentPainter::color(SystemColors::primary());
    const double ratio = parent ? parent->devicePixelRatioF() : 1.0;
    for (const Item& item : items) {
        if (item.kind == Item::Kind::divider) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QIcon(SymbolIcons::pixmap(item.symbol, 14, ink, ratio)), item.title);
        action->setData(item.symbol);
        QObject::connect(action, &QAction::triggered, menu, [chosen, item] { chosen(item); });
    }
    return menu;
}

} // namespace TagAddMenu
