// One clickable pill of the recognised-text overlay: a colour code, a web
// link, a parcel tracking number or a verification code found in the text of
// a picture. Made by DataPillDetector after each recognition run; the pill
// carries its own action, which captures its text or address and nothing of
// the overlay. GUI thread.
#pragma once

#include <QColor>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

struct ActionableDataPill {
    QUuid id;                      // new for every pill built
    QString title;                 // the label shown
    QString icon;                  // symbol shown when there is no colour
    std::optional<QColor> color;   // swatch of a colour pill
    std::function<void()> action;  // what a click does
};
