// The one way furrow and the service write JSON for other programs. The JSON
// library escapes only C0 controls in strings; DEL and the C1 controls (which
// a terminal takes for commands, U+009B opening a sequence like ESC [) pass
// raw, so a file name could steer the terminal of whoever pipes the output.
// Here every control character becomes a \u escape. Pure; any thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace JsonText {

// `value` as JSON text (`indent` as nlohmann's dump: -1 for one line), with
// C0, DEL and C1 controls in strings written as \u escapes; bytes that are
// not UTF-8 become replacement characters.
std::string dump(const nlohmann::json& value, int indent = -1);
std::string dump(const nlohmann::ordered_json& value, int indent = -1);

// Escapes DEL and C1 controls in JSON text written by nlohmann's dump (which
// already escapes C0). Such bytes only ever stand inside strings there.
std::string escapeControls(std::string text);

} // namespace JsonText
