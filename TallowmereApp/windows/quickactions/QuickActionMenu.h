// The keyboard quick-action menu of one result row, without its widget: the
// sections of actions (open and reveal, the picture and document tools,
// organize, copy, tags, trash; the selection model's, SelectionActions)
// rebuilt from the row and the stores on every read, the highlight that keys and the pointer move, confirming, the
// header's two lines and the tag toggle. The panel drives it through the
// notifications "Tallowmere.quickActionMenuMove" (a whole number of steps),
// "Tallowmere.quickActionMenuConfirm" and "Tallowmere.quickActionMenuKey" (a
// key printed beside an item runs it); QuickActionMenuView shows it.
//
// Every action captures the menu's context as it was when the item was
// built and closes the menu itself where it should; long file work reports
// by toast after the menu has gone. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "quickactions/QuickActionRecords.h"
#include "quickactions/QuickActionServices.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FinderTag;

class QuickActionMenu {
public:
    static inline const QString moveNotification = QStringLiteral("Tallowmere.quickActionMenuMove");
    static inline const QString confirmNotification = QStringLiteral("Tallowmere.quickActionMenuConfirm");
    // Object: the pressed key's place in printedKeys().
    static inline const QString keyNotification = QStringLiteral("Tallowmere.quickActionMenuKey");
    // The list never gets a bound lower than this.
    static constexpr double minimumContentHeight = 120;

    // What every action captures: the row, the shield as it was when the
    // menu was made, the panel's callbacks (an empty optional one: the
    // panel has no such sheet) and the services.
    struct Context {
        ResultRow row;
        bool isPrivacyShieldActive = false;
        std::function<void()> onDismiss;
        std::function<void()> onTriggerRename;
        std::function<void()> onTriggerMove;
        std::function<void()> onTriggerAddToBin;
        std::function<void()> onTriggerPDFCut;
        QuickActionServices services;
    };

    QuickActionMenu(const ResultRow& row, bool isPrivacyShieldActive, double maxContentHeight,
                    std::function<void()> onDismiss, std::function<void()> onTriggerRename,
                    std::function<void()> onTriggerMove = {}, std::function<void()> onTriggerAddToBin = {},
                    std::function<void()> onTriggerPDFCut = {}, QuickActionServices services = {});

    const ResultRow& row() const { return m_context->row; }
    bool isPrivacyShieldActive() const { return m_context->isPrivacyShieldActive; }
    double maxContentHeight() const;
    void setMaxContentHeight(double height) { m_maxContentHeight = height; }
    const Context& context() const { return *m_context; }

    // --- items, rebuilt on every call
    std::vector<QuickActionSection> sections() const;
    std::vector<QuickActionItem> flatItems() const;
    static std::vector<QuickActionItem> flatten(const std::vector<QuickActionSection>& sections);
    std::vector<QuickActionItem> openAndRevealItems() const;
    std::vector<QuickActionItem> intelligenceItems() const;
    std::vector<QuickActionItem> organizeItems() const;
    std::vector<QuickActionItem> copyItems() const;
    QuickActionItem shareItem() const;
    QuickActionItem trashItem() const;

    // --- header
    QString nameLine() const;
    QString pathLine() const;

    // --- highlight
    const std::optional<QString>& hoveredActionID() const { return m_hovered; }
    const std::optional<QString>& selectedActionID() const { return m_selected; }
    // The hovered item's id, else the selected one's.
    std::optional<QString> highlightedActionID() const;
    // First shown: the first item is selected.
    void appear();
    void pointerEntered(const QString& id);
    void pointerLeft(const QString& id);
    void moveSelection(int step, const std::vector<QuickActionItem>& items);
    // Runs the highlighted item, else the first one; nothing for no items.
    void confirm();
    // The keys the items print, once each, in the menu's order.
    QStringList printedKeys() const;
    // The id of the item that prints `key`; none when no item does.
    std::optional<QString> itemForKey(const QString& key) const;
    // Runs the item that prints `key` (it closes the menu where it should);
    // false when no item prints it.
    bool runKey(const QString& key) const;
    // The steps a move notification's object asks for: a whole number, else 0.
    static int stepCount(const QVariant& object);

    // --- the tag picker: toggles `tag` on the file, reports, closes the menu.
    void toggleTag(const FinderTag& tag) const;
    // Whether the file carries the standard tag (grey counts as gray). The
    // file's tags are read once, when the menu first asks, not at every
    // paint; a toggle reads its tag afresh.
    bool carriesTag(const FinderTag& tag) const;

    // --- the trash flow of the trash item; returns at once.
    static void moveToTrash(const Context& context, const ResultRow& row);

private:
    std::shared_ptr<const Context> m_context;
    double m_maxContentHeight;
    std::optional<QString> m_hovered;
    std::optional<QString> m_selected;
    // Per standard tag, in the dots' order: whether the file carries it.
    mutable std::optional<std::array<bool, 7>> m_carried;
};
