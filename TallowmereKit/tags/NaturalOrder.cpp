/*
 * Walks two names in step, one character at a time, until both sides stand on a digit; then the
 * two whole runs are compared as numbers. No integer is built from a run, so its length cannot
 * cause an overflow.
 */
#include "tags/NaturalOrder.h"

namespace NaturalOrder {

int compare(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype endA = i, endB = j;
            while (endA < a.size() && a.at(endA).isDigit()) ++endA;
            while (endB < b.size() && b.at(endB).isDigit()) ++endB;
            // Leading zeros carry no value; then more digits is a larger number.
            qsizetype startA = i, startB = j;
            while (startA + 1 < endA && a.at(startA).digitValue() == 0) ++startA;
            while (startB + 1 < endB && b.at(startB).digitValue() == 0) ++startB;
            // For "a007" and "a12" the zeros are skipped, leaving one digit against two, so "a007"
            // sorts first.
            if (endA - startA != endB - startB) return (endA - startA) < (endB - startB) ? -1 : 1;
            for (qsizetype k = 0; k < endA - startA; ++k) {
                const int da = a.at(startA + k).digitValue(), db = b.at(startB + k).digitValue();
                if (da != db) return da < db ? -1 : 1;
            }
            i = endA;
            j = endB;
            continue;
        }
        const int order = QStringView(a).mid(i, 1).compare(QStringView(b).mid(j, 1), Qt::CaseInsensitive);
        if (order != 0) return order;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    // "Item2" and "item02" also end here, so zero does not mean identical text.
    return 0;
}

} // namespace NaturalOrder
