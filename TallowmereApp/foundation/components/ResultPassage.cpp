// Finding, cleaning, masking and quoting a result's passage.
#include "components/ResultPassage.h"

#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "search/SnippetCitationFormatter.h"

namespace ResultPassage {

void find(const ResultRow& row, const SegmentReader& reader, std::function<void(std::optional<QString>)> use) {
    // A file the index matched by its name has nothing to quote: its
    // segment's text is the name and folder words the index keeps, and so is
    // an excerpt of it.
    if (row.segment == SegmentKind::name && row.segmentID > 0) {
        use(std::nullopt);
        return;
    }
    if (row.excerpt && !row.excerpt->isEmpty()) {
        use(*row.excerpt);
        return;
    }
    if (row.segmentID > 0 && reader) {
        reader(row.segmentID, row.kind == FileKind::code, [use](std::optional<QString> text) {
            if (text && text->isEmpty()) text.reset();
            use(text);
        });
        return;
    }
    use(std::nullopt);
}

Prepared prepare(const QString& passage, const ResultRow& row, const PrivacyShieldStore& shield) {
    Prepared prepared;
    prepared.text = SnippetCitationFormatter::cleanExcerpt(passage, row.kind == FileKind::code);
    prepared.masked = shield.isActive() && shield.redactSensitiveText();
    if (prepared.masked) prepared.text = PrivacyMasker::mask(prepared.text);
    return prepared;
}

QString citation(const QString& prepared, const ResultRow& row) {
    return SnippetCitationFormatter::formatCitation(prepared, row.name, row.url, row.kind, row.segment, row.loc,
                                                    row.locEnd);
}

} // namespace ResultPassage
