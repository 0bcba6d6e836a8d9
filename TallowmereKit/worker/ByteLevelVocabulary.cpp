/*
 * Builds the tables a token id is looked up in, the bytes it spells and whether it is special, and
 * turns ids back into text. The constructor takes the ordinary pieces first and the added tokens
 * second, so an added token overrides a piece of the same id. After that the tables are only read:
 * decode() skips special ids and joins the bytes of the others.
 */
#include "ByteLevelVocabulary.h"

#include "Platform/Error.h"

#include <array>
#include <nlohmann/json.hpp>

namespace {

// The character each byte is spelt with, inverted: byte of code point, or
// -1. Bytes 33-126, 161-172 and 174-255 are their own code points; the rest,
// in order, are 256, 257, ...
std::array<int, 324> byteOfCharacter() {
    std::array<int, 324> bytes;
    bytes.fill(-1);
    int next = 256;
    for (int b = 0; b < 256; ++b) {
        const bool printable = (b >= 33 && b <= 126) || (b >= 161 && b <= 172) || (b >= 174 && b <= 255);
        // A printable byte's index is itself, another's the next free place from 256 on: byte 32,
        // the space, follows the 32 bytes 0-31 and so gets 288. The 68 such bytes end at 323,
        // hence 324 entries.
        bytes[size_t(printable ? b : next++)] = b;
    }
    return bytes;
}

nlohmann::json parsedObject(const QByteArray& bytes, const char* what) {
    nlohmann::json json = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw TallowmereError(QStringLiteral("the speech model's %1 is not a JSON object").arg(QLatin1String(what)));
    return json;
}

} // namespace

ByteLevelVocabulary::ByteLevelVocabulary(const QByteArray& vocabularyJson, const QByteArray& addedTokensJson) {
    static const std::array<int, 324> byteOf = byteOfCharacter();
    // Grows both tables together, so an id valid in one is valid in the other. Ids may come in any
    // order; gaps stay empty and ordinary. The limit of 4194304 keeps one damaged id from claiming
    // a huge table.
    const auto place = [&](int id) {
        if (id < 0 || id > (1 << 22)) throw TallowmereError(QStringLiteral("the speech model's vocabulary has an id out of range"));
        if (size_t(id) >= m_pieces.size()) {
            m_pieces.resize(size_t(id) + 1);
            m_special.resize(size_t(id) + 1, false);
        }
    };
    const nlohmann::json pieces = parsedObject(vocabularyJson, "vocabulary (vocab.json)");
    for (const auto& [piece, id] : pieces.items()) {
        if (!id.is_number_integer()) throw TallowmereError(QStringLiteral("the speech model's vocabulary has a piece without an id"));
        place(id.get<int>());
        QByteArray bytes;
        for (const char32_t c : QString::fromStdString(piece).toUcs4()) {
            if (c >= byteOf.size() || byteOf[c] < 0)
                throw TallowmereError(QStringLiteral("the speech model's vocabulary has a piece that spells no bytes"));
            bytes.append(char(byteOf[c]));
        }
        // The end of text is in the vocabulary itself, not among the added tokens.
        if (piece.size() > 4 && piece.starts_with("<|") && piece.ends_with("|>")) {
            m_special[size_t(id.get<int>())] = true;
            m_specialIds.insert(QString::fromStdString(piece), id.get<int>());
            continue;
        }
        m_pieces[size_t(id.get<int>())] = std::move(bytes);
    }
    const nlohmann::json added = parsedObject(addedTokensJson, "special tokens (added_tokens.json)");
    for (const auto& [name, id] : added.items()) {
        if (!id.is_number_integer()) throw TallowmereError(QStringLiteral("the speech model's special tokens have one without an id"));
        place(id.get<int>());
        m_pieces[size_t(id.get<int>())].clear();
        m_special[size_t(id.get<int>())] = true;
        m_specialIds.insert(QString::fromStdString(name), id.get<int>());
    }
}

std::optional<int> ByteLevelVocabulary::specialId(const QString& name) const {
    const auto found = m_specialIds.find(name);
    if (found == m_specialIds.end()) return std::nullopt;
    return *found;
}

const QByteArray& ByteLevelVocabulary::bytes(int id) const {
    static const QByteArray none;
    if (id < 0 || size_t(id) >= m_pieces.size()) return none;
    return m_pieces[size_t(id)];
}

QString ByteLevelVocabulary::decode(std::span<const int> ids) const {
    QByteArray text;
    for (const int id : ids)
        if (!isSpecial(id)) text += bytes(id);
    // A character may be split over pieces, as the bytes C3 and A9 of é over two ids, so the bytes
    // are decoded only once all are joined.
    return QString::fromUtf8(text);
}
