// MomentStudioMenus: see MomentStudioMenus.h.
#include "media/MomentStudioMenus.h"

#include "Platform/StringTable.h"

namespace MomentStudioMenus {

namespace {

// Only the kind and the title are set: symbol, keys and action keep the defaults of Entry, so a
// section carries Action::none.
Entry section(const char* title) { return {Entry::Kind::section, StringTable::localized(QString::fromUtf8(title))}; }
Entry divider() { return {Entry::Kind::divider}; }
// Takes the title as finished text and doesn't look it up. exportMenu relies on this for
// facts.exportButtonTitle, which the page supplies ready to show.
Entry item(const QString& title, const char* symbol, Action action, QKeySequence keys = {}, bool enabled = true,
           bool destructive = false) {
    return {Entry::Kind::item, title, QString::fromLatin1(symbol), keys, enabled, destructive, action};
}
// A string literal lands here rather than in the QString overload, because it needs no
// user-defined conversion. The text is read as UTF-8, since titles contain "…", then looked up in
// the string table.
Entry item(const char* title, const char* symbol, Action action, QKeySequence keys = {}, bool enabled = true,
           bool destructive = false) {
    return item(StringTable::localized(QString::fromUtf8(title)), symbol, action, keys, enabled, destructive);
}

} // namespace

// The entries take their keys from these functions, so an action that stands in both menus, such
// as the timeline export, shows the same keys in each.
QKeySequence exportKeys() { return QKeySequence(Qt::CTRL | Qt::Key_E); }
QKeySequence saveAsKeys() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S); }
QKeySequence timelineKeys() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T); }
QKeySequence gifKeys() { return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G); }
QKeySequence copyKeys() { return QKeySequence(Qt::CTRL | Qt::Key_C); }

// Without an active clip five entries remain: the sequence section, its two items, a divider and
// Clear All.
QList<Entry> moreActions(const Facts& facts) {
    QList<Entry> entries;
    if (facts.hasActiveClip) {
        entries << section("Current Clip");
        if (facts.hasMatchingShareExport) entries << item("Share Original File…", "square.and.arrow.up", Action::shareOriginal);
        entries << item("Reveal Original in Finder", "folder", Action::revealOriginal)
                << item("Copy Clip File", "doc.on.doc", Action::copyClipFile, copyKeys());
        // Sound has no picture, so the frame and GIF items go together with the divider that leads
        // them. While the exporter is busy the GIF items stay in the menu but are disabled, since
        // their actions would do nothing.
        if (!facts.activeIsAudioOnly)
            entries << divider() << item("Copy Frame to Clipboard", "photo.on.rectangle", Action::copyFrame)
                    << item("Save Frame as PNG…", "camera", Action::saveFrame)
                    << item("Copy Animated GIF", "photo.stack", Action::copyGif, gifKeys(), !facts.exporterBusy)
                    << item("Save Animated GIF…", "film", Action::saveGif, {}, !facts.exporterBusy);
    }
    entries << section("Sequence & Destination")
            << item("Export Timeline (FCPXML / EDL)…", "list.bullet.rectangle", Action::exportTimeline, timelineKeys())
            << item("Open Destination Folder", "folder.badge.gearshape", Action::openDestination) << divider();
    // The empty keys and the explicit true are there only to reach the last argument, which marks
    // the item destructive.
    if (facts.hasActiveClip) entries << item("Remove Current Clip", "trash", Action::removeCurrentClip, {}, true, true);
    entries << item("Clear All Staged Media", "xmark.circle", Action::clearAll, {}, true, true);
    return entries;
}

// Unlike moreActions, this menu has no section headers, and its first title changes with the
// page's facts.
QList<Entry> exportMenu(const Facts& facts) {
    QList<Entry> entries;
    entries << item(facts.exportButtonTitle, "square.and.arrow.down", Action::exportDefault, exportKeys())
            << item("Save As…", "square.and.arrow.down.on.square", Action::exportSaveAs, saveAsKeys()) << divider()
            << item("Export Timeline (FCPXML / EDL)…", "list.bullet.rectangle", Action::exportTimeline, timelineKeys());
    if (!facts.activeIsAudioOnly)
        entries << item("Copy Animated GIF", "photo.stack", Action::copyGif, gifKeys(), !facts.exporterBusy)
                << item("Save Animated GIF…", "film", Action::saveGif, {}, !facts.exporterBusy);
    return entries;
}

} // namespace MomentStudioMenus
