// ICU collators of the organizer's orders, one per thread and locale.
#include "organize/OrganizerSorting.h"

#include <QHash>
#include <algorithm>
#include <memory>
#include <unicode/coll.h>
#include <unicode/locid.h>

namespace {

enum class Kind { caseInsensitive, standard };

// The cache keeps ownership, so callers must not delete the pointer or hand it to another thread.
// It is null only when even the root collator could not be made.
icu::Collator* collator(Kind kind, const QString& locale) {
    // One cache per thread means no locking is needed. The two kinds are kept apart because
    // strength and digit handling are set on the collator itself.
    thread_local QHash<QString, std::shared_ptr<icu::Collator>> made[2];
    auto& cache = made[int(kind)];
    auto found = cache.constFind(locale);
    if (found != cache.constEnd())
        return found->get();
    UErrorCode status = U_ZERO_ERROR;
    // An empty name stands for the default locale and is also the cache key, so a thread that has
    // cached it does not notice a later change of the default.
    icu::Locale where = locale.isEmpty() ? icu::Locale::getDefault() : icu::Locale(locale.toUtf8().constData());
    // The C and POSIX locales collate in byte order, upper case first: no
    // user's language. Their users get the root collation instead.
    if (QByteArray(where.getVariant()).toUpper() == "POSIX" || QByteArray(where.getLanguage()) == "c")
        where = icu::Locale::getRoot();
    std::shared_ptr<icu::Collator> instance(icu::Collator::createInstance(where, status));
    if (U_FAILURE(status) || !instance) {
        // ICU calls return at once when handed a failed status, so it must be cleared before the
        // second attempt.
        status = U_ZERO_ERROR;
        instance.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (instance) {
        status = U_ZERO_ERROR;
        if (kind == Kind::caseInsensitive) {
            // Secondary strength compares letters and accents but stops before case: "a" equals
            // "A" and differs from "á".
            instance->setStrength(icu::Collator::SECONDARY);
        } else {
            instance->setStrength(icu::Collator::TERTIARY);
            // Digit runs compare as numbers, so "Scan 2" comes before "Scan 10" although "2" is
            // greater than "1".
            instance->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        }
    }
    // A null result is stored too, so a failure is not tried again on this thread.
    cache.insert(locale, instance);
    return instance.get();
}

int collate(Kind kind, const QString& a, const QString& b, const QString& locale) {
    icu::Collator* instance = collator(kind, locale);
    if (!instance)
        return OrganizerSorting::scalar(a.toLower(), b.toLower());
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        instance->compare(reinterpret_cast<const char16_t*>(a.utf16()), int32_t(a.size()),
                          reinterpret_cast<const char16_t*>(b.utf16()), int32_t(b.size()), status);
    if (U_FAILURE(status))
        return OrganizerSorting::scalar(a, b);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

} // namespace

namespace OrganizerSorting {

int localizedCaseInsensitive(const QString& a, const QString& b, const QString& locale) {
    return collate(Kind::caseInsensitive, a, b, locale);
}

QByteArray localizedCaseInsensitiveKey(const QString& name, const QString& locale) {
    icu::Collator* instance = collator(Kind::caseInsensitive, locale);
    // Matches the fallback in collate: for well-formed text, the byte order of UTF-8 is the order
    // of the scalar values.
    if (!instance)
        return name.toLower().toUtf8();
    const icu::UnicodeString text(reinterpret_cast<const char16_t*>(name.utf16()), int32_t(name.size()));
    QByteArray key(64, Qt::Uninitialized);
    int32_t length = instance->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    // getSortKey returns the length it needs even when the buffer is too small. A key of 90 bytes
    // fails to fit in 64, so the buffer grows to 90 and the key is written again.
    if (length > key.size()) {
        key.resize(length);
        length = instance->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    }
    key.resize(std::max<int32_t>(0, length));
    return key;
}

int localizedStandard(const QString& a, const QString& b, const QString& locale) {
    const int order = collate(Kind::standard, a, b, locale);
    // Names such as "File 1" and "File 01" can tie in the collation; the scalar order then settles
    // them, and zero is left for identical names.
    return order != 0 ? order : scalar(a, b);
}

int scalar(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x = a.at(i).unicode(), y = b.at(j).unicode();
        // A surrogate pair is joined into one value and the index moves onto its second half, so
        // the step at the end of the loop passes the whole pair. A lone surrogate is compared by
        // its own value.
        if (QChar::isHighSurrogate(x) && i + 1 < a.size() && QChar::isLowSurrogate(a.at(i + 1).unicode()))
            x = QChar::surrogateToUcs4(char16_t(x), a.at(++i).unicode());
        if (QChar::isHighSurrogate(y) && j + 1 < b.size() && QChar::isLowSurrogate(b.at(j + 1).unicode()))
            y = QChar::surrogateToUcs4(char16_t(y), b.at(++j).unicode());
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // One name is a prefix of the other here, and the longer one sorts last: "ab" after "a".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace OrganizerSorting
