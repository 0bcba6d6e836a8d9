// The screen of a section whose feed is empty: the folder that is gone or
// could not be read, the empty view, or how far the library's preparation
// has come, with their buttons.
// It follows the window model and the application model by itself, once per
// turn of the event loop. GUI thread.
#pragma once

#include "studio/canvas/LibraryPreparationPresentation.h"

#include <QStringList>
#include <QWidget>

class AppModel;
class SearchModel;
struct StudioWindowContext;

class EmptyFeedView : public QWidget {
    Q_OBJECT
public:
    // In the order they are tried: a folder that is no longer there (moved
    // or deleted), one that exists but could not be read, the recently
    // opened section with nothing opened, any other empty view, and a
    // library with nothing searchable yet.
    enum class Variant { goneFolder, unreadableFolder, noRecentlyOpened, emptyView, preparation };

    explicit EmptyFeedView(StudioWindowContext& context, QWidget* parent = nullptr);

    static Variant variantFor(const SearchModel& search, const AppModel& model);
    // The symbol over the preparation state's texts.
    static QString emptyFeedSymbol(const LibraryPreparationPresentation& presentation, bool hasFolders,
                                   bool engineFailed);

    // Brings the screen up to date now instead of on the next turn.
    void refresh();
    Variant variant() const { return m_variant; }
    QString symbol() const { return m_symbol; }
    // The texts shown, in order (title, message, button titles).
    QStringList shownTexts() const { return m_texts; }
    // Presses the button titled `title`; false when none shows.
    bool pressButton(const QString& title);

private:
    void scheduleRefresh();

    StudioWindowContext& m_context;
    Variant m_variant = Variant::preparation;
    QString m_symbol;
    QStringList m_texts;
    QString m_key;
    QWidget* m_content = nullptr;
    bool m_refreshPending = false;
};
