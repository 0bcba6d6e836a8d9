#include "search/MeaningGate.h"

#include <QStringView>

namespace {

struct Row {
    const char* model;
    const char* revision;  // the first seven characters are compared
    double z;
    const char* basis;
    // Least cosines of text and picture rows; 0 where none is measured.
    double textCosine = 0;
    double pictureCosine = 0;
    // Least cosine of a weaker match on text rows; 0 where none is measured.
    double textGuessCosine = 0;
    // Least cosine of a query's closest text file for files near it to be
    // weaker matches, and how near; 0 where none is measured.
    double textNearGuessCosine = 0;
    double guessMargin = 0;
};

// The sentence encoder's weaker matches near a query's closest file (its
// text vectors are the same in every revision below); see the table.
constexpr double nearGuess = 0.30;
constexpr double guessMargin = 0.12;
// The same for all-MiniLM-L6-v2, whose cosines run lower.
constexpr double minilmNearGuess = 0.31;

// Measured with `furrow meaning-gate` on an index of a mixed folder; a new
// embedder or a new revision of one gets its own row.
const Row table[] = {
    // 479 files (400 software texts, 79 pictures), 1,434 vector rows, 108
    // queries, 46,746 unrelated pairs: z median 0.37, p99 2.6, p99.9 3.4; the
    // best unrelated file per query at z 3.2 (median), 3.8 (p90), 4.53 (max).
    {"tallowmere-hash-768", "16f0db9", 4.75, "built-in feature hashing, 108 queries on 479 files"},
    // 468 files (400 software texts, 68 pictures), 4,142 vector rows, 48
    // queries, 19,451 pairs of a query and a file holding none of its words:
    // z median 0.64, p99 3.07, p99.9 4.17, max 5.64. A sentence encoder finds
    // paraphrases among those files by design, so the largest of them is not
    // noise: the gate is the p99.9 of all pairs, rounded up to a quarter.
    {"tallowmere-use-lite-768", "cc97632", 4.25, "sentence encoder and feature hash, 48 queries on 468 files", 0.45, 0,
     0.35, nearGuess, guessMargin},
    // Pictures with words: the detector's classes join each picture's vector
    // (with the detector installed, and without it, where pictures keep their
    // looks alone). Text vectors are those of the rows above, so their gates
    // are carried over, not measured again.
    {"tallowmere-hash-768", "63d7173", 4.75, "built-in feature hashing (gate of 16f0db9), pictures without a detector"},
    {"tallowmere-hash-768", "d76c0a8", 4.75, "built-in feature hashing (gate of 16f0db9), pictures with detected objects"},
    //
    // Least cosines, the gate that holds at every index size (measured with
    // `furrow meaning-gate` on eddb853: 95 pictures and 150 software texts,
    // the README and text files of installed packages, 48 queries; text rows
    // 6,810 pairs, cosine median 0.15, p90 0.27, p99 0.47, p99.9 0.50, max
    // 0.52; picture rows 4,460 pairs, median 0.01, p99 0.08, p99.9 0.09, max
    // 0.10, the picture gate their p99.9 rounded up). As with the z gate,
    // text pairs sharing no word include real paraphrases, so their tail is
    // not noise: on the worker's development set "apartment lease" meets the
    // tenancy agreement (named "scan_0412") at 0.47 and the 48 queries meet
    // the unrelated documents at 0.40 at most, so the text gate is 0.45.
    // Text vectors are the same in all three revisions of the sentence
    // encoder, so its text cosine holds for each; picture vectors with
    // detected objects were not measured, so their rows keep the z gate.
    // Feature hashing has no measured cosine yet and keeps the z gate.
    //
    // Both sides of the text gate, measured with `furrow meaning-gate
    // --described tests/search/data/described-documents.json` on 47dccb9
    // over the set's 30 everyday documents and the worker's development set
    // (57 files, 64 unrelated queries, 90 queries about a document): the
    // share of unrelated queries meeting a file, and of descriptions
    // (sharing no word with their document) and misspellings reaching it,
    //   least cosine   unrelated  descriptions  misspellings
    //   0.30                63%           97%           57%
    //   0.35                31%           90%           53%
    //   0.40                19%           70%           37%
    //   0.45                 8%           50%           23%
    //   0.50                 5%           30%           17%
    // (many of the "unrelated" default queries are about documents of the
    // set, such as insurance, receipts and birthdays, and the set's own 16
    // unrelated queries meet a file at 0.38 at the p90). The gate of a result
    // stays 0.45: lower, the results of one unrelated query in five would
    // carry a stranger. Below it, a weaker match needs no such strictness, as
    // it shows only under the results of a query that has no better answer:
    // at 0.35, nine descriptions in ten reach their document (the verb's
    // suggestion here; 0.38 with 150 software texts added). The vector
    // bonus keeps its start at z 4.25: descriptions reach their document at
    // z 3.0 (median) among 57 files and 5.8 among 207, where the best
    // unrelated file of a query stands at 3.8 (median) and 5.1 (p90).
    {"tallowmere-use-lite-768", "eddb853", 4.25,
     "sentence encoder and feature hash (gate of cc97632), pictures without a detector", 0.45, 0.10, 0.35, nearGuess,
     guessMargin},
    {"tallowmere-use-lite-768", "47dccb9", 4.25,
     "sentence encoder and feature hash (gate of cc97632), pictures with detected objects", 0.45, 0, 0.35, nearGuess,
     guessMargin},
    // A document's title (most often its file name) reaches the encoder with
    // its dashes and underscores as spaces; queries are embedded as before.
    // Measured with `furrow meaning-gate --described tests/search/data/
    // described-documents.json` on both revisions over one folder: the set's
    // 30 documents, 150 software texts (READMEs and NEWS of installed
    // packages) and 50 pictures (the sample photos of python3-skimage and
    // the pictures of the Rust documentation), 473 vector rows, 64 unrelated
    // queries (13,727 pairs), 90 queries about a document. Text rows are the
    // same in both: cosine median 0.14, p90 0.27, p99 0.47, p99.9 0.50, max
    // 0.56 (suggested 0.50); descriptions reaching their document 87% at
    // 0.35, 53% at 0.45, 37% at 0.50, unrelated queries meeting a file 42%,
    // 16%, 6%; suggested least cosine of a weaker match 0.37 (that one is
    // the verb's alone and stays 0.35). A result's least cosine of text rows
    // is the suggested 0.50: the descriptions it leaves below come back as
    // weaker matches ordered by meaning, and on the everyday library that
    // raised descriptions on its tuning half (MRR@10 0.525 to 0.549) and
    // held-out half (0.618 to 0.623), misspellings unchanged, while one
    // unrelated query of described-documents.json meets a result instead of
    // two. Picture rows without a detector (41d3cfb): median 0.00, p99
    // 0.08, p99.9 0.10, max 0.10, as on eddb853. Pictures of one flat colour
    // (the everyday library's) are nearer plain words than photos are: on
    // the tuning half of that set the closest picture of a query about
    // something else reaches 0.125 ("yearly appraisal"), and at 0.10 such a
    // picture answered "wages" and kept the payslip out of the page; their
    // gate is 0.13. Picture rows with detected objects (21aaa73), where the
    // objects' words join the looks: median 0.01, p90 0.07, p99 0.17, p99.9
    // 0.23, max 0.24; their gate is the max, 0.24 (the cat photo the
    // detector takes for a dog meets "cat" at 0.242, the cup, motorcycle and
    // astronaut photos stay under 0.02).
    {"tallowmere-use-lite-768", "41d3cfb", 4.25,
     "sentence encoder and feature hash (measured on 41d3cfb), title words, pictures without a detector", 0.50, 0.13,
     0.35, nearGuess, guessMargin},
    {"tallowmere-use-lite-768", "21aaa73", 4.25,
     "sentence encoder and feature hash (measured on 21aaa73), title words, pictures with detected objects", 0.50, 0.24,
     0.35, nearGuess, guessMargin},
    // The sentence encoder all-MiniLM-L6-v2 (384 values) alone: the feature
    // hash's block weighs nothing (NeuralTextEmbedder::lexicalShare; on the
    // tuning half of the everyday library, MRR@10 of descriptions and
    // misspellings .687 and .819 without it, .664 and .828 at a share of
    // 0.1, .636 and .859 at 0.2, each at its own gate), pictures without a
    // detector. Measured with `furrow meaning-gate --described
    // tests/search/data/described-documents.json` on 8ad21f7 over the set's
    // 30 documents, 150 READMEs and NEWS files of installed packages and
    // python3-skimage's sample photos (144 vector rows, 64 unrelated
    // queries, 6,319 pairs): unrelated text pairs at cosine median 0.04,
    // p99 0.24, p99.9 0.29, max 0.40 (z p99.9 3.90), picture rows p99.9
    // 0.10. Share of unrelated queries meeting a file, and of descriptions
    // and misspellings reaching their document, by least cosine:
    //   0.25  34%  100%  77%
    //   0.30   6%   87%  53%
    //   0.40   0%   67%  33%
    //   0.50   0%   23%  10%
    // A weaker match's least cosine is the verb's suggestion, 0.28. A
    // result's was chosen on the tuning half: 0.40 gave descriptions .663,
    // 0.50 .687, 0.60 the same as 0.50 (misspellings .819 at each); the
    // least of the best, 0.50, keeps the most descriptions among the results
    // (held-out half .698, misspellings .845; the descriptions below it come
    // back as weaker matches ordered by meaning). The z gate is the p99.9 of
    // all pairs rounded up to a quarter, as before. Pictures keep the gate
    // of flat-colour pictures.
    {"tallowmere-minilm-l6-768", "8ad21f7", 4.0,
     "sentence encoder all-MiniLM-L6-v2 (measured on 8ad21f7), pictures without a detector", 0.50, 0.13, 0.28,
     minilmNearGuess, guessMargin},
    // The picture models (the object detector detr-resnet-50 and the scene
    // classifier vit-base-patch16-224) are named by every revision, each
    // with its checksum or its absence. Text vectors are those of 8ad21f7
    // throughout, so its text gates carry over; without either model the
    // pictures are 8ad21f7's too. Picture gates, each the largest cosine of
    // an unrelated query on a picture row (`furrow meaning-gate --described
    // tests/search/data/described-documents.json` over the set's documents,
    // READMEs and NEWS files of installed packages and python3-skimage's
    // sample photos): detected objects alone 0.22 (1,197 picture pairs),
    // scene words alone 0.18 (12,076 pairs), both 0.23 (b2f7598: 1,595
    // picture pairs, p99 0.16, p99.9 0.20; text rows as on 8ad21f7, p99.9
    // 0.28, max 0.40).
    {"tallowmere-minilm-l6-768", "dcd8e54", 4.0,
     "sentence encoder all-MiniLM-L6-v2 (gate of 8ad21f7), pictures without a detector or scene classifier", 0.50, 0.13,
     0.28, minilmNearGuess, guessMargin},
    {"tallowmere-minilm-l6-768", "d3baf23", 4.0,
     "sentence encoder all-MiniLM-L6-v2 (text gates of 8ad21f7), pictures with detr-resnet-50's objects", 0.50, 0.22, 0.28,
     minilmNearGuess, guessMargin},
    {"tallowmere-minilm-l6-768", "0b5690e", 4.0,
     "sentence encoder all-MiniLM-L6-v2 (text gates of 8ad21f7), pictures with scene words", 0.50, 0.18, 0.28,
     minilmNearGuess, guessMargin},
    {"tallowmere-minilm-l6-768", "b2f7598", 4.0,
     "sentence encoder all-MiniLM-L6-v2 (text gates of 8ad21f7), pictures with objects and scene words (measured on b2f7598)",
     0.50, 0.23, 0.28, minilmNearGuess, guessMargin},
    // Feature hashing alone, its revisions naming the picture models too:
    // text vectors as before, so the gate of 16f0db9.
    {"tallowmere-hash-768", "e4977f9", 4.75, "built-in feature hashing (gate of 16f0db9), pictures without a detector"},
    {"tallowmere-hash-768", "fc92134", 4.75, "built-in feature hashing (gate of 16f0db9), pictures with detected objects"},
    {"tallowmere-hash-768", "ea8c802", 4.75, "built-in feature hashing (gate of 16f0db9), pictures with scene words"},
    {"tallowmere-hash-768", "0658b8d", 4.75,
     "built-in feature hashing (gate of 16f0db9), pictures with objects and scene words"},
};

} // namespace

std::optional<MeaningGate> MeaningGate::forModel(const QString& model, const QString& revision)
{
    const QStringView prefix = QStringView(revision).left(7);
    for (const Row& row : table)
        if (model == QLatin1String(row.model) && prefix == QLatin1String(row.revision).left(7))
        {
            MeaningGate gate{row.z, QString::fromUtf8(row.basis)};
            if (row.textCosine > 0)
                gate.cosine[std::size_t(Modality::text)] = row.textCosine;
            if (row.pictureCosine > 0)
                gate.cosine[std::size_t(Modality::image)] = row.pictureCosine;
            if (row.textGuessCosine > 0)
                gate.guessCosine[std::size_t(Modality::text)] = row.textGuessCosine;
            if (row.textNearGuessCosine > 0) {
                gate.nearGuessCosine[std::size_t(Modality::text)] = row.textNearGuessCosine;
                gate.guessMargin = row.guessMargin;
            }
            return gate;
        }
    return std::nullopt;
}

std::optional<MeaningGate> MeaningGate::forVectorSource(const std::optional<QString>& source)
{
    if (!source)
        return std::nullopt;
    const qsizetype at = source->indexOf(u'@');
    if (at <= 0)
        return std::nullopt;
    const qsizetype space = source->indexOf(u' ', at);
    return forModel(source->left(at), source->mid(at + 1, space < 0 ? -1 : space - at - 1));
}
