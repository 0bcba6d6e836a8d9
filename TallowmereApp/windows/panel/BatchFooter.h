// The one-line footer under the results while rows are marked: "N marked",
// "· Drag anywhere", and the batch buttons Compare (only for two comparable
// files), Stage, Zip and Clear. 32 high. GUI thread.
#pragma once

#include "panel/PanelChromeActions.h"
#include "panel/PanelChromeState.h"

#include <QWidget>

class BatchFooter : public QWidget {
    Q_OBJECT
public:
    BatchFooter(const QList<PanelChromeState::MarkedRow>& marked, PanelChromeActions actions, QWidget* parent = nullptr);
    // The visible texts left to right, buttons included (tests).
    QStringList texts() const;
};
