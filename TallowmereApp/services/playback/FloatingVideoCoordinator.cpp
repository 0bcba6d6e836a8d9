// FloatingVideoCoordinator: see FloatingVideoCoordinator.h.
#include "playback/FloatingVideoCoordinator.h"

#include "components/StringTable.h"
#include "playback/FloatingPlayerModel.h"
#include "playback/FloatingReferenceController.h"
#include "playback/StillFrameCopy.h"

#include "components/ToastManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"

#include <QAction>
#include <QBuffer>
#include <QMenu>

// Each menu entry ends in one of the small methods below: sizes, zoom and file actions go on to
// the controller, the jump goes to the model, and the still frame goes from the surface to the
// clipboard. The row, model and frame source are public and may be unset, so the methods test them
// before use. A built menu is a snapshot: its ticks and its jump entry do not follow later
// changes.
FloatingVideoCoordinator::FloatingVideoCoordinator(FloatingReferenceController& controller, QObject* parent)
    : QObject(parent), m_controller(controller)
{
}

QString FloatingVideoCoordinator::jumpTitle(double moment)
{
    return QStringLiteral("Jump to Match (") + ResultRow::clock(moment) + u')';
}

QMenu* FloatingVideoCoordinator::buildActionMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("floatingVideoActions"));
    const std::optional<double> moment = row ? row->moment() : std::nullopt;
    if (moment && *moment > 0) {
        QAction* jump = menu->addAction(jumpTitle(*moment), this, &FloatingVideoCoordinator::jumpToMatch);
        jump->setObjectName(QStringLiteral("jump"));
        menu->addSeparator();
    }
    for (VideoPlayerSizePreset preset : VideoPlayerSizePresets::all()) {
        // The preset's own text is what selectPreset() reads back; the label is translated, so it
        // could not be parsed in every language.
        const QString raw = VideoPlayerSizePresets::toText(preset);
        QAction* item = menu->addAction(StringTable::localized(raw));
        item->setData(raw);
        item->setCheckable(true);
        item->setChecked(preset == m_controller.activeSizePreset());
        connect(item, &QAction::triggered, this, [this, raw] { selectPreset(raw); });
    }
    menu->addSeparator();
    QAction* zoom = menu->addAction(StringTable::localized(QStringLiteral("Toggle Zoom")), this,
                                    &FloatingVideoCoordinator::toggleZoom);
    zoom->setShortcut(QKeySequence(Qt::Key_Z));
    QAction* reveal = menu->addAction(StringTable::localized(QStringLiteral("Reveal in Finder")), this,
                                      &FloatingVideoCoordinator::revealInFinder);
    reveal->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    // Inserting before the reveal entry gives the order zoom, still frame, reveal, open. The
    // lambda runs first and returns an action that the menu owns.
    menu->insertAction(reveal, [&] {
        auto* still = new QAction(StringTable::localized(QStringLiteral("Copy Still Frame")), menu);
        still->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        connect(still, &QAction::triggered, this, &FloatingVideoCoordinator::copyStillFrame);
        return still;
    }());
    menu->addAction(StringTable::localized(QStringLiteral("Open in Default App")), this,
                    &FloatingVideoCoordinator::openInDefaultApp);
    return menu;
}

void FloatingVideoCoordinator::jumpToMatch()
{
    const std::optional<double> moment = row ? row->moment() : std::nullopt;
    // A match at 0 is no jump target, just as in the menu; the model pointer turns null by itself
    // once the model is deleted.
    if (moment && *moment > 0 && model) model->seek(*moment);
}

void FloatingVideoCoordinator::selectPreset(const QString& rawValue)
{
    // Text that names no preset changes nothing.
    if (const auto preset = VideoPlayerSizePresets::fromText(rawValue)) m_controller.setPresetSize(*preset);
}

void FloatingVideoCoordinator::toggleZoom() { m_controller.toggleZoom(); }

void FloatingVideoCoordinator::copyStillFrame()
{
    if (!row) return;
    // This time is used only for the message; the picture is whatever the surface shows.
    const double at = model ? model->time() : row->moment().value_or(0);
    const QImage frame = currentFrame ? currentFrame() : QImage();
    if (frame.isNull()) {
        ToastManager::shared().show(StringTable::formatted(QStringLiteral("Frame grab failed: %@"),
                                                           {StringTable::localized(QStringLiteral("no frame is shown yet"))}),
                                    QStringLiteral("exclamationmark.triangle"));
        // Leaves the clipboard as it was.
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    frame.save(&buffer, "PNG");
    SafeClipboard::copyPNGData(png, m_controller.shield().isActive());
    // A time below 0 is reported as 0.
    ToastManager::shared().show(StillFrameCopy::message(frame.size(), std::max(0.0, at)),
                                QStringLiteral("camera.viewfinder"));
}

void FloatingVideoCoordinator::revealInFinder()
{
    if (row) m_controller.revealFile(row->url);
}

void FloatingVideoCoordinator::openInDefaultApp()
{
    if (row) m_controller.openFile(row->url);
}
