// The search panel controller's clipboard-history mode and clipboard hints.
// The mode's state (on or off, the selected entry, the two hints) and its
// rules live in one ClipboardHistoryMode over the clipboard history store;
// the controller makes it on first use, answers what it asks of the panel
// (the query, the search state, the window) and passes its changes on as
// its own signals. Main thread only.
#include "panel/SearchPanelController.h"

struct SearchPanelController::ClipboardHost final : ClipboardHistoryHost {
    explicit ClipboardHost(SearchPanelController& panel) : panel(panel) {}

    QString query() const override { return panel.m_query; }
    void setQuery(const QString& query) override { panel.setQuery(query); }
    void clearSearchState() override
    {
        panel.setSlashCommands({});
        panel.setResults(ResultSet::empty());
        panel.setSelection(std::nullopt);
        panel.setActivePills({});
        panel.setActiveActionIntent(std::nullopt);
        panel.setPhase(SearchPhase::empty);
    }
    void setShowsZeroQueryDrawer(bool shows) override { panel.setShowsZeroQueryDrawer(shows); }
    void resizeWindow(bool animated) override { panel.resizeWindow(animated); }
    void focusSearchField() override
    {
        // Typing goes on filtering; the text already typed stays unselected.
        if (panel.m_window) panel.m_window->focusField(false);
    }
    void hidePanel() override { panel.dismiss(); }
    void searchByImage(const QImage& image, const QString& pillTitle) override
    {
        panel.setQueryImage(image, std::nullopt, pillTitle);
    }
    void searchByFile(const QString& path) override { panel.setQueryImage(path); }

    SearchPanelController& panel;
};

void SearchPanelController::setClipboardStore(ClipboardHistoryStore& store)
{
    if (m_clipboardStore == &store && m_clipboard) return;
    const bool wasOn = isClipboardHistoryMode();
    QObject::disconnect(m_clipboardItemsWatch);
    m_clipboard.reset();
    m_clipboardStore = &store;
    if (wasOn) Q_EMIT isClipboardHistoryModeChanged();
}

ClipboardHistoryMode& SearchPanelController::clipboardMode() const
{
    if (m_clipboard) return *m_clipboard;
    auto* self = const_cast<SearchPanelController*>(this);
    if (!m_clipboardStore) m_clipboardStore = &ClipboardHistoryStore::shared();
    if (!m_clipboardHost) m_clipboardHost = std::make_shared<ClipboardHost>(*self);
    m_clipboard = std::make_unique<ClipboardHistoryMode>(*m_clipboardHost, *m_clipboardStore);
    ClipboardHistoryMode* mode = m_clipboard.get();
    connect(mode, &ClipboardHistoryMode::isClipboardHistoryModeChanged, self,
            &SearchPanelController::isClipboardHistoryModeChanged);
    connect(mode, &ClipboardHistoryMode::selectedClipboardIndexChanged, self,
            &SearchPanelController::selectedClipboardIndexChanged);
    connect(mode, &ClipboardHistoryMode::clipboardImageAvailableChanged, self,
            &SearchPanelController::clipboardImageAvailableChanged);
    connect(mode, &ClipboardHistoryMode::clipboardHexColorChanged, self,
            &SearchPanelController::clipboardHexColorChanged);
    m_clipboardItemsWatch = connect(m_clipboardStore, &ClipboardHistoryStore::itemsChanged, self, [self] {
        Q_EMIT self->clipboardItemsChanged();
        // A copy made while the list is open: keep the selection inside the
        // list and the panel as tall as the list.
        if (!self->isClipboardHistoryMode()) return;
        const int count = self->filteredClipboardCount();
        const qint64 index = self->selectedClipboardIndex();
        self->setSelectedClipboardIndex(count > 0 ? std::min<qint64>(index, count - 1) : 0);
        self->resizeWindow(true);
    });
    return *m_clipboard;
}

// Reading the mode's state never makes it: a controller that never showed
// (automation, benchmarks) needs no clipboard.
bool SearchPanelController::isClipboardHistoryMode() const
{
    return m_clipboard && m_clipboard->isClipboardHistoryMode();
}

qint64 SearchPanelController::selectedClipboardIndex() const
{
    return m_clipboard ? m_clipboard->selectedClipboardIndex() : 0;
}

void SearchPanelController::setSelectedClipboardIndex(qint64 index)
{
    clipboardMode().setSelectedClipboardIndex(int(index));
}

QImage SearchPanelController::clipboardImageAvailable() const
{
    return m_clipboard ? m_clipboard->clipboardImageAvailable().value_or(QImage()) : QImage();
}

std::optional<ClipboardColorHint> SearchPanelController::clipboardHexColor() const
{
    return m_clipboard ? m_clipboard->clipboardHexColor() : std::nullopt;
}

QList<ClipboardHistoryItem> SearchPanelController::filteredClipboardItems() const
{
    return clipboardMode().filteredClipboardItems();
}

std::optional<ClipboardHistoryItem> SearchPanelController::selectedClipboardItem() const
{
    return clipboardMode().selectedClipboardItem();
}

int SearchPanelController::filteredClipboardCount() const
{
    return m_clipboard ? int(m_clipboard->filteredClipboardItems().size()) : 0;
}

void SearchPanelController::enterClipboardHistoryMode(const QString& filter)
{
    clipboardMode().enterClipboardHistoryMode(filter);
}

void SearchPanelController::exitClipboardHistoryMode() { clipboardMode().exitClipboardHistoryMode(); }

void SearchPanelController::restoreClipboardItem(const ClipboardHistoryItem& item)
{
    clipboardMode().restoreClipboardItem(item);
}

void SearchPanelController::searchFromClipboardItem(const ClipboardHistoryItem& item)
{
    clipboardMode().searchFromClipboardItem(item);
}

void SearchPanelController::checkClipboardImage()
{
    ClipboardHistoryMode& mode = clipboardMode();
    // The newest copy is listed at once, not only at the next poll.
    mode.store().checkPasteboard();
    mode.checkClipboardImage();
}

void SearchPanelController::clearClipboardHints()
{
    if (m_clipboard) m_clipboard->clearClipboardHints();
}

std::optional<ClipboardColorHint> SearchPanelController::takeClipboardHexColor()
{
    return m_clipboard ? m_clipboard->takeClipboardHexColor() : std::nullopt;
}

void SearchPanelController::searchClipboardImage()
{
    if (m_clipboard) m_clipboard->searchClipboardImage();
}
