// The contents of the moment studio's two menus as data: the header's
// more-actions menu (the active clip's actions, the sequence and destination
// actions, removal) and the footer's export menu (export, Save As, the
// timeline export and the GIF actions). Rebuilt from the page's facts each
// time a menu opens; MomentStudioMenuBuilder turns the entries into a QMenu.
// Pure; any thread.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

namespace MomentStudioMenus {

enum class Action {
    none,
    shareOriginal, revealOriginal, copyClipFile, copyFrame, saveFrame, copyGif, saveGif,
    exportTimeline, openDestination, removeCurrentClip, clearAll,
    exportDefault, exportSaveAs,
};

struct Entry {
    enum class Kind { section, item, divider };
    Kind kind = Kind::item;
    QString title;   // the item's or the section's title
    QString symbol;  // items only
    QKeySequence keys;
    bool enabled = true;
    bool destructive = false;
    Action action = Action::none;
    bool operator==(const Entry&) const = default;
};

// What the menus read of the page.
struct Facts {
    bool hasActiveClip = false;
    bool activeIsAudioOnly = false;
    bool hasMatchingShareExport = false;
    bool exporterBusy = false;
    bool hasStagedClips = false;
    QString exportButtonTitle;
};

QList<Entry> moreActions(const Facts& facts);
QList<Entry> exportMenu(const Facts& facts);

// The keys of the menus' items: Ctrl+E, Ctrl+Shift+S, Ctrl+Alt+T, Ctrl+Alt+G, Ctrl+C.
QKeySequence exportKeys();
QKeySequence saveAsKeys();
QKeySequence timelineKeys();
QKeySequence gifKeys();
QKeySequence copyKeys();

} // namespace MomentStudioMenus
