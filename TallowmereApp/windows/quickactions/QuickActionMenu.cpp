// The quick-action menu's sections, highlight, header and tag picker.
#include "quickactions/QuickActionMenu.h"

#include "Platform/Error.h"
#include "components/StringTable.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/PreviewFileActions.h"
#include "tags/FinderTag.h"

#include <QFileInfo>
#include <algorithm>

QuickActionMenu::QuickActionMenu(const ResultRow& row, bool isPrivacyShieldActive, double maxContentHeight,
                                 std::function<void()> onDismiss, std::function<void()> onTriggerRename,
                                 std::function<void()> onTriggerMove, std::function<void()> onTriggerAddToBin,
                                 std::function<void()> onTriggerPDFCut, QuickActionServices services)
    : m_context(std::make_shared<const Context>(Context{row, isPrivacyShieldActive, std::move(onDismiss),
                                                        std::move(onTriggerRename), std::move(onTriggerMove),
                                                        std::move(onTriggerAddToBin), std::move(onTriggerPDFCut),
                                                        std::move(services)})),
      m_maxContentHeight(maxContentHeight)
{
}

double QuickActionMenu::maxContentHeight() const { return std::max(m_maxContentHeight, minimumContentHeight); }

// MARK: sections

std::vector<QuickActionItem> QuickActionMenu::flatten(const std::vector<QuickActionSection>& sections)
{
    std::vector<QuickActionItem> items;
    for (const QuickActionSection& section : sections) items.insert(items.end(), section.items.begin(), section.items.end());
    return items;
}

std::vector<QuickActionItem> QuickActionMenu::flatItems() const { return flatten(sections()); }

// MARK: header

QString QuickActionMenu::nameLine() const
{
    const ResultRow& row = m_context->row;
    QString name = row.isApplication() ? QFileInfo(row.name).completeBaseName() : row.name;
    if (row.isApplication() && name.isEmpty()) name = row.name;
    if (m_context->isPrivacyShieldActive && m_context->services.privacyShield().maskTitles())
        name = PrivacyMasker::mask(name);
    return name;
}

QString QuickActionMenu::pathLine() const
{
    const QString& path = m_context->row.url;
    if (m_context->isPrivacyShieldActive && m_context->services.privacyShield().maskPaths())
        return QStringLiteral("~/…/") + QFileInfo(QFileInfo(path).path()).fileName() + u'/' + nameLine();
    return path;
}

// MARK: highlight

std::optional<QString> QuickActionMenu::highlightedActionID() const { return m_hovered ? m_hovered : m_selected; }

void QuickActionMenu::appear()
{
    carriesTag(FinderTag::allCases().front());
    if (m_selected) return;
    const auto items = flatItems();
    if (!items.empty()) m_selected = items.front().id;
}

void QuickActionMenu::pointerEntered(const QString& id)
{
    m_hovered = id;
    m_selected = id;
}

void QuickActionMenu::pointerLeft(const QString& id)
{
    if (m_hovered == id) m_hovered.reset();
}

void QuickActionMenu::moveSelection(int step, const std::vector<QuickActionItem>& items)
{
    if (items.empty()) return;
    // The keyboard takes the highlight over from the pointer.
    m_hovered.reset();
    const auto at = m_selected ? std::find_if(items.begin(), items.end(),
                                              [this](const QuickActionItem& item) { return item.id == *m_selected; })
                               : items.end();
    qsizetype position = 0;
    if (at != items.end()) {
        // Stops at either end; never wraps.
        const qsizetype last = qsizetype(items.size()) - 1;
        position = std::clamp<qsizetype>(qsizetype(at - items.begin()) + step, 0, last);
    }
    m_selected = items[std::size_t(position)].id;
}

void QuickActionMenu::confirm()
{
    const auto items = flatItems();
    if (items.empty()) return;
    if (const auto id = highlightedActionID()) {
        const auto found = std::find_if(items.begin(), items.end(), [&](const QuickActionItem& item) { return item.id == *id; });
        if (found != items.end()) {
            if (found->action) found->action();
            return;
        }
    }
    if (items.front().action) items.front().action();
}

int QuickActionMenu::stepCount(const QVariant& object)
{
    switch (object.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return int(std::clamp<qlonglong>(object.toLongLong(), -1'000'000, 1'000'000));
    default:
        return 0;
    }
}

// MARK: tags

namespace {

std::size_t tagIndex(const FinderTag& tag)
{
    const auto& tags = FinderTag::allCases();
    const auto at = std::find_if(tags.begin(), tags.end(),
                                 [&](const FinderTag& each) { return each.rawValue() == tag.rawValue(); });
    return std::size_t(at - tags.begin());
}

} // namespace

bool QuickActionMenu::carriesTag(const FinderTag& tag) const
{
    if (!m_carried) {
        std::array<bool, 7> carried{};
        const auto& tags = FinderTag::allCases();
        for (std::size_t i = 0; i < tags.size() && i < carried.size(); ++i)
            carried[i] = FinderTag::hasTag(tags[i].rawValue(), m_context->row.url);
        m_carried = carried;
    }
    const std::size_t index = tagIndex(tag);
    return index < m_carried->size() && (*m_carried)[index];
}

void QuickActionMenu::toggleTag(const FinderTag& tag) const
{
    const Context& context = *m_context;
    PreviewFileActions::Services services;
    services.toasts = &context.services.toastManager();
    services.shield = &context.services.privacyShield();
    PreviewFileActions(services).toggleTag(context.row, tag);
    if (m_carried) {
        const std::size_t index = tagIndex(tag);
        if (index < m_carried->size()) (*m_carried)[index] = FinderTag::hasTag(tag.rawValue(), context.row.url);
    }
    if (context.onDismiss) context.onDismiss();
}
