// Maintenance queries that feed the file-care scanners from the index instead
// of walking the disk: duplicate candidates and old screenshots. Run on the
// engine's maintenance queue, one statement per call, no paging.
#include "search/Searcher.h"

#include "index/Database.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "cleanup/DuplicateScanner.h"
#include "cleanup/ScreenshotRetentionManager.h"
#include "cleanup/StaleAssetsScanner.h"
#include "tags/FinderTag.h"

#include <QFileInfo>

namespace {

// Turns a NULL column into an empty optional, so an unknown width or height stays distinct from a
// stored 0.
std::optional<std::int64_t> optionalInt(const Statement& row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return row.int64(column);
}

// The permanent mark of a screenshot, or any tag at all (tags that cannot be
// read count as none), protects it.
bool isProtectedScreenshot(const QString& path)
{
    // The permanent mark is tested first, so tags are read only for files without it.
    return ScreenshotRetentionManager::isPermanent(path) || !FinderTag::readTags(path).isEmpty();
}

} // namespace

// Lists every indexed file that is not empty, whatever its kind. The list comes from the index
// alone: no file is opened or checked for existence here, so an item may name a file that has
// since gone.
std::vector<DuplicateItem> Searcher::duplicateItems()
{
    std::vector<DuplicateItem> items;
    m_store->db().query(QStringLiteral("    SELECT f.id, f.path, f.size, f.mtime,\n"
                                       "           json_extract(f.info, '$.width'),\n"
                                       "           json_extract(f.info, '$.height')\n"
                                       "    FROM files f\n"
                                       "    WHERE f.size > 0\n"
                                       // A stable order, so the look-alike scan's
                                       // first 200 pictures are the same each time.
                                       "    ORDER BY f.id"),
                        {}, [&](Statement& row) {
                            // A row without a path is skipped, because an item without one could
                            // not be opened or compared.
                            const auto path = row.text(1);
                            if (!path)
                                return;
                            // The values follow the column order of the SELECT, so the two must
                            // change together. A NULL modification time becomes 0, while a missing
                            // width or height stays empty.
                            items.push_back({row.int64(0), *path, row.int64(2), row.isNull(3) ? 0 : row.real(3),
                                             optionalInt(row, 4), optionalInt(row, 5)});
                        });
    return items;
}

// Collects what the index already knows about each item: its feature print, its recognised text,
// or both. Items with neither get no entry, so a lookup that finds nothing means nothing is
// stored. The two queries run once per item, so the cost grows with the length of the list.
std::map<std::int64_t, DuplicateScanner::StoredPicture> Searcher::storedPictures(const std::vector<DuplicateItem>& items)
{
    std::map<std::int64_t, DuplicateScanner::StoredPicture> stored;
    // A picture read for text (a screenshot: its row says how many
    // characters) has its text, maybe none; another picture has no text here.
    auto& db = m_store->db();
    for (const DuplicateItem& item : items) {
        DuplicateScanner::StoredPicture picture;
        // A print counts only while the size and modification time saved with it still equal those
        // of the file row. After a file is changed and indexed again, its old print no longer
        // matches and is left out.
        db.query(QStringLiteral("SELECT p.print FROM picture_prints p JOIN files f ON f.id = p.file "
                                "WHERE p.file = ? AND p.size = f.size AND p.mtime = f.mtime"),
                 {item.id}, [&](Statement& row) {
                     if (const auto blob = row.blob(0))
                         picture.print = PictureFeaturePrint::fromBlob(*blob);
                 });
        // The outer SELECT returns a row only when the info JSON holds ocr_chars. For such a file
        // group_concat joins its OCR segments with newlines, and gives NULL when there are none,
        // which value_or turns into an empty string. So a screenshot with ocr_chars 0 ends with
        // text that is present but empty, while a photo without the key keeps no text at all.
        db.query(QStringLiteral("SELECT (SELECT group_concat(coalesce(fts.original, fts.body), char(10)) FROM segments s "
                                "JOIN fts ON fts.rowid = s.id WHERE s.file = f.id AND s.kind = 'ocr') FROM files f "
                                "WHERE f.id = ? AND json_valid(f.info) AND json_extract(f.info, '$.ocr_chars') IS NOT NULL"),
                 {item.id}, [&](Statement& row) { picture.text = row.text(0).value_or(QString()); });
        // This tests whether the text is present, not whether it has characters, so a picture that
        // was read and found to be without text is still stored.
        if (picture.print || picture.text)
            stored.emplace(item.id, std::move(picture));
    }
    return stored;
}

// Finds screenshots last modified before the cutoff, oldest first. One statement picks the
// candidates and works out both text flags, then a second pass over the rows checks the disk and
// the protection marks.
std::vector<StaleScreenshotItem> Searcher::staleScreenshotItems(double cutoffTimestamp)
{
    const QStringList& keywords = StaleAssetsScanner::financialKeywords();
    QStringList conditions;
    std::vector<SQLValue> values;
    for (const QString& keyword : keywords) {
        // One LIKE condition is made per keyword, with its value added in the same turn, so
        // placeholders and values stay in step. Two keywords give "... LIKE ? OR ... LIKE ?".
        conditions.append(QStringLiteral("COALESCE(fts.original, fts.body) LIKE ?"));
        values.emplace_back(u'%' + keyword + u'%');
    }
    // The cutoff must be added last, because its placeholder in "f.mtime < ?" comes after all the
    // keyword placeholders in the text of the statement.
    values.emplace_back(cutoffTimestamp);
    // Files of kind screenshot qualify directly; those of kind image need a path containing one of
    // the listed names. The patterns look at the whole path, so a folder name can match as well as
    // a file name. verified_ocr asks for state done and at least one OCR segment whose body is not
    // empty.
    const QString sql =
        QStringLiteral("    SELECT f.id, f.path, f.size, f.mtime,\n"
                       "           json_extract(f.info, '$.width'),\n"
                       "           json_extract(f.info, '$.height'),\n"
                       "           EXISTS (\n"
                       "               SELECT 1 FROM segments s JOIN fts ON fts.rowid = s.id\n"
                       "               WHERE s.file = f.id AND s.kind = 'ocr'\n"
                       "                 AND (")
        + conditions.join(QStringLiteral(" OR "))
        + QStringLiteral(")\n"
                         "           ) AS has_financial,\n"
                         "           (f.state = 'done' AND EXISTS (SELECT 1 FROM segments s JOIN fts ON fts.rowid = s.id\n"
                         "                   WHERE s.file = f.id AND s.kind = 'ocr' AND length(fts.body) > 0)) AS verified_ocr\n"
                         "    FROM files f\n"
                         "    WHERE f.size > 0\n"
                         "      AND (\n"
                         "          f.kind = 'screenshot' OR (\n"
                         "              f.kind = 'image' AND (\n"
                         "                  f.path LIKE '%Screenshot%' OR\n"
                         "                  f.path LIKE '%Screen Shot%' OR\n"
                         "                  f.path LIKE '%CleanShot%' OR\n"
                         "                  f.path LIKE '%Shottr%' OR\n"
                         "                  f.path LIKE '%Snagit%' OR\n"
                         "                  f.path LIKE '%Monosnap%' OR\n"
                         "                  f.path LIKE '%Lightshot%' OR\n"
                         "                  f.path LIKE '%Skitch%' OR\n"
                         "                  f.path LIKE '%Gyazo%' OR\n"
                         "                  f.path LIKE '%Kap%' OR\n"
                         "                  f.path LIKE '%Xnapper%' OR\n"
                         "                  f.path LIKE '%Flameshot%' OR\n"
                         "                  f.path LIKE '%ShareX%' OR\n"
                         "                  f.path LIKE '%SCR-%' OR\n"
                         "                  f.path LIKE '%Capture d%' OR\n"
                         "                  f.path LIKE '%Captura%' OR\n"
                         "                  f.path LIKE '%Bildschirmfoto%' OR\n"
                         "                  f.path LIKE '%Istantanea%' OR\n"
                         "                  f.path LIKE '%/Screenshots/%' OR\n"
                         "                  f.path LIKE '%/Screen Shots/%'\n"
                         "              )\n"
                         "          )\n"
                         "      )\n"
                         "      AND f.mtime < ?\n"
                         "    ORDER BY f.mtime ASC;");

    // Rows are gathered first, so the file checks below run after the statement has finished.
    std::vector<StaleScreenshotItem> rows;
    m_store->db().query(sql, values, [&](Statement& row) {
        const auto path = row.text(1);
        if (!path)
            return;
        StaleScreenshotItem item;
        item.id = row.int64(0);
        item.path = *path;
        item.size = row.int64(2);
        item.modified = row.isNull(3) ? 0 : row.real(3);
        item.width = optionalInt(row, 4);
        item.height = optionalInt(row, 5);
        item.hasFinancialText = row.int64(6) != 0;
        item.safetyVerified = row.int64(7) != 0;
        rows.push_back(std::move(item));
    });

    // The disk is looked at only after the database narrowed the list.
    std::vector<StaleScreenshotItem> items;
    // Files that are in the index but no longer on disk are dropped here.
    for (StaleScreenshotItem& item : rows) {
        if (!QFileInfo::exists(item.path))
            continue;
        // The path must still be in the item at this point, since the item is moved into the
        // result at the end of the turn.
        item.isProtected = isProtectedScreenshot(item.path);
        // The statement reports only that some keyword matched, not which one, so a single general
        // label stands for them all.
        if (item.hasFinancialText)
            item.detectedKeywords = {QStringLiteral("Receipt/Tax")};
        items.push_back(std::move(item));
    }
    return items;
}
