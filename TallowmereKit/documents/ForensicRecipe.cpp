// Recipe names and texts.
#include "documents/ForensicRecipe.h"

namespace ForensicRecipes {

// Order matters little to the switches below, but `fromRawValue` searches only this list: a recipe
// left out here can't be found by its name, even when every switch handles it.
QList<ForensicRecipe> all() {
    return {ForensicRecipe::actionItems, ForensicRecipe::keyTerms, ForensicRecipe::figuresAndDates,
            ForensicRecipe::tableExtraction};
}

// The text is also the recipe's id and the key `fromRawValue` compares with, so rewording one
// changes which strings are recognised.
QString rawValue(ForensicRecipe recipe) {
    switch (recipe) {
    case ForensicRecipe::actionItems: return QStringLiteral("Action Items");
    case ForensicRecipe::keyTerms: return QStringLiteral("Key Terms & Risks");
    case ForensicRecipe::figuresAndDates: return QStringLiteral("Figures & Dates");
    case ForensicRecipe::tableExtraction: return QStringLiteral("Table Extraction");
    }
    // Reached only by a value outside the four enumerators, such as a cast integer; the result is
    // then a null string.
    return {};
}

QString icon(ForensicRecipe recipe) {
    switch (recipe) {
    case ForensicRecipe::actionItems: return QStringLiteral("checklist");
    case ForensicRecipe::keyTerms: return QStringLiteral("scalemass");
    case ForensicRecipe::figuresAndDates: return QStringLiteral("dollarsign.circle");
    case ForensicRecipe::tableExtraction: return QStringLiteral("tablecells");
    }
    return {};
}

QString prompt(ForensicRecipe recipe) {
    switch (recipe) {
    case ForensicRecipe::actionItems:
        return QStringLiteral("Extract all action items, deliverables, checkboxes, and explicit deadlines.");
    case ForensicRecipe::keyTerms:
        return QStringLiteral(
            "Extract all core obligations, liabilities, termination rules, notice periods, and critical terms.");
    case ForensicRecipe::figuresAndDates:
        return QStringLiteral("Extract all monetary amounts, numerical figures, percentages, and milestone dates.");
    case ForensicRecipe::tableExtraction:
        return QStringLiteral("Extract tabular structures into a clean structured comparison table.");
    }
    return {};
}

// Inverts `rawValue` by trying each recipe in turn, so there is no second table to keep in step.
// "Key Terms & Risks" gives keyTerms; "key terms & risks" gives nothing.
std::optional<ForensicRecipe> fromRawValue(const QString& text) {
    for (ForensicRecipe recipe : all())
        if (rawValue(recipe) == text) return recipe;
    return std::nullopt;
}

}  // namespace ForensicRecipes
