// JSON text with every control character escaped.
#include "Platform/JsonText.h"

namespace JsonText {

std::string escapeControls(std::string text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string::size_type i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) != 0x7F
           && !(static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size()
                && static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) < 0xA0))
        ++i;
    // Text with nothing to escape goes back without a second string being built.
    if (i == text.size()) return text;
    std::string out = text.substr(0, i);
    out.reserve(text.size() + 16);
    for (; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        unsigned code = 0;
        if (byte == 0x7F) code = 0x7F;
        // U+0080..U+009F are the two bytes C2 80..C2 9F in UTF-8.
        else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
                 && static_cast<unsigned char>(text[i + 1]) < 0xA0)
            code = static_cast<unsigned char>(text[++i]);
        // Zero can mean "copy this byte" because the codes to escape run from 0x7F to 0x9F.
        if (code == 0) {
            out += text[i];
            continue;
        }
        out += "\\u00";
        out += digits[code >> 4];
        out += digits[code & 0xF];
    }
    return out;
}

std::string dump(const nlohmann::json& value, int indent) {
    // Invalid UTF-8 becomes U+FFFD instead of making dump throw; other non-ASCII text stays
    // unescaped.
    return escapeControls(value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string dump(const nlohmann::ordered_json& value, int indent) {
    return escapeControls(value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace JsonText
