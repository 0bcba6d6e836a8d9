// The clipboard tab of the companion panel: the clipboard history's entries
// as rows with a restore click each, a header whose title gives way to the
// panel's feedback after a restore or a clear, and a "Clear" button while
// there is something to clear. The list scrolls inside a fixed 110-point
// area. Draws what the panel hands it; the panel restores and clears through
// the store. While the privacy shield is on, titles are masked as its
// options ask: copied text when it redacts sensitive text, file names when
// it masks titles (pictures show no content in a row, only their symbol and
// "Copied Image"). Main thread.
#pragma once

#include "files/ClipboardHistoryItem.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class MenuBarClipboardRow;
class QScrollArea;
class QVBoxLayout;
class TactileButton;

class MenuBarClipboardSection : public QWidget {
    Q_OBJECT
public:
    MenuBarClipboardSection(std::function<void(const ClipboardHistoryItem&)> onRestore, std::function<void()> onClear,
                            QWidget* parent = nullptr);

    void setItems(const QList<ClipboardHistoryItem>& items);
    void setFeedback(const std::optional<QString>& feedback);

    // What the shield lets a row show of `item`.
    struct Shield {
        bool active = false;
        bool maskTitles = false;
        bool redactSensitiveText = false;
    };
    static QString shownTitle(const ClipboardHistoryItem& item, const Shield& shield);

    // The header's title: the feedback, else "Clipboard History".
    QString title() const;
    bool isClearShown() const;
    bool isListShown() const;
    QList<MenuBarClipboardRow*> rows() const { return m_rows; }
    TactileButton* clearButton() const { return m_clear; }
    QScrollArea* list() const { return m_scroll; }

    static constexpr int listHeight = 110;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void applyShield();
    void placeChildren();
    int headerHeight() const;
    int bodyHeight() const;

    std::function<void(const ClipboardHistoryItem&)> m_onRestore;
    std::function<void()> m_onClear;
    QList<ClipboardHistoryItem> m_items;
    std::optional<QString> m_feedback;
    TactileButton* m_clear = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_listContent = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QList<MenuBarClipboardRow*> m_rows;
};
