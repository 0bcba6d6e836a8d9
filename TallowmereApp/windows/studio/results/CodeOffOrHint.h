// The browsing window's placeholder for a code query that cannot run: with
// the code phase codeOff, the explanation that code search is off and
// "Choose Code Folders…"; with any other phase, how to phrase a code query.
// The code hint in the window's look. GUI thread.
#pragma once

#include "components/CodeHint.h"
#include "searchstate/PanelValueTypes.h"

#include <functional>

class SearchModel;

class CodeOffOrHint : public CodeHint {
    Q_OBJECT
public:
    // `search` is carried for the content area and not read.
    CodeOffOrHint(SearchPhase phase, SearchModel& search, std::function<void()> chooseFolders,
                  QWidget* parent = nullptr);

    // Whether a phase shows the "code search is off" form.
    static bool showsOff(SearchPhase phase) { return phase == SearchPhase::codeOff; }
    SearchPhase phase() const { return m_phase; }

private:
    SearchPhase m_phase;
};
