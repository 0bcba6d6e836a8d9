// ExportPlayerView: see ExportPlayerView.h.
#include "media/ExportPlayerView.h"

ExportPlayerView::ExportPlayerView(QWidget* parent) : PlayerView(parent)
{
    setObjectName(QStringLiteral("exportPlayerView"));
    // Only the control style is set here; every other field keeps the value a default-built
    // Settings has.
    Settings settings;
    settings.controlsStyle = ControlsStyle::none;
    configure(settings);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}
