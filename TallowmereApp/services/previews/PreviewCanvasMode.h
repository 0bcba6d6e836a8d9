// The backdrop the preview draws behind a transparent picture: none, a
// checkerboard, black or white. The raw values are stored and shown (through
// the string table) as the mode's title; the canvas button of the preview's
// corner controls steps through the modes in declaration order.
#pragma once

#include <QString>
#include <array>
#include <optional>

enum class PreviewCanvasMode { standard, checkerboard, black, white };

namespace PreviewCanvasModes {

inline constexpr std::array<PreviewCanvasMode, 4> allCases{PreviewCanvasMode::standard, PreviewCanvasMode::checkerboard,
                                                           PreviewCanvasMode::black, PreviewCanvasMode::white};

// "Default", "Checkerboard", "Black", "White".
QString rawValue(PreviewCanvasMode mode);
// Exactly the four raw values; nothing for any other text.
std::optional<PreviewCanvasMode> fromRawValue(const QString& raw);
// The raw value through the string table.
QString title(PreviewCanvasMode mode);
// The symbol of the canvas button for the mode.
QString symbol(PreviewCanvasMode mode);
// standard → checkerboard → black → white → standard.
PreviewCanvasMode next(PreviewCanvasMode mode);

} // namespace PreviewCanvasModes
