// The small value types of the search panel's state: what the panel's search
// is doing, how far a search by picture has got, a colour offered from the
// clipboard and the two ways of laying out results. Plain values, main thread.
#pragma once

#include "searchstate/ClipboardColorHint.h"

#include <QString>

// What the panel's search is doing; compared by case.
enum class SearchPhase { empty, words, meaning, wordsOnly, codeHint, codeOff, failed };

// How far the preparation of a search by picture has got.
enum class ImageQueryState { idle, preparing, failed };


// The two presentations of the panel's results.
enum class PanelViewMode { grid, list };

QString searchPhaseName(SearchPhase phase);
