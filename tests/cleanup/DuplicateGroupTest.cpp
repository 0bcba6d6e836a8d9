/*
 * Checks which member of a duplicate group stays, how many bytes the others would free, and how
 * groups are written to and read from JSON. The files exist only as records with invented paths,
 * so sizes, times and dimensions can be chosen freely. The first test runs a table of groups
 * through keeper() and reclaimableBytes(), which have to agree on the file that stays; the others
 * compare a decoded group with the one that was encoded and try input that must be refused.
 */
#include "cleanup/DuplicateGroup.h"
#include "Platform/Error.h"

#include <gtest/gtest.h>

namespace {

using Kind = DuplicateGroup::MatchKind;

// The path follows from the id, so two items with the same id also share a path. Without width and
// height the item counts as having no known dimensions.
DuplicateItem item(std::int64_t id, std::int64_t size, double modified, std::optional<std::int64_t> width = {},
                   std::optional<std::int64_t> height = {})
{
    return {id, QStringLiteral("/f/%1.jpg").arg(id), size, modified, width, height};
}

// An empty keeperId means that keeper() returns nothing, which happens for an empty group.
struct KeeperCase {
    const char* name;
    Kind kind;
    std::vector<DuplicateItem> files;
    std::optional<std::int64_t> chosen;
    std::optional<std::int64_t> keeperId;
    std::int64_t reclaimable;
};

} // namespace

TEST(DuplicateGroup, KeeperAndReclaimableBytes)
{
    // Exact groups keep the oldest file: times 9, 3 and 4 keep id 2 and free 10 + 10 = 20.
    // Perceptual groups compare pixels before bytes: 100 x 100 beats 10 x 10 and the larger file
    // without dimensions, freeing 900 + 999 = 1899. A chosen id that is not in the group is passed
    // over and the usual rule applies.
    const std::vector<KeeperCase> cases{
        {"empty group", Kind::exact, {}, {}, {}, 0},
        {"one member", Kind::exact, {item(1, 10, 5)}, {}, 1, 0},
        {"oldest copy stays", Kind::exact, {item(1, 10, 9), item(2, 10, 3), item(3, 10, 4)}, {}, 2, 20},
        {"equal times keep the first", Kind::exact, {item(1, 10, 5), item(2, 10, 5)}, {}, 1, 10},
        {"chosen keeper", Kind::exact, {item(1, 10, 1), item(2, 30, 5)}, 2, 2, 10},
        {"chosen keeper not in group", Kind::exact, {item(1, 10, 1), item(2, 30, 5)}, 7, 1, 30},
        {"no dimensions: largest file", Kind::perceptual, {item(1, 10, 0), item(2, 50, 0)}, {}, 2, 10},
        {"no dimensions, equal sizes: first", Kind::perceptual, {item(1, 10, 0), item(2, 10, 0)}, {}, 1, 10},
        {"more pixels beat bytes",
         Kind::perceptual,
         {item(1, 900, 0, 10, 10), item(2, 20, 0, 100, 100), item(3, 999, 0)},
         {},
         2,
         1899},
        {"members sharing the keeper's id are not counted",
         Kind::exact,
         {item(1, 10, 1), item(1, 10, 2), item(2, 7, 3)},
         {},
         1,
         7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DuplicateGroup group{"g", c.kind, 1.0, c.files, c.chosen};
        const auto kept = group.keeper();
        EXPECT_EQ(kept ? std::optional(kept->id) : std::nullopt, c.keeperId);
        EXPECT_EQ(group.reclaimableBytes(), c.reclaimable);
    }
}

TEST(DuplicateGroup, JsonRoundTripAndOmittedKeys)
{
    DuplicateGroup group{"exact-0123456789ab", Kind::exact, 1.0, {item(1, 10, 2.5), item(2, 10, 3, 640, 480)}, {}};
    const auto json = group.toJson();
    EXPECT_EQ(json["kind"], "Exact Match");
    // An unset optional is left out altogether, not written as null; reading accepts either form.
    EXPECT_FALSE(json.contains("chosenKeeperID"));
    EXPECT_FALSE(json["files"][0].contains("width"));
    EXPECT_FALSE(json["files"][0].contains("height"));
    EXPECT_EQ(json["files"][1]["width"], 640);
    EXPECT_EQ(DuplicateGroup::fromJson(json), group);

    group.kind = Kind::perceptual;
    group.chosenKeeperID = 2;
    EXPECT_EQ(group.toJson()["kind"], "Visual Near-Duplicate");
    EXPECT_EQ(group.toJson()["chosenKeeperID"], 2);
    EXPECT_EQ(DuplicateGroup::fromJson(group.toJson()), group);
}

TEST(DuplicateGroup, DecodingRules)
{
    // An unknown key is ignored, and a null width means the same as a missing one.
    const auto parsed = DuplicateGroup::fromJson(nlohmann::json::parse(R"({"id":"perceptual-4","kind":"Visual Near-Duplicate",
        "similarity":0.9,"extra":1,"files":[{"id":4,"path":"/a","size":3,"modified":1,"width":null}]})"));
    EXPECT_FALSE(parsed.chosenKeeperID);
    EXPECT_FALSE(parsed.files.at(0).width);

    // Each text is well-formed JSON, so the parser accepts it and the refusal has to come from
    // fromJson().
    const char* broken[] = {
        R"({"id":"x","kind":"exact","similarity":1,"files":[]})",            // case name, not its text
        R"({"id":"x","kind":"Exact Match","files":[]})",                     // no similarity
        R"({"id":"x","kind":"Exact Match","similarity":1,"files":[{"id":1,"path":"/a","size":3}]})",  // no modified
        R"({"id":"x","kind":"Exact Match","similarity":1,"files":{}})",      // files not an array
        R"({"id":1,"kind":"Exact Match","similarity":1,"files":[]})",        // id not text
        R"([])",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // Wrong types and missing keys must surface as TallowmereError, so callers need not know
        // the exceptions of the JSON library.
        EXPECT_THROW(DuplicateGroup::fromJson(nlohmann::json::parse(text)), TallowmereError);
    }
}

TEST(DuplicateItem, DerivedValues)
{
    const DuplicateItem file{1, "/home/u/Pictures/a b.png", 1200, 0, {}, {}};
    EXPECT_EQ(file.name(), "a b.png");
    // The blank in the name shows that the path survives the way into a URL and back.
    EXPECT_EQ(file.url().toLocalFile(), file.path);
    EXPECT_FALSE(file.formattedSize().isEmpty());
}
