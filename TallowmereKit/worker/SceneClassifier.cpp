/*
 * A class id is the thread through this code: it indexes the network's class names, the logits and
 * the stored word lists, and it selects the family word. The constructor builds each class's words
 * once, so later lookups only copy a list. For a picture, control runs from `classify` through
 * `probabilities` to `inputPixels` and the network, then back through softmax, floor, sort and
 * cut. `shared` holds one instance for the whole process.
 */
#include "SceneClassifier.h"


#include "Platform/Error.h"

#include <QDebug>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The everyday word of the families of ImageNet's animal classes, by their
// runs of class ids (the classes are ordered by family): a person searches
// "dog", not "Chihuahua", and "horse", not "sorrel".
struct Family {
    // Both ends are inside the run, so {51, 51} covers one class.
    int first, last;
    const char* word;
};
// The runs don't overlap, so at most one word fits an id. Ids in the gaps, such as 69 or 340, have
// no family word.
constexpr Family families[] = {
    {0, 6, "fish"},         {7, 24, "bird"},        {25, 29, "salamander"}, {30, 32, "frog"},      {33, 37, "turtle"},
    {38, 48, "lizard"},     {49, 50, "crocodile"},  {51, 51, "dinosaur"},   {52, 68, "snake"},     {70, 77, "spider"},
    {80, 100, "bird"},      {101, 101, "elephant"}, {118, 121, "crab"},     {122, 124, "lobster"}, {127, 146, "bird"},
    {147, 148, "whale"},    {151, 268, "dog"},      {269, 272, "wolf"},     {273, 275, "wild dog"}, {277, 280, "fox"},
    {281, 285, "cat"},      {286, 293, "big cat"},  {294, 297, "bear"},     {300, 320, "insect"},  {321, 326, "butterfly"},
    {330, 332, "rabbit"},   {333, 338, "rodent"},   {339, 339, "horse"},    {341, 343, "pig"},     {345, 347, "cattle"},
    {348, 350, "wild goat"}, {351, 353, "antelope"}, {365, 368, "ape"},     {369, 384, "monkey"},  {385, 386, "elephant"},
    {389, 397, "fish"},
};

const char* familyOf(int classId) {
    for (const Family& family : families)
        if (classId >= family.first && classId <= family.last) return family.word;
    return nullptr;
}

// A genus and species ("Tinca tinca", "Carcharodon carcharias") after the
// common names: no one searches by it, and it only blurs the words' vector.
// Known by a species that ends as Latin mostly does (113 of the classes'
// scientific names; the few others, "Felis concolor", stay); a capitalised
// English pair ("American robin", "Nile crocodile") stays too.
bool isScientificName(const QString& synonym) {
    // Matching is case-sensitive and expects exactly one space between the two words, which holds
    // because `searchWords` simplifies each synonym first.
    static const QRegularExpression latin(QStringLiteral("^[A-Z][a-z]+ [a-z]+(a|as|us|is|um|i|es|ae)$"));
    return latin.match(synonym).hasMatch();
}

// Whole words only: "tabby cat" contains "cat", but "sheepdog" doesn't contain "dog", so that
// class would still gain the family word.
bool containsWord(const QString& text, const QString& word) {
    return QRegularExpression(QStringLiteral("\\b") + QRegularExpression::escape(word) + QStringLiteral("\\b"),
                              QRegularExpression::CaseInsensitiveOption)
        .match(text)
        .hasMatch();
}

} // namespace

QStringList SceneClassifier::searchWords(int classId, const QString& className) {
    QStringList words;
    const QStringList synonyms = className.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < synonyms.size(); ++i) {
        const QString synonym = synonyms[i].simplified();
        // The name in first place is exempt from the Latin test, so a class whose only name looks
        // scientific still keeps it.
        if (synonym.isEmpty() || (i > 0 && isScientificName(synonym)) || words.contains(synonym, Qt::CaseInsensitive)) continue;
        words << synonym;
    }
    if (const char* family = familyOf(classId)) {
        const QString word = QString::fromLatin1(family);
        if (std::none_of(words.begin(), words.end(), [&](const QString& synonym) { return containsWord(synonym, word); })) words << word;
    }
    return words;
}

SceneClassifier::SceneClassifier(const QString& folder, const QString& packFile) : m_network(folder, packFile) {
    // Pushed in id order, so the position in `m_words` is the class id. `classCount()` reads this
    // list's size, hence the loop asks the network for its count.
    for (int id = 0; id < m_network.classCount(); ++id) m_words.push_back(searchWords(id, m_network.classNames()[id]));
}

QStringList SceneClassifier::searchWords(int classId) const {
    if (classId < 0 || classId >= classCount()) return {};
    return m_words[size_t(classId)];
}

std::vector<uint8_t> SceneClassifier::inputPixels(const QImage& picture) {
    constexpr int side = VisionTransformer::inputSide;
    const QImage scaled = picture.convertToFormat(QImage::Format_RGB888).scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<uint8_t> pixels(size_t(side) * side * 3);
    // Copied row by row because QImage may pad its scan lines, while the network's input has no
    // gaps between rows.
    for (int y = 0; y < side; ++y) std::copy_n(scaled.constScanLine(y), side * 3, pixels.data() + size_t(y) * side * 3);
    return pixels;
}

std::vector<double> SceneClassifier::probabilities(const QImage& picture, const ParallelRun& parallel) const {
    // A null picture has no rows to copy, so it ends here, and `classify` then returns no scenes.
    if (picture.isNull()) return {};
    const std::vector<float> logits = m_network.logits(inputPixels(picture), parallel);
    if (!std::all_of(logits.begin(), logits.end(), [](float v) { return std::isfinite(v); }))
        throw TallowmereError(QStringLiteral("the scene classifier's weights give no finite scores: its model file is damaged"));
    const double top = *std::max_element(logits.begin(), logits.end());
    std::vector<double> values(logits.size());
    double sum = 0.0;
    // Taking the top logit off first keeps `exp` from overflowing and the sum at 1 or more. Logits
    // 1000 and 998 become 1 and 0.135, giving 0.881 and 0.119; only the first passes the floor of
    // 0.15.
    for (size_t i = 0; i < logits.size(); ++i) sum += values[i] = std::exp(double(logits[i]) - top);
    for (double& value : values) value /= sum;
    return values;
}

std::vector<SceneClassifier::Scene> SceneClassifier::classify(const QImage& picture, const ParallelRun& parallel) const {
    std::vector<Scene> scenes;
    const std::vector<double> values = probabilities(picture, parallel);
    for (size_t id = 0; id < values.size(); ++id)
        if (values[id] > double(probabilityFloor)) scenes.push_back({int(id), float(values[id])});
    // Ties (never seen) keep the classifier's order.
    std::stable_sort(scenes.begin(), scenes.end(), [](const Scene& a, const Scene& b) { return a.probability > b.probability; });
    // Cut only after sorting, so the weakest go. Probabilities sum to 1, so at most six can exceed
    // 0.15 and this drops one at most.
    if (scenes.size() > size_t(mostScenes)) scenes.resize(size_t(mostScenes));
    return scenes;
}

const SceneClassifier* SceneClassifier::shared() {
    // Initialised by the first call while concurrent callers wait. A null result is kept too, so a
    // model installed later isn't noticed until the process restarts. The instance is never
    // deleted, so callers may hold the pointer but must not free it.
    static const SceneClassifier* const classifier = []() -> const SceneClassifier* {
        const auto folder = locate();
        if (!folder) {
            qInfo().noquote() << "no scene classifier installed: pictures get no scene words";
            return nullptr;
        }
        try {
            return new SceneClassifier(*folder);
        } catch (const TallowmereError& error) {
            qWarning().noquote() << "the scene classifier in" << *folder << "can't be read:" << error.message() << "- pictures get no scene words";
            return nullptr;
        }
    }();
    return classifier;
}
