// The strip of removable pills under the header, one per token the query
// parser recognised, in parse order: symbol, label and an "xmark" button
// read out as "Remove " and the pill's description. It scrolls sideways
// without scroll bars when the pills outgrow the width. GUI thread.
#pragma once

#include "panel/PanelChromeState.h"

#include <QScrollArea>
#include <functional>

class FilterPillsBar : public QScrollArea {
    Q_OBJECT
public:
    FilterPillsBar(const QList<PanelChromeState::Pill>& pills, std::function<void(int)> remove, QWidget* parent = nullptr);
    // The remove buttons' accessible names, in order (tests).
    QStringList removeLabels() const;
};
