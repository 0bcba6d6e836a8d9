// CodeOffOrHint: see CodeOffOrHint.h.
#include "studio/results/CodeOffOrHint.h"

// Settles the hint's form once, from the phase given at construction; m_phase is not updated after
// that.
CodeOffOrHint::CodeOffOrHint(SearchPhase phase, SearchModel&, std::function<void()> chooseFolders, QWidget* parent)
    : CodeHint(showsOff(phase), {std::move(chooseFolders), {}}, parent, CodeHint::Look::window), m_phase(phase)
{
    setObjectName(QStringLiteral("codeOffOrHint"));
}
