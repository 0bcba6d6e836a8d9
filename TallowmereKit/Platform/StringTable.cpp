// The English table of Linux wordings and the slot filling of localised
// texts.
#include "Platform/StringTable.h"

#include <QHash>

namespace {

// Texts whose key names the other platform: their Linux wording. Every other
// text is shown as its key.
const QHash<QString, QString>& linuxWording() {
    // The table is built on the first call and shared from then on; C++ makes threads that arrive
    // together wait for the one doing the build. A key has to match the caller's text to the
    // character: capitals, curly quotes and outer spaces count, so "Quick Look" and "Quick Look "
    // are two entries. A wording must keep its key's placeholders, of the same kind and in the
    // same order, because formatted() fills them by position. A key entered twice keeps the later
    // pair. A singular entry must hold the finished Linux wording, since it is returned without a
    // second lookup.
    static const QHash<QString, QString> table{
        {QStringLiteral("Finder Icons"), QStringLiteral("File Manager Icons")},
        // Texts of the core library that furrow prints too: file care, and
        // the titles of the preference values.
        {QStringLiteral("Files reside on different filesystem volumes (devices %llu vs %llu); APFS clone requires "
                        "the same APFS container."),
         QStringLiteral("Files reside on different file systems (devices %llu vs %llu); a clone needs both files on "
                        "the same file system.")},
        {QStringLiteral("clonefile syscall failed (%d): %@"), QStringLiteral("The file system could not clone (%d): %@")},
        {QStringLiteral("App not found in /Applications"), QStringLiteral("App not installed")},
        {QStringLiteral("Manual Only (⇧⌘P / Spacebar)"), QStringLiteral("Manual Only (Ctrl+Shift+P / Space)")},
        {QStringLiteral("Beside Native Thumbnail (Recommended)"),
         QStringLiteral("Beside the Screenshot Notification (Recommended)")},
        {QStringLiteral("Beside Native"), QStringLiteral("Beside Notification")},
        {QStringLiteral("Above Native Thumbnail"), QStringLiteral("Above the Screenshot Notification")},
        {QStringLiteral("Above Native"), QStringLiteral("Above Notification")},
        {QStringLiteral("Presents quick actions for macOS shortcuts (⌘⇧3, ⌘⇧4) and Tallow."),
         QStringLiteral("Presents quick actions for the desktop's screenshots (Print Screen) and Tallow.")},
        {QStringLiteral("Leaves native Mac screenshots untouched, only showing quick actions for Tallow (⌥⌘4 / ⌥⌘3)."),
         QStringLiteral("Leaves the desktop's screenshots untouched, only showing quick actions for Tallow "
                        "(Ctrl+Alt+4 / Ctrl+Alt+3).")},
        // The first-run window.
        {QStringLiteral("Find anything on your Mac by describing what’s inside it."),
         QStringLiteral("Find anything on your computer by describing what’s inside it.")},
        {QStringLiteral("Press %@, type, and press Return."), QStringLiteral("Press %@, type, and press Enter.")},
        {QStringLiteral("Your files and searches never leave this Mac."),
         QStringLiteral("Your files and searches never leave this computer.")},
        {QStringLiteral("Tallow reads these folders on this Mac to build its index."),
         QStringLiteral("Tallow reads these folders on this computer to build its index.")},
        {QStringLiteral("A one-time %@ download lets Tallow understand images and meaning. It runs entirely on this Mac."),
         QStringLiteral("A one-time %@ download from Hugging Face lets Tallow find text by what it means, not only by "
                        "its words. The model then runs on this computer, offline.")},
        {QStringLiteral("Installed on this Mac"), QStringLiteral("Installed on this computer")},
        // The PDF page tool's locked banner.
        {QStringLiteral("Open in Preview"), QStringLiteral("Open in Default App")},
        {QStringLiteral("This document is encrypted. Unlock and save a decrypted copy in Preview first."),
         QStringLiteral("This document is encrypted. Unlock and save a decrypted copy in a PDF viewer first.")},
        // The visual compare.
        {QStringLiteral("Could not load visual previews for both files. Check that both files still exist on your Mac."),
         QStringLiteral("Could not load visual previews for both files. Check that both files still exist on this "
                        "computer.")},
        {QStringLiteral("Tallow lives in your menu bar. Try your shortcut now."),
         QStringLiteral("Tallow lives in your system tray. Try your shortcut now.")},
        {QStringLiteral("%lld folders|one"), QStringLiteral("%lld folder")},
        {QStringLiteral("%lld files staged|one"), QStringLiteral("%lld file staged")},
        {QStringLiteral("Extracted %lld characters to clipboard|one"),
         QStringLiteral("Extracted %lld character to clipboard")},
        {QStringLiteral("%@ · %lld need permission|one"), QStringLiteral("%@ · %lld needs permission")},
        // Singular forms, chosen when the text's first integer is 1.
        {QStringLiteral("%lld folders need permission: %@.|one"), QStringLiteral("%lld folder needs permission: %@.")},
        // The search panel's slash commands.
        {QStringLiteral("Scope to Finder Folder"), QStringLiteral("Scope to File Manager Folder")},
        {QStringLiteral("No open Finder folder found"), QStringLiteral("No open file manager folder found")},
        {QStringLiteral("Search inside the frontmost Finder window's folder"),
         QStringLiteral("Search inside the front file manager window's folder")},
        {QStringLiteral("Browse files grouped by download source, app, AirDrop, or transfer origin"),
         QStringLiteral("Browse files grouped by download source, app, or transfer origin")},
        {QStringLiteral("Clean duplicate & near-duplicate files to reclaim SSD space"),
         QStringLiteral("Clean duplicate & near-duplicate files to reclaim disk space")},
        {QStringLiteral("Clean dormant installers, DMGs, and old downloads"),
         QStringLiteral("Clean dormant installers, disk images, and old downloads")},
        {QStringLiteral("Finder Icons Mode — Click for Studio Cards"),
         QStringLiteral("File Manager Icons Mode — Click for Studio Cards")},
        {QStringLiteral("Studio Cards Mode — Click for Finder Icons"),
         QStringLiteral("Studio Cards Mode — Click for File Manager Icons")},
        // The workflow kit's own texts.
        {QStringLiteral("Unlock with Touch ID or your Mac password to see your files."),
         QStringLiteral("Unlock with your login password to see your files.")},
        {QStringLiteral("Touch ID or your Mac password"), QStringLiteral("Your login password")},
        {QStringLiteral("Undo last action (⌘Z)"), QStringLiteral("Undo last action (Ctrl+Z)")},
        {QStringLiteral("Hide Inspector (⇧⌘P)"), QStringLiteral("Hide Inspector (Ctrl+Shift+P)")},
        // The duplicate cleaner's clone texts (clones need Btrfs or XFS here).
        {QStringLiteral("Files must be on the same APFS volume to share space"),
         QStringLiteral("Files must be on the same file system to share space")},
        {QStringLiteral("Files must be on the same APFS volume to clone"),
         QStringLiteral("Files must be on the same file system to clone")},
        {QStringLiteral("Share Disk Space (APFS Clones)"), QStringLiteral("Share Disk Space (Clones)")},
        {QStringLiteral("Save Space for This Group (APFS Clone)…"), QStringLiteral("Save Space for This Group (Clone)…")},
        {QStringLiteral("Save Space for All Identical (APFS Clone)…"),
         QStringLiteral("Save Space for All Identical (Clone)…")},
        {QStringLiteral("Keeps all file names and locations on your Mac while merging identical data on APFS drives so "
                        "they only take up space once. Files stay completely independent if edited later."),
         QStringLiteral("Keeps all file names and locations on this computer while merging identical data on file "
                        "systems that support clones (Btrfs, XFS) so they only take up space once. Files stay "
                        "completely independent if edited later.")},
        {QStringLiteral("Toggle Sidebar (⌘⌥S)"), QStringLiteral("Toggle Sidebar (Ctrl+Alt+S)")},
        {QStringLiteral("Back to %@ (⌘[ or Esc)"), QStringLiteral("Back to %@ (Ctrl+[ or Esc)")},
        {QStringLiteral("Smaller thumbnails (⌘-)"), QStringLiteral("Smaller thumbnails (Ctrl+-)")},
        {QStringLiteral("Larger thumbnails (⌘+)"), QStringLiteral("Larger thumbnails (Ctrl++)")},
        {QStringLiteral("Keyboard Shortcuts (⌘?)"), QStringLiteral("Keyboard Shortcuts (Ctrl+/)")},
        {QStringLiteral("%@ (⌘%lld)"), QStringLiteral("%@ (Ctrl+%lld)")},
        {QStringLiteral("%lld weaker matches|one"), QStringLiteral("%lld weaker match")},
        // The browsing window's header and its View Options menu.
        {QStringLiteral("Back (⌘[)"), QStringLiteral("Back (Ctrl+[)")},
        {QStringLiteral("Forward (⌘])"), QStringLiteral("Forward (Ctrl+])")},
        {QStringLiteral("Parent Folder (⌘↑)"), QStringLiteral("Parent Folder (Ctrl+Up)")},
        {QStringLiteral("Refine visual query (or ↩ to match)"), QStringLiteral("Refine visual query (or Enter to match)")},
        {QStringLiteral("Preview Pane (⇧⌘P)"), QStringLiteral("Preview Pane (Ctrl+Shift+P)")},
        {QStringLiteral("Copy recognized text to clipboard (⌥C)"), QStringLiteral("Copy recognized text to clipboard (Alt+C)")},
        {QStringLiteral("Show Preview Column (⇧⌘P)"), QStringLiteral("Show Preview Column (Ctrl+Shift+P)")},
        {QStringLiteral("Hide Preview Column (⇧⌘P)"), QStringLiteral("Hide Preview Column (Ctrl+Shift+P)")},
        {QStringLiteral("Privacy Shield Active (⌥⌘H) · Click to Disable"),
         QStringLiteral("Privacy Shield Active (Ctrl+Alt+H) · Click to Disable")},
        {QStringLiteral("Enable Privacy Shield for Screen Sharing (⌥⌘H)"),
         QStringLiteral("Enable Privacy Shield for Screen Sharing (Ctrl+Alt+H)")},
        {QStringLiteral("Enable Privacy Shield (⌥⌘H)"), QStringLiteral("Enable Privacy Shield (Ctrl+Alt+H)")},
        {QStringLiteral("⌃⌘0"), QStringLiteral("Super+Ctrl+0")},
        {QStringLiteral("Open Full File Info & Specs (⌘I)"), QStringLiteral("Open Full File Info & Specs (Ctrl+I)")},
        {QStringLiteral("%) · ⌘+ to zoom in, ⌘- to zoom out, ⌘0 to reset, double-click to reset"),
         QStringLiteral("%) · Ctrl++ to zoom in, Ctrl+- to zoom out, Ctrl+0 to reset, double-click to reset")},
        {QStringLiteral("⌃⌘1"), QStringLiteral("Super+Ctrl+1")},
        {QStringLiteral("⌃⌘2"), QStringLiteral("Super+Ctrl+2")},
        {QStringLiteral("⌃⌘3"), QStringLiteral("Super+Ctrl+3")},
        {QStringLiteral("⌃⌘4"), QStringLiteral("Super+Ctrl+4")},
        {QStringLiteral("Open in Finder"), QStringLiteral("Open in File Manager")},
        {QStringLiteral("Reveal in Finder"), QStringLiteral("Show in File Manager")},
        {QStringLiteral("Show in Finder"), QStringLiteral("Show in File Manager")},
        // The moment studio's export side.
        {QStringLiteral("Reveal Original in Finder"), QStringLiteral("Show Original in File Manager")},
        {QStringLiteral("Open destination folder in Finder"), QStringLiteral("Open destination folder in the file manager")},
        // >>> companion
        {QStringLiteral("Click to open, use the folder button to reveal in Finder, or drag to export"),
         QStringLiteral("Click to open, use the folder button to show it in the file manager, or drag to export")},
        // <<< companion
        // The browsing window's path bar: the root of the disk and the segment menu.
        {QStringLiteral("Macintosh HD"), QStringLiteral("Computer")},
        {QStringLiteral("Open in Terminal (⌘T)"), QStringLiteral("Open in Terminal (Ctrl+T)")},
        {QStringLiteral("Open in Editor (⌘E)"), QStringLiteral("Open in Editor (Ctrl+E)")},
        {QStringLiteral("Click to reveal in Finder · Right-click to copy path"),
         QStringLiteral("Click to show in the file manager · Right-click to copy path")},
        // The data reset before an uninstall, and the timeline export's count.
        {QStringLiteral("Models and index removed. You can now move Tallow to the Trash."),
         QStringLiteral("Models and index removed. You can now uninstall Tallow.")},
        {QStringLiteral("%lld Clips Selected|one"), QStringLiteral("%lld Clip Selected")},
        // File actions of the results (trash, new folder and their undo).
        {QStringLiteral("Undo (⌘Z)"), QStringLiteral("Undo (Ctrl+Z)")},
        {QStringLiteral(" Undo (⌘Z) is available."), QStringLiteral(" Undo (Ctrl+Z) is available.")},
        {QStringLiteral("Moved to Trash · Undo (⌘Z)"), QStringLiteral("Moved to Trash · Undo (Ctrl+Z)")},
        {QStringLiteral("Moved %lld items to Trash · Undo (⌘Z)"),
         QStringLiteral("Moved %lld items to Trash · Undo (Ctrl+Z)")},
        {QStringLiteral("Moved %lld items to Trash · Undo (⌘Z)|one"),
         QStringLiteral("Moved %lld item to Trash · Undo (Ctrl+Z)")},
        {QStringLiteral("Moved %lld items to Trash; couldn't move %lld.|one"),
         QStringLiteral("Moved %lld item to Trash; couldn't move %lld.")},
        {QStringLiteral("Restored %lld items; couldn't restore %lld. Undo is available to retry.|one"),
         QStringLiteral("Restored %lld item; couldn't restore %lld. Undo is available to retry.")},
        {QStringLiteral("Staged %lld files (⌥D)|one"), QStringLiteral("Staged %lld file (Alt+D)")},
        {QStringLiteral("Staged for handoff (⌥D)"), QStringLiteral("Added to the staging shelf (Alt+D)")},
        // The search panel's quick-action menu: its key hints and sharing.
        {QStringLiteral("↩"), QStringLiteral("Enter")},
        {QStringLiteral("⌘↩"), QStringLiteral("Ctrl+Enter")},
        {QStringLiteral("⌘P"), QStringLiteral("Ctrl+P")},
        {QStringLiteral("⌘E"), QStringLiteral("Ctrl+E")},
        {QStringLiteral("⌘T"), QStringLiteral("Ctrl+T")},
        {QStringLiteral("⌘C"), QStringLiteral("Ctrl+C")},
        {QStringLiteral("⌥P"), QStringLiteral("Alt+P")},
        {QStringLiteral("⇧⌘C"), QStringLiteral("Ctrl+Shift+C")},
        {QStringLiteral("⌘S"), QStringLiteral("Ctrl+S")},
        {QStringLiteral("⌥R"), QStringLiteral("Alt+R")},
        {QStringLiteral("⌥⌘B"), QStringLiteral("Ctrl+Alt+B")},
        {QStringLiteral("⇧⌘X"), QStringLiteral("Ctrl+Shift+X")},
        {QStringLiteral("⌥D"), QStringLiteral("Alt+D")},
        {QStringLiteral("⌘B"), QStringLiteral("Ctrl+B")},
        {QStringLiteral("Reveal in Finder (⌘↩)"), QStringLiteral("Show in File Manager (Ctrl+Enter)")},
        {QStringLiteral("Stage all selected files for handoff (⌥D)"),
         QStringLiteral("Add all selected files to the staging shelf (Alt+D)")},
        {QStringLiteral("Compare the 2 selected files side-by-side (⌥⌘D)"),
         QStringLiteral("Compare the 2 selected files side-by-side (Ctrl+Alt+D)")},
        {QStringLiteral("More batch actions (Reveal in Finder, Copy Paths, Studio)"),
         QStringLiteral("More batch actions (Show in File Manager, Copy Paths, Studio)")},
        {QStringLiteral("Minimize (⌘M)"), QStringLiteral("Minimize (Ctrl+M)")},
        {QStringLiteral("Click to show video in preview pane (⇧⌘P)"),
         QStringLiteral("Click to show video in preview pane (Ctrl+Shift+P)")},
        // The floating panel is a window kept above the others, not the
        // desktop's picture in picture, which X11 does not have.
        {QStringLiteral("Pop Out to Floating PiP (⌘P)"), QStringLiteral("Pop Out to Floating Window (Ctrl+P)")},
        {QStringLiteral("Pin to Floating PiP"), QStringLiteral("Pin to Floating Window")},
        // The floating video's widths: the stored names keep their old unit,
        // the menus say what the sizes are on this desktop.
        {QStringLiteral("Compact (400pt)"), QStringLiteral("Compact (400 px)")},
        {QStringLiteral("Standard (540pt)"), QStringLiteral("Standard (540 px)")},
        {QStringLiteral("Large (720pt)"), QStringLiteral("Large (720 px)")},
        {QStringLiteral("Theater (920pt)"), QStringLiteral("Theater (920 px)")},
        // >>> scrub
        {QStringLiteral("Show Video in Preview Pane (⇧⌘P)"), QStringLiteral("Show Video in Preview Pane (Ctrl+Shift+P)")},
        // <<< scrub
        {QStringLiteral("Copy Still Frame at Playhead (⇧⌘C)"), QStringLiteral("Copy Still Frame at Playhead (Ctrl+Shift+C)")},
        {QStringLiteral("⌥M"), QStringLiteral("Alt+M")},
        {QStringLiteral("⌃⌘N"), QStringLiteral("Super+Ctrl+N")},
        {QStringLiteral("⌘D"), QStringLiteral("Ctrl+D")},
        {QStringLiteral("⌘⌫"), QStringLiteral("Ctrl+Backspace")},
        {QStringLiteral("Share / AirDrop…"), QStringLiteral("Share…")},
        // The result area's background menu.
        {QStringLiteral("New Folder (⇧⌘N)"), QStringLiteral("New Folder (Ctrl+Shift+N)")},
        {QStringLiteral("Paste Item (⌘V)"), QStringLiteral("Paste Item (Ctrl+V)")},
        {QStringLiteral("Select All (⌘A)"), QStringLiteral("Select All (Ctrl+A)")},
        {QStringLiteral("Pasted %lld items|one"), QStringLiteral("Pasted %lld item")},
        // The search panel's chrome.
        {QStringLiteral("Search files matching copied image (⌘V)"),
         QStringLiteral("Search files matching copied image (Ctrl+V)")},
        {QStringLiteral("Unavailable folders require macOS permissions to search"),
         QStringLiteral("Unavailable folders need read permission before they can be searched")},
        // The toasts of a one-time indexing pass on battery.
        {QStringLiteral("Turn off Low Power Mode to index on battery"),
         QStringLiteral("Turn off power saver mode to index on battery")},
        {QStringLiteral("Waiting for your Mac to cool down first"),
         QStringLiteral("Waiting for your computer to cool down first")},
        {QStringLiteral("macOS is blocking access to %@. Click to grant access."),
         QStringLiteral("These folders can't be read: %@. Click to grant access.")},
        {QStringLiteral("Turn off Privacy Shield (⌥⌘H) to browse copied items."),
         QStringLiteral("Turn off Privacy Shield (Ctrl+Alt+H) to browse copied items.")},
        {QStringLiteral("Compare ⌥⌘D"), QStringLiteral("Compare Ctrl+Alt+D")},
        {QStringLiteral("Stage ⌥D"), QStringLiteral("Stage Alt+D")},
        // The panel's key caps and hints, and the action card's other-platform words.
        {QStringLiteral("⌘"), QStringLiteral("Ctrl")},
        {QStringLiteral("↩ Copy · ⇧↩ Search"), QStringLiteral("Enter Copy · Shift+Enter Search")},
        {QStringLiteral("Open macOS application"), QStringLiteral("Open application")},
        {QStringLiteral("Staged %@ (⌥D)"), QStringLiteral("Staged %@ (Alt+D)")},
        {QStringLiteral("Staged %lld files (⌥D)"), QStringLiteral("Staged %lld files (Alt+D)")},
        {QStringLiteral("Use ⌘, ⌥ or ⌃ with a key (or F-keys)"), QStringLiteral("Use Ctrl, Alt or Super with a key (or F-keys)")},
        {QStringLiteral("Press any keys on your keyboard (e.g. ⌘⌥F, ⌃⇧Space, F3)"),
         QStringLiteral("Press any keys on your keyboard (e.g. Ctrl+Alt+F, Super+Shift+Space, F3)")},
        // The desktop's own shortcut on a picked hot key.
        {QStringLiteral("Spotlight uses %@"), QStringLiteral("The desktop's search uses %@")},
        {QStringLiteral("macOS uses %@ for one of its shortcuts"),
         QStringLiteral("The desktop uses %@ for one of its shortcuts")},
        {QStringLiteral("Option-Space Style"), QStringLiteral("Alt-Space Style")},
        {QStringLiteral("Finder Pro Style"), QStringLiteral("File Manager Pro Style")},
        // The preview's action bar, its menu and its confirmation.
        {QStringLiteral("Find Similar (⌘S)"), QStringLiteral("Find Similar (Ctrl+S)")},
        {QStringLiteral("Show original file in Finder (⌘↩)"),
         QStringLiteral("Show original file in File Manager (Ctrl+Enter)")},
        {QStringLiteral("Share or AirDrop file…"), QStringLiteral("Share file…")},
        {QStringLiteral("Share or AirDrop"), QStringLiteral("Share")},
        {QStringLiteral("Opened recently or installer not verified in /Applications"),
         QStringLiteral("Opened recently or installer not verified among installed applications")},
        {QStringLiteral("Moved to macOS Trash (recoverable)"), QStringLiteral("Moved to the Trash (recoverable)")},
        {QStringLiteral("Items go to macOS Trash, never permanent deletion."),
         QStringLiteral("Items go to the Trash, never permanent deletion.")},
        {QStringLiteral("1 item opened recently or not verified in /Applications. You can uncheck or mark Keep below."),
         QStringLiteral("1 item opened recently or not verified among installed applications. You can uncheck or mark Keep below.")},
        {QStringLiteral(" items opened recently or not verified in /Applications. You can uncheck or mark Keep below."),
         QStringLiteral(" items opened recently or not verified among installed applications. You can uncheck or mark Keep below.")},
        {QStringLiteral("Remove from Staged Files (⌥D)"), QStringLiteral("Remove from Staged Files (Alt+D)")},
        {QStringLiteral("Add to Staged Files for batch dragging and sharing (⌥D)"),
         QStringLiteral("Add to Staged Files for batch dragging and sharing (Alt+D)")},
        {QStringLiteral("Open screenshot in default viewer (Preview)"), QStringLiteral("Open screenshot in default viewer")},
        {QStringLiteral("Open in default application (↩)"), QStringLiteral("Open in default application (Enter)")},
        {QStringLiteral("Save some pages as a new PDF, or split it (⇧⌘X)"),
         QStringLiteral("Save some pages as a new PDF, or split it (Ctrl+Shift+X)")},
        {QStringLiteral("Suggest a clear name from the text inside (⌥R)"),
         QStringLiteral("Suggest a clear name from the text inside (Alt+R)")},
        {QStringLiteral("File Info & Specs (⌘I)"), QStringLiteral("File Info & Specs (Ctrl+I)")},
        {QStringLiteral("Close Info Drawer (⌘I)"), QStringLiteral("Close Info Drawer (Ctrl+I)")},
        {QStringLiteral("Copy Subject Cutout (⌥⌘B)"), QStringLiteral("Copy Subject Cutout (Ctrl+Alt+B)")},
        {QStringLiteral("Copy as TSV (Excel / Numbers)"), QStringLiteral("Copy as TSV (Excel / LibreOffice Calc)")},
        {QStringLiteral("Stage for Handoff (⌥D)"), QStringLiteral("Add to Staging Shelf (Alt+D)")},
        {QStringLiteral("Remove from Staging Shelf (⌥D)"), QStringLiteral("Remove from Staging Shelf (Alt+D)")},
        {QStringLiteral("“%@” will be moved out of its original Finder location into Tallow’s local app storage "
                        "behind Mac authentication. Always restore files before uninstalling Tallow or running "
                        "cleaning tools. Files are not encrypted on disk."),
         QStringLiteral("“%@” will be moved out of its original folder into Tallow’s local app storage behind "
                        "your login password. Always restore files before uninstalling Tallow or running cleaning "
                        "tools. Files are not encrypted on disk.")},
        {QStringLiteral("%lld files will be moved out of their original Finder locations into Tallow’s local app "
                        "storage behind Mac authentication. Always restore files before uninstalling Tallow or "
                        "running cleaning tools. Files are not encrypted on disk."),
         QStringLiteral("%lld files will be moved out of their original folders into Tallow’s local app storage "
                        "behind your login password. Always restore files before uninstalling Tallow or running "
                        "cleaning tools. Files are not encrypted on disk.")},
        // The inspector's tags section and quick actions bar.
        {QStringLiteral("Open with default application (↩)"), QStringLiteral("Open with default application (Enter)")},
        {QStringLiteral("Find visually and semantically similar items (⌘S)"),
         QStringLiteral("Find visually and semantically similar items (Ctrl+S)")},
        {QStringLiteral("Copy image to clipboard (⌘C)"), QStringLiteral("Copy image to clipboard (Ctrl+C)")},
        {QStringLiteral("Copy file to clipboard (⌘C)"), QStringLiteral("Copy file to clipboard (Ctrl+C)")},
        {QStringLiteral("Extract or Split PDF… (⇧⌘X)"), QStringLiteral("Extract or Split PDF… (Ctrl+Shift+X)")},
        {QStringLiteral("Copy File (⌘C)"), QStringLiteral("Copy File (Ctrl+C)")},
        {QStringLiteral("Copy Path (⌥⌘C)"), QStringLiteral("Copy Path (Ctrl+Alt+C)")},
        {QStringLiteral("Remove “%@” Finder tag"), QStringLiteral("Remove tag “%@”")},
        {QStringLiteral("Could not update Finder tag: %@"), QStringLiteral("Could not update tag: %@")},
        {QStringLiteral("Assign or remove macOS Finder tags"), QStringLiteral("Assign or remove file tags")},
        // The smart organizer screen.
        {QStringLiteral("Show %@ in Finder"), QStringLiteral("Show %@ in File Manager")},
        {QStringLiteral("Open %@ in Finder"), QStringLiteral("Open %@ in File Manager")},
        {QStringLiteral("Show Folder in Finder"), QStringLiteral("Show Folder in File Manager")},
        {QStringLiteral("You can also drag a folder from Finder onto this window."),
         QStringLiteral("You can also drag a folder from your file manager onto this window.")},
        // The smart organizer's method and the private collection's add panel.
        {QStringLiteral("Sorted by where files came from, like Safari, AirDrop or Slack. Places with fewer than 5 "
                        "files share Other Sources."),
         QStringLiteral("Sorted by where files came from, like Firefox, Thunderbird or Slack. Places with fewer than "
                        "5 files share Other Sources.")},
        {QStringLiteral("The files move out of Finder into Tallow, behind Touch ID or your Mac password. They "
                        "aren’t encrypted, so restore them before uninstalling Tallow."),
         QStringLiteral("The files move out of your folders into Tallow, behind your login password. They aren’t "
                        "encrypted, so restore them before uninstalling Tallow.")},
        {QStringLiteral("Drag files here or choose Add Files. They move out of Finder into Tallow, behind Touch ID or "
                        "your Mac password."),
         QStringLiteral("Drag files here or choose Add Files. They move out of your folders into Tallow, behind your "
                        "login password.")},
        {QStringLiteral("Restore All Files to Finder?"), QStringLiteral("Restore All Files to Their Folders?")},
        {QStringLiteral("All %lld files will be moved back to their original Finder locations. Do this before "
                        "uninstalling Tallow or running a cleanup app, so nothing is lost."),
         QStringLiteral("All %lld files will be moved back to their original folders. Do this before uninstalling "
                        "Tallow or running a cleanup app, so nothing is lost.")},
        // The origins page.
        {QStringLiteral("From Mac Apps"), QStringLiteral("From Applications")},
        {QStringLiteral("Files from web browsers, messaging apps (AirDrop, Slack, Messages), and local applications "
                        "will appear here automatically, dynamically clustered by origin."),
         QStringLiteral("Files from web browsers, messaging apps (Slack, Thunderbird, Telegram), and local "
                        "applications will appear here automatically, dynamically clustered by origin.")},
        {QStringLiteral("Refresh Origins (⌘R)"), QStringLiteral("Refresh Origins (Ctrl+R)")},
        // The main menu's View and Item menus.
        {QStringLiteral("Style: Finder Icons"), QStringLiteral("Style: File Manager Icons")},
        {QStringLiteral("Added %lld items to |one"), QStringLiteral("Added %lld item to ")},
        // The file information drawer's provenance and tags cards.
        {QStringLiteral("No download provenance recorded by macOS"),
         QStringLiteral("No download provenance recorded for this file")},
        {QStringLiteral("No Finder tags applied to this file."), QStringLiteral("No tags applied to this file.")},
        {QStringLiteral("Finder Tags"), QStringLiteral("Tags")},
        {QStringLiteral("Used by ⌘E on a result."), QStringLiteral("Used by Ctrl+E on a result.")},
        {QStringLiteral("Stays clear of the macOS screenshot thumbnail."),
         QStringLiteral("Stays clear of the desktop's screenshot notification.")},
        {QStringLiteral("Cleanup waits while on battery, in Low Power Mode, or when your Mac is warm. It needs Index "
                        "new screenshots on."),
         QStringLiteral("Cleanup waits while on battery, in power saver mode, or when your computer is warm. It needs "
                        "Index new screenshots on.")},
        // The settings page's Indexed Folders pane.
        {QStringLiteral("Tallow can't read %lld folders|one"), QStringLiteral("Tallow can't read %lld folder")},
        {QStringLiteral("%lld folders need attention|one"), QStringLiteral("%lld folder needs attention")},
        {QStringLiteral("%lld long files to finish|one"), QStringLiteral("%lld long file to finish")},
        // The application's status line.
        {QStringLiteral("%lld files indexed|one"), QStringLiteral("%lld file indexed")},
        {QStringLiteral("%lld files waiting|one"), QStringLiteral("%lld file waiting")},
        {QStringLiteral("%lld files waiting to be indexed|one"), QStringLiteral("%lld file waiting to be indexed")},
        {QStringLiteral("%lld files aren't indexed yet|one"), QStringLiteral("%lld file isn't indexed yet")},
        {QStringLiteral("%lld long files|one"), QStringLiteral("%lld long file")},
        // Counted texts of lists, badges and toasts.
        {QStringLiteral("%lld items|one"), QStringLiteral("%lld item")},
        {QStringLiteral("%lld files|one"), QStringLiteral("%lld file")},
        {QStringLiteral("%lld pages|one"), QStringLiteral("%lld page")},
        {QStringLiteral("%lld screenshots|one"), QStringLiteral("%lld screenshot")},
        {QStringLiteral("%lld images|one"), QStringLiteral("%lld image")},
        {QStringLiteral("%lld PDFs|one"), QStringLiteral("%lld PDF")},
        {QStringLiteral("%lld documents|one"), QStringLiteral("%lld document")},
        {QStringLiteral("%lld audio files|one"), QStringLiteral("%lld audio file")},
        {QStringLiteral("%lld videos|one"), QStringLiteral("%lld video")},
        {QStringLiteral("%lld code files|one"), QStringLiteral("%lld code file")},
        {QStringLiteral("%lld files selected|one"), QStringLiteral("%lld file selected")},
        {QStringLiteral("%lld clips|one"), QStringLiteral("%lld clip")},
        {QStringLiteral("%lld video clips|one"), QStringLiteral("%lld video clip")},
        {QStringLiteral("%lld groups|one"), QStringLiteral("%lld group")},
        {QStringLiteral("%lld tiny groups|one"), QStringLiteral("%lld tiny group")},
        {QStringLiteral("%lld identical files|one"), QStringLiteral("%lld identical file")},
        {QStringLiteral("%lld similar files|one"), QStringLiteral("%lld similar file")},
        {QStringLiteral("%lld look-alike photos|one"), QStringLiteral("%lld look-alike photo")},
        {QStringLiteral("%lld files were modified since scanning. Clean aborted for safety.|one"),
         QStringLiteral("%lld file was modified since scanning. Clean aborted for safety.")},
        {QStringLiteral("Copied %lld files|one"), QStringLiteral("Copied %lld file")},
        {QStringLiteral("Copied %lld files to clipboard (ready to paste)|one"),
         QStringLiteral("Copied %lld file to clipboard (ready to paste)")},
        {QStringLiteral("Tagged %lld files with %@|one"), QStringLiteral("Tagged %lld file with %@")},
        {QStringLiteral("Couldn’t tag %lld files with %@|one"), QStringLiteral("Couldn’t tag %lld file with %@")},
        {QStringLiteral("Pinned %lld items to Home|one"), QStringLiteral("Pinned %lld item to Home")},
        {QStringLiteral("Unpinned %lld items from Home|one"), QStringLiteral("Unpinned %lld item from Home")},
        {QStringLiteral("Moved %lld items to Trash|one"), QStringLiteral("Moved %lld item to Trash")},
        {QStringLiteral("Restored %lld files from Trash|one"), QStringLiteral("Restored %lld file from Trash")},
        {QStringLiteral("Added %lld files to %@|one"), QStringLiteral("Added %lld file to %@")},
        {QStringLiteral("macOS is blocking %@. Grant access to search it."),
         QStringLiteral("Tallow has no permission to read %@. Grant access to search it.")},
        // The reasons indexing waits, as the status line shows them.
        {QStringLiteral("Low Power Mode"), QStringLiteral("power saving")},
        {QStringLiteral("Mac is warm"), QStringLiteral("computer is warm")},
        {QStringLiteral("Paused while Low Power Mode is on."), QStringLiteral("Paused while power saving is on.")},
        {QStringLiteral("Paused until your Mac cools down."), QStringLiteral("Paused until your computer cools down.")},
        {QStringLiteral("Open System Settings"), QStringLiteral("How to Allow…")},
        {QStringLiteral("Optional. Only for folders outside your home folder."),
         QStringLiteral("Optional. Folders outside your home folder need read permission for your user.")},
        // The settings tabs and the rows of the settings catalogue.
        {QStringLiteral("How much space Tallow uses on this Mac."),
         QStringLiteral("How much space Tallow uses on this computer.")},
        {QStringLiteral("Runs on this Mac."), QStringLiteral("Runs on this computer.")},
        {QStringLiteral("When off, indexing waits for power. It always pauses in Low Power Mode or when your Mac is "
                        "warm."),
         QStringLiteral("When off, indexing waits for power. It always pauses in power-saver mode or when your "
                        "computer is warm.")},
        // The settings page's General, Search & Results and Menu Bar panes.
        {QStringLiteral("Show in Dock"), QStringLiteral("Show in task bar")},
        {QStringLiteral("Show in menu bar"), QStringLiteral("Show in system tray")},
        {QStringLiteral("Tallow always keeps one of the Dock or menu bar icons."),
         QStringLiteral("Tallow always keeps one of the task bar or system tray icons.")},
        {QStringLiteral("Dock and Menu Bar"), QStringLiteral("Task Bar and System Tray")},
        {QStringLiteral("Show Finder tags"), QStringLiteral("Show tags")},
        {QStringLiteral("Match macOS System Appearance"), QStringLiteral("Match the System Appearance")},
        {QStringLiteral("What happens when you press ↩ on a result."),
         QStringLiteral("What happens when you press Enter on a result.")},
        {QStringLiteral("Includes AirDrop arrivals."), QStringLiteral("The newest files in Downloads.")},
        {QStringLiteral("Show the latest copy at the top of the menu bar popover."),
         QStringLiteral("Show the latest copy at the top of the tray menu.")},
        {QStringLiteral("The menu bar icon is hidden"), QStringLiteral("The system tray icon is hidden")},
        {QStringLiteral("Show Menu Bar Icon"), QStringLiteral("Show System Tray Icon")},
        // The AI Engine and Storage panes of the settings page.
        {QStringLiteral("EmbeddingGemma and Apple Vision, on this Mac."),
         QStringLiteral("The sentence encoder and local text recognition, on this computer.")},
        {QStringLiteral("Search, text recognition and image matching all run on this Mac. Nothing is sent anywhere."),
         QStringLiteral("Search, text recognition and image matching all run on this computer. Your files and searches "
                        "are never sent anywhere.")},
        {QStringLiteral("When off, indexing waits for power. It always pauses in Low Power Mode or when your Mac is warm."),
         QStringLiteral("When off, indexing waits for power. It always pauses in power saver mode or when your computer is warm.")},
        {QStringLiteral("Restore all files to Finder?"), QStringLiteral("Restore all files to their folders?")},
        {QStringLiteral("%lld files are in Private Collection. Restore them to Finder so they aren't lost."),
         QStringLiteral("%lld files are in Private Collection. Restore them to their folders so they aren't lost.")},
        {QStringLiteral("%lld files are in Private Collection. Restore them to Finder so they aren't lost.|one"),
         QStringLiteral("%lld file is in Private Collection. Restore it to its folder so it isn't lost.")},
        {QStringLiteral("%lld files|one"), QStringLiteral("%lld file")},
        {QStringLiteral("Restored %lld files.|one"), QStringLiteral("Restored %lld file.")},
        {QStringLiteral("Search settings (⌘F)"), QStringLiteral("Search settings (Ctrl+F)")},
        // The staging shelf's bar and chips.
        {QStringLiteral("Drag out or ⌥D"), QStringLiteral("Drag out or Alt+D")},
        {QStringLiteral("Copy all shelf files to clipboard (ready to paste into Finder, Mail, Slack)"),
         QStringLiteral("Copy all shelf files to clipboard (ready to paste into a file manager, mail or chat)")},
        {QStringLiteral("Share or AirDrop all shelf files"), QStringLiteral("Share all shelf files by mail")},
        {QStringLiteral("Drag all shelf files into Finder, Mail, Slack, or any application"),
         QStringLiteral("Drag all shelf files into a file manager, mail, chat, or any application")},
        {QStringLiteral("Open in Preview / Default App"), QStringLiteral("Open in Default App")},
        // The collections drawer, its item rows and exports.
        {QStringLiteral("Close Collections Drawer (⌘B)"), QStringLiteral("Close Collections Drawer (Ctrl+B)")},
        {QStringLiteral("All project data is stored locally on this Mac."),
         QStringLiteral("All project data is stored locally on this computer.")},
        {QStringLiteral("Add search results with ⇧⌘B, drop files here, or right-click to Add to Collection."),
         QStringLiteral("Add search results with Ctrl+Shift+B, drop files here, or right-click to Add to Collection.")},
        {QStringLiteral("Saves file references only · Original files stay in Finder"),
         QStringLiteral("Saves file references only · Original files stay in their folders")},
        {QStringLiteral("Open original file (↩)"), QStringLiteral("Open original file (Enter)")},
        {QStringLiteral("Open File (↩)"), QStringLiteral("Open File (Enter)")},
        // The moment studio.
        {QStringLiteral("Gentle snap at quiet gaps (hold Option for free drag)"),
         QStringLiteral("Gentle snap at quiet gaps (hold Alt or Ctrl for free drag)")},
        {QStringLiteral("You can also drag files from Finder directly onto this window."),
         QStringLiteral("You can also drag files from your file manager directly onto this window.")},
        {QStringLiteral("Stage another video or audio file (⌘O)"),
         QStringLiteral("Stage another video or audio file (Ctrl+O)")},
        {QStringLiteral("Add video or audio files (⌘O)"), QStringLiteral("Add video or audio files (Ctrl+O)")},
        {QStringLiteral("Toggle Moment Settings (⇧⌘P)"), QStringLiteral("Toggle Moment Settings (Ctrl+Shift+P)")},
        // The library preparation state of the home and section feeds.
        {QStringLiteral("Paused for Low Power Mode"), QStringLiteral("Paused for power saving")},
        {QStringLiteral("Content indexing automatically waits while Low Power Mode is on. Turn off Low Power Mode or plug in your computer to continue. Filename search is ready."),
         QStringLiteral("Content indexing automatically waits while power saving is on. Turn off power saving or plug in your computer to continue. Filename search is ready.")},
        {QStringLiteral("Indexing your Mac (%lld%% complete)\u2026"),
         QStringLiteral("Indexing your computer (%lld%% complete)\u2026")},
        // The media compare's auto-blink.
        {QStringLiteral("Click to switch between files (Auto-Blink pauses when Reduce Motion or Low Power Mode is on)"),
         QStringLiteral("Click to switch between files (Auto-Blink pauses when reduced motion or power saving is on)")},
        // The sidebar's capture menu and the settings tabs.
        {QStringLiteral("Capture Selected Area… (⌥⌘4)"), QStringLiteral("Capture Selected Area… (Ctrl+Alt+4)")},
        {QStringLiteral("Capture Full Screen (⌥⌘3)"), QStringLiteral("Capture Full Screen (Ctrl+Alt+3)")},
        {QStringLiteral("Menu Bar"), QStringLiteral("System Tray")},
        {QStringLiteral("What the menu bar menu includes."), QStringLiteral("What the system tray menu includes.")},
        // The cleanup screens: stale files, duplicates, origins and the private collection.
        {QStringLiteral("Finder"), QStringLiteral("File Manager")},
        {QStringLiteral("Rescan (⌘R)"), QStringLiteral("Rescan (Ctrl+R)")},
        {QStringLiteral("Info (⇧⌘P)"), QStringLiteral("Info (Ctrl+Shift+P)")},
        {QStringLiteral("Show Info (⇧⌘P)"), QStringLiteral("Show Info (Ctrl+Shift+P)")},
        {QStringLiteral("Hide Info (⇧⌘P)"), QStringLiteral("Hide Info (Ctrl+Shift+P)")},
        {QStringLiteral("Preview pane (⇧⌘P)"), QStringLiteral("Preview pane (Ctrl+Shift+P)")},
        {QStringLiteral("Review, then move to Trash (⌘⌫)"),
         QStringLiteral("Review, then move to Trash (Ctrl+Backspace)")},
        {QStringLiteral("Show in Finder (⌘↩)"), QStringLiteral("Show in File Manager (Ctrl+Enter)")},
        {QStringLiteral("Keep the selected copies and move the extra copies to Trash (⌘⌫)"),
         QStringLiteral("Keep the selected copies and move the extra copies to Trash (Ctrl+Backspace)")},
        {QStringLiteral("Scan for duplicates (⌘R)"), QStringLiteral("Scan for duplicates (Ctrl+R)")},
        {QStringLiteral("Lock Private Collection (⌘L)"), QStringLiteral("Lock Private Collection (Ctrl+L)")},
        {QStringLiteral("Add files to Private Collection (⌘O)"),
         QStringLiteral("Add files to Private Collection (Ctrl+O)")},
        {QStringLiteral("Move every file back to its original Finder location"),
         QStringLiteral("Move every file back to its original folder")},
        {QStringLiteral("Restore to original location in Finder"), QStringLiteral("Restore to its original folder")},
        {QStringLiteral("Kept inside Tallow and locked behind your Mac login, but not encrypted. Restore files before uninstalling."),
         QStringLiteral("Kept inside Tallow and locked behind your login password, but not encrypted. Restore files before uninstalling.")},
        // The other platform's names of everyday actions: the preview on
        // Space, the file's properties, the wallpaper, the staging shelf and
        // the window commands.
        {QStringLiteral("Quick Look"), QStringLiteral("Preview")},
        {QStringLiteral("Quick Look "), QStringLiteral("Preview ")},
        {QStringLiteral("Quick Look (Space)"), QStringLiteral("Preview (Space)")},
        {QStringLiteral("Quick Look %lld Items"), QStringLiteral("Preview %lld Items")},
        {QStringLiteral("Quick Look preview"), QStringLiteral("Preview the selected file")},
        {QStringLiteral("Double-click to Quick Look"), QStringLiteral("Double-click to preview")},
        {QStringLiteral("Double-click to Quick Look (Space)"), QStringLiteral("Double-click to preview (Space)")},
        {QStringLiteral("Preview with Quick Look"), QStringLiteral("Preview in a window")},
        {QStringLiteral("From the sidebar, results, and Quick Look."),
         QStringLiteral("From the sidebar, results, and previews.")},
        {QStringLiteral("Use Arrow keys to move through matches, Space for Quick Look, and Return to open."),
         QStringLiteral("Use the arrow keys to move through matches, Space to preview, and Enter to open.")},
        {QStringLiteral("Get Info"), QStringLiteral("Properties")},
        {QStringLiteral("Stage for Handoff"), QStringLiteral("Add to Staging Shelf")},
        {QStringLiteral("Staged for handoff"), QStringLiteral("Added to the staging shelf")},
        {QStringLiteral("Removed from handoff"), QStringLiteral("Removed from the staging shelf")},
        {QStringLiteral("File Actions & Handoff"), QStringLiteral("File Actions & Staging")},
        {QStringLiteral("Stage / Unstage for handoff"), QStringLiteral("Add to / Remove from the staging shelf")},
        {QStringLiteral("Set as Desktop Picture"), QStringLiteral("Set as Wallpaper")},
        {QStringLiteral("Set Desktop Picture"), QStringLiteral("Set as Wallpaper")},
        {QStringLiteral("Hide Tallow"), QStringLiteral("Minimize All Windows")},
        {QStringLiteral("Bring All to Front"), QStringLiteral("Raise All Windows")},
        {QStringLiteral("Pin to Screen (PiP)"), QStringLiteral("Pin to Screen (Always on Top)")},
        {QStringLiteral("Toggle Full Screen"), QStringLiteral("Full Screen")},
        // The feature guide: this build has no speech recognition, so no
        // text promises search of spoken words.
        {QStringLiteral("Jumps to spoken minute"), QStringLiteral("Finds recordings by name, tags and details")},
        {QStringLiteral("Search by objects, actions, text on screen, or topics spoken aloud."),
         QStringLiteral("Search by objects, colors, text on screen, or words inside documents.")},
        {QStringLiteral("Traditional desktop search only scans file names and metadata tags. Tallow indexes images, "
                        "frames, spoken audio, documents, and code locally on your computer so you can describe what "
                        "you remember."),
         QStringLiteral("Traditional desktop search only scans file names and metadata tags. Tallow indexes images, "
                        "video frames, documents, and code locally on your computer so you can describe what you "
                        "remember.")},
    };
    // Callers get a reference to the one table, so a lookup does not copy the hash. The table is
    // const and lives until static objects are destroyed at exit, which keeps iterators from
    // separate calls comparable: chosenForm() takes constFind() from one call and constEnd() from
    // another and depends on both meaning the same object. Returned by value, the two iterators
    // would belong to different temporaries that are already gone when they are compared.
    return table;
}

} // namespace

namespace StringTable {

// Looks a text up as it stands, for texts that have no slots to fill. "Back (⌘[)" gives "Back
// (Ctrl+[)", while a text without an entry comes back unchanged. Placeholders stay in the result,
// a doubled percent sign stays doubled and no singular form is considered; those belong to
// formatted(). Pass the raw key and not a text that is already filled in: "Show Notes in Finder"
// is not found, whereas the key "Show %@ in Finder" is.
QString localized(const QString& key) {
    // The key is its own fallback, so a text that reads the same on both platforms needs no entry
    // and a missing entry is not reported. For the same reason a "|one" key should not be looked
    // up through here: without an entry, the suffix itself would come back as part of the text to
    // show.
    return linuxWording().value(key, key);
}

// Lets a caller write the arguments in braces at the call, as in a key followed by a count and a
// name. The order in the braces is the order in which the placeholders take them. The result is
// the same as with a ready list, because the other overload does the work.
QString formatted(const QString& key, std::initializer_list<Argument> arguments) {
    // The explicit QList is what selects the other overload. Handing the initializer list on as it
    // is would match this same function again and recurse without end. The arguments are copied
    // into the list, so nothing refers to the braces' temporary storage during the filling.
    return formatted(key, QList<Argument>(arguments));
}

// A text whose first integer is 1 takes the table's singular form when it
// has one, stored under the key followed by "|one".
static QString chosenForm(const QString& key, const QList<Argument>& arguments) {
    // Searches the arguments, not the text, for the number that decides between singular and
    // plural, so strings in front of it do not matter. For "%@ · %lld need permission" with "Docs"
    // and 1, the string is passed over, the 1 is found and the "|one" entry "%@ · %lld needs
    // permission" is chosen. The returned text still has its placeholders; formatted() fills them
    // afterwards from the same list.
    for (const Argument& argument : arguments) {
        // The kind is tested before the value is read because std::get throws
        // std::bad_variant_access when the variant holds something else. A string that looks like
        // a number, such as "1", is still a string here and does not select the singular.
        if (!std::holds_alternative<qint64>(argument))
            continue;
        // The test is for exactly 1, as English counts: 0, 2 and negative numbers keep the plural,
        // so "%lld files" with 0 becomes "0 files". An entry for a language with more plural forms
        // would not fit this scheme, which knows two.
        if (std::get<qint64>(argument) == 1) {
            // The suffix goes on the original key, not on its Linux wording, and after the key's
            // last character, whatever that is. "%lld folders need permission: %@." is therefore
            // stored with "|one" behind the full stop, and "Added %lld items to " with it behind
            // the space. A text that also has a plural entry, like "Staged %lld files (⌥D)", needs
            // both, because neither is derived from the other.
            const auto singular = linuxWording().constFind(key + QStringLiteral("|one"));
            // The iterator may be read only after this test, since dereferencing the end is
            // undefined. Finding nothing is a normal outcome, because the integer need not be a
            // count. "%@ (⌘%lld)" with "Home" and 1 has no singular entry, so it goes on to the
            // ordinary wording and ends as "Home (Ctrl+1)".
            if (singular != linuxWording().constEnd())
                return *singular;
        }
        // Stops at the first integer whether or not it was 1, so that later numbers have no say.
        // "Moved %lld items to Trash; couldn't move %lld." with 3 and 1 keeps "items", because the
        // 3 ends the search. With 1 and 3 the singular "Moved %lld item to Trash; couldn't move
        // %lld." is returned before this line is reached. Without the break, the 1 in the first
        // case would wrongly turn "3 items" into "3 item".
        break;
    }
    // Three cases arrive here: no integer among the arguments, a first integer other than 1, and a
    // 1 for which the table has no singular entry. They get the plain entry for the key or,
    // failing that, the key itself, so there is a text to fill in whatever the arguments are.
    return localized(key);
}

// Picks the wording, then walks it once from left to right and swaps each placeholder it can serve
// for the next argument. The supported kinds are %lld, %llu and %d for integers and %@ for
// strings; a doubled percent sign gives one. Unlike printf, it checks the argument's presence and
// type first, so a mismatch leaves the placeholder visible and never reads a wrong value. Numbered
// forms such as %1$@ are not recognised, so a wording cannot change the order of its arguments.
QString formatted(const QString& key, const QList<Argument>& arguments) {
    // The lookup has to come before the filling, because the table's keys contain the raw
    // placeholders. Once "%lld files staged" has become "1 files staged", neither the key nor its
    // singular can be found any more.
    const QString text = chosenForm(key, arguments);
    // The result grows in a string of its own while the wording stays untouched. Replacing inside
    // the wording would shift the positions still to be visited and could make the walk read
    // inserted text as further placeholders.
    QString out;
    // This is a guess at the final length that saves reallocations, not a limit. "%lld files" has
    // 10 characters, so room for 26 is requested, which is ample for a count. A long file name or
    // path put in for %@ may go past it, and the string then grows by itself.
    out.reserve(text.size() + 16);
    // Position of the next unused argument, shared by the integer and the string placeholders. It
    // moves forward only when a placeholder is really filled; a doubled percent sign or an
    // unmatched placeholder leaves it alone. It starts at 0 and cannot pass the list's size,
    // because the branches that advance it first check that an argument is left.
    qsizetype next = 0;
    // The index counts UTF-16 units. The loop's own ++i accounts for one unit of whatever was
    // handled, so a branch that consumes a placeholder adds its length minus one. Adding the full
    // length would swallow the character that follows: in "%lld files" the space after the number
    // would be lost.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only a percent sign can begin something special, so other units are copied straight away
        // without the comparisons below. A character outside the basic plane takes two units; both
        // pass through here one after the other and stay together, since neither half can equal a
        // percent sign.
        if (text[i] != u'%') {
            out += text[i];
            continue;
        }
        // A view into the wording from the percent sign to its end, which avoids allocating a
        // string per placeholder. It stays valid because the wording is const and outlives the
        // loop. The prefix tests need no length check of their own: with a percent sign as the
        // very last character, the view holds one unit and the longer prefixes simply do not
        // match.
        const QStringView rest = QStringView(text).mid(i);
        if (rest.startsWith(u"%%")) {
            // A literal percent sign is written doubled in texts meant for this function.
            // "Indexing your Mac (%lld%% complete)…" with 40 takes the Linux wording, puts 40 in
            // for %lld and then turns the pair into one sign: "Indexing your computer (40%
            // complete)…". No argument is used up for it.
            out += u'%';
            // Steps over the second sign of the pair. If it were visited in its own right, it
            // could start a placeholder: "%%d" would come out as a percent sign followed by the
            // next integer argument, when the literal text "%d" is meant.
            ++i;
        } else if ((rest.startsWith(u"%lld") || rest.startsWith(u"%llu")) && next < arguments.size()
                   && std::holds_alternative<qint64>(arguments[next])) {
            // Reading the argument cannot fail here. The condition above tests the position
            // against the list's size before it indexes the list, and the type before this
            // std::get, in an order that relies on short-circuit evaluation. Keep that order when
            // adding a kind of placeholder. The increment hands this argument out once, so the
            // next placeholder takes the one after it.
            const qint64 value = std::get<qint64>(arguments[next++]);
            // The fourth character tells %llu from %lld; both prefixes are four long, so it
            // exists. Unsigned values travel in the same signed 64-bit argument and are turned
            // back by the cast: an argument of -1 prints as 18446744073709551615 for %llu and as
            // -1 for %lld. This lets device numbers above the signed range print correctly.
            // QString::number adds no grouping, so 1234567 stays "1234567" in any locale.
            out += rest[3] == u'u' ? QString::number(quint64(value)) : QString::number(value);
            // Three units here and one from the loop cover the four of %lld or %llu, so the walk
            // goes on with the character right behind the placeholder.
            i += 3;
        } else if (rest.startsWith(u"%d") && next < arguments.size()
                   && std::holds_alternative<qint64>(arguments[next])) {
            // %d takes the same 64-bit argument as %lld and prints it in full, with no narrowing
            // to int. "clonefile syscall failed (%d): %@" with 95 and "not supported" ends as "The
            // file system could not clone (95): not supported". As the match is by prefix, a
            // percent sign directly before a word that starts with d must be doubled, or an
            // integer waiting at that point would be put in its place.
            out += QString::number(std::get<qint64>(arguments[next++]));
            // One unit here and one from the loop cover the two of %d.
            i += 1;
        } else if (rest.startsWith(u"%@") && next < arguments.size()
                   && std::holds_alternative<QString>(arguments[next])) {
            // The argument goes in exactly as given. It is not looked up in the table, so a caller
            // that wants a Linux wording inside another text has to localise it first. It is not
            // scanned again either: a file called "50%@.txt" keeps its name and does not take the
            // following argument, which chained replacements on the whole text would not
            // guarantee. An ampersand also stays single, which matters for menus; see
            // asMenuText().
            out += std::get<QString>(arguments[next++]);
            // One unit here and one from the loop cover the two of %@. The move depends on the
            // placeholder's length in the wording and not on the length of the text put in.
            i += 1;
        } else {
            // A percent sign that no branch could serve is copied alone, and the characters behind
            // it follow as ordinary text. This keeps a lone sign, as in "%) · Ctrl++ to zoom in",
            // and shows a placeholder whose argument is absent or of the other type. The waiting
            // argument is kept for a later placeholder that fits: "Tagged %lld files with %@"
            // given only "Red" yields "Tagged %lld files with Red".
            out += text[i];
        }
    }
    // Arguments left over at this point are dropped without notice. They are not wholly without
    // effect, though: chosenForm() looks at the list and not at the placeholders, so a leading 1
    // can select a singular form even if the wording has no slot that prints it.
    return out;
}

// Gives the Linux side of the table as raw wordings: placeholders are unfilled, singular forms are
// included, and texts that are shown as their own key are absent. A wording shared by several keys
// comes back once per key; "Reveal in Finder" and "Show in Finder" both contribute "Show in File
// Manager". The order is that of the hash, which Qt does not define and which may differ between
// runs, so sort the list where order matters. The list is built anew on each call.
QStringList shownTexts() { return linuxWording().values(); }

// Qt menus read a single ampersand as the mark of a keyboard mnemonic and draw a doubled one as a
// plain sign. "File Info & Specs (Ctrl+I)" therefore becomes "File Info && Specs (Ctrl+I)" and is
// drawn as intended. Apply it last, after formatted(), so that ampersands in inserted file names
// are covered too, and only once: a second pass makes four signs, drawn as two. Where mnemonics
// are not interpreted, both signs would show. The parameter is a copy, so the caller's string is
// not changed.
QString asMenuText(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

} // namespace StringTable
