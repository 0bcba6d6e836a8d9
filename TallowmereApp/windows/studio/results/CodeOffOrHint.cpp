// CodeOffOrHint: see CodeOffOrHint.h.
#include "studio/results/CodeOffOrHint.h"

CodeOffOrHint::CodeOffOrHint(SearchPhase phase, SearchModel&, std::function<void()> chooseFolders, QWidget* parent)
    : CodeHint(showsOff(phase), actions(std::move(chooseFolders)), parent, CodeHint::Look::window), m_phase(phase)
{
    setObjectName(QStringLiteral("codeOffOrHint"));
}

PanelChromeActions CodeOffOrHint::actions(std::function<void()> chooseFolders)
{
    PanelChromeActions wired;
    wired.chooseCodeFolders = std::move(chooseFolders);
    return wired;
}
