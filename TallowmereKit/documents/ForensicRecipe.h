// The four fixed analyses the rule-based extractor runs over a document, with
// their names, symbol names and descriptive prompts. Plain enumeration.
#pragma once

#include <QList>
#include <QString>
#include <optional>

enum class ForensicRecipe { actionItems, keyTerms, figuresAndDates, tableExtraction };

namespace ForensicRecipes {

QList<ForensicRecipe> all();
// "Action Items", "Key Terms & Risks", "Figures & Dates", "Table Extraction".
QString rawValue(ForensicRecipe recipe);
inline QString id(ForensicRecipe recipe) { return rawValue(recipe); }
QString icon(ForensicRecipe recipe);
QString prompt(ForensicRecipe recipe);
// Exactly one of the four raw values (case-sensitive), else nothing.
std::optional<ForensicRecipe> fromRawValue(const QString& text);

}  // namespace ForensicRecipes
