// A stand-in for the embedding worker, driven by its first argument (a
// scenario), for the client's tests. It speaks the worker's line protocol
// and misbehaves on purpose in the ways the client must survive.
// Environment: FAKE_RECORD names a file that receives every request line;
// FAKE_MODEL replaces the model name of the ready line.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using nlohmann::json;

namespace {

std::string scenario;
// The whole command line after the program name, joined by single spaces. info() reports it as the
// revision, which lets a client see what arguments the process got.
std::string arguments;

// Goes straight to descriptor 1 with no stdio buffer, so each call's text leaves at once and the
// scenarios keep their timing. The loop is there because write may take only part of the text; a
// result of zero or less ends the process with status 3.
void out(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(1, text.data() + done, text.size() - done);
        if (n <= 0) std::exit(3);
        done += size_t(n);
    }
}

void err(const std::string& text) { (void)!write(2, text.data(), text.size()); }

void sleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::string base64(const std::vector<float>& floats) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Each float gives four bytes and each three bytes give four characters: one vector of 4
    // floats is 16 bytes, so five full groups and one left-over byte make 24 characters ending in
    // ==.
    std::string bytes(floats.size() * 4, '\0');
    std::memcpy(bytes.data(), floats.data(), bytes.size());  // little-endian host
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned b0 = (unsigned char)bytes[i];
        const unsigned b1 = i + 1 < bytes.size() ? (unsigned char)bytes[i + 1] : 0;
        const unsigned b2 = i + 2 < bytes.size() ? (unsigned char)bytes[i + 2] : 0;
        text += table[b0 >> 2];
        text += table[((b0 & 3) << 4) | (b1 >> 4)];
        text += i + 1 < bytes.size() ? table[((b1 & 15) << 2) | (b2 >> 6)] : '=';
        text += i + 2 < bytes.size() ? table[b2 & 63] : '=';
    }
    return text;
}

json info() {
    const char* model = std::getenv("FAKE_MODEL");
    json object{{"model", model ? model : "fake"}, {"revision", arguments}, {"runtime", "test"},
                {"dtype", "f32"}, {"dim", 4}, {"textOnly", false}};
    return object;
}

// Four floats per input: input index + 1, then 0.5, 0.25, 0.125.
json vectorsReply(long id, const json& inputs, int floatsPerInput = 4) {
    std::vector<float> floats;
    json errors = json::array();
    bool anyError = false;
    for (size_t i = 0; i < inputs.size(); ++i) {
        // The modulo keeps the shift below 8 for any floatsPerInput: k = 9 gives 1 / 2 again.
        for (int k = 0; k < floatsPerInput; ++k) floats.push_back(k == 0 ? float(i + 1) : 1.0f / float(1 << (k % 8)));
        // A failed input still has its floats pushed and a good one gets a null error, so both
        // lists stay aligned with the inputs by index.
        if (inputs[i] == "bad") {
            errors.push_back("cannot read bad");
            anyError = true;
        } else {
            errors.push_back(nullptr);
        }
    }
    json reply{{"id", id}, {"ok", true}, {"dim", 4}, {"vectors", base64(floats)}};
    if (anyError) reply["errors"] = errors;
    return reply;
}

} // namespace

int main(int argc, char** argv) {
    scenario = argc > 1 ? argv[1] : "normal";
    for (int i = 1; i < argc; ++i) arguments += (i > 1 ? " " : "") + std::string(argv[i]);
    std::ofstream record;
    // Append mode keeps the lines of earlier processes, so a restarted worker adds to the record.
    if (const char* path = std::getenv("FAKE_RECORD")) record.open(path, std::ios::app);

    if (scenario == "ready-error") {
        out("{\"ready\":false,\"error\":\"model file missing\"}\n");
        // The process stays alive after refusing, so the client has to act on the line itself and
        // not on the end of the output.
        sleepSeconds(30);
        return 0;
    }
    if (scenario == "ready-silent") {
        for (int i = 1; i <= 8; ++i) err("log line " + std::to_string(i) + "\n\n");
        out("{\"ready\":false}\n");
        sleepSeconds(30);
        return 0;
    }
    if (scenario == "silent-start") {
        // A busy machine: nothing at all for 3 s, then a normal start.
        sleepSeconds(3);
    }
    if (scenario == "slow-load") {
        // Loading for 3 s, saying so every 0.3 s.
        for (int i = 0; i < 10; ++i) {
            out("{\"starting\":true}\n");
            sleepSeconds(0.3);
        }
    }
    if (scenario == "starting-forever") {
        for (int i = 0; i < 200; ++i) {
            out("{\"starting\":true}\n");
            sleepSeconds(0.3);
        }
        return 0;
    }
    if (scenario == "never-ready") {
        sleepSeconds(60);
        return 0;
    }
    if (scenario == "exit-before-ready") {
        err("loading\ncrashed\n");
        return 1;
    }
    if (scenario == "no-dtype") {
        json object = info();
        object.erase("dtype");
        out(json{{"ready", true}, {"info", object}}.dump() + "\n");
        sleepSeconds(30);
        return 0;
    }
    if (scenario == "snake") {
        out("\n\n{\"ready\":true,\"info\":{\"model\":\"m\",\"revision\":\"r\",\"runtime\":\"rt\",\"dtype\":\"f16\","
            "\"dim\":4,\"text_only\":true,\"load_seconds\":1.5}}\n");
    } else {
        // The ready line also carries an id and ok false, so a reader that looked at those first
        // would take it for a failed reply.
        out(json{{"id", 99}, {"ok", false}, {"ready", true}, {"info", info()}}.dump() + "\n");
    }
    if (scenario == "ignore-quit") signal(SIGTERM, SIG_IGN);

    std::string line;
    int requests = 0;
    while (std::getline(std::cin, line)) {
        // Written before parsing and flushed by endl, so a test can read the request while the
        // worker hangs or after it was killed.
        if (record.is_open()) record << line << std::endl;
        const json request = json::parse(line);
        const long id = request["id"].get<long>();
        if (request["op"] == "quit") {
            if (scenario == "ignore-quit") continue;
            return 0;
        }
        // Counts requests other than quit. In two-replies only the first is answered, with its own
        // id and the next one, so the second request must find its answer already sent.
        ++requests;
        const json inputs = request.value("inputs", json::array());
        if (scenario == "hang") {
            sleepSeconds(60);
        } else if (scenario == "exit-mid-request") {
            for (int i = 1; i <= 8; ++i) err("step " + std::to_string(i) + "\n");
            return 2;
        } else if (scenario == "two-replies") {
            // Both answers in one write, with blank lines between them.
            if (requests == 1)
                out(vectorsReply(id, inputs).dump() + "\n\n\r\n" + vectorsReply(id + 1, inputs).dump() + "\n");
        } else if (scenario == "wrong-count") {
            json reply = vectorsReply(id, inputs);
            // Seven floats can't be split into vectors of the announced dim 4, however many inputs
            // there were.
            std::vector<float> seven(7, 1.0f);
            reply["vectors"] = base64(seven);
            out(reply.dump() + "\n");
        } else if (scenario == "no-dim") {
            // Without dim the size follows only from the data: two inputs bring 1536 floats, so
            // 768 each.
            json reply = vectorsReply(id, inputs, 768);
            reply.erase("dim");
            out(reply.dump() + "\n");
        } else if (scenario == "out-of-order") {
            out(vectorsReply(id - 1, inputs).dump() + "\n");
        } else if (scenario == "bad-json") {
            out("{\"id\": " + std::to_string(id) + ", oops\n");
        } else if (scenario == "nan") {
            json reply = vectorsReply(id, inputs);
            std::vector<float> floats{NAN, 1, 2, 3, 1, 2, 3, 4};
            // Fits the list to the input count, so that NaN is the only thing wrong: one input
            // keeps NAN, 1, 2, 3, and three inputs get four more ones.
            floats.resize(inputs.size() * 4, 1.0f);
            reply["vectors"] = base64(floats);
            out(reply.dump() + "\n");
        } else if (scenario == "fail") {
            out(json{{"id", id}, {"ok", false}, {"error", "out of memory"}}.dump() + "\n");
        } else if (scenario == "bad-base64") {
            out(json{{"id", id}, {"ok", true}, {"dim", 4}, {"vectors", "***"}}.dump() + "\n");
        } else if (scenario == "slow-pieces") {
            // Each piece comes well within the time-out, the whole line does not.
            const std::string text = vectorsReply(id, inputs).dump() + "\n";
            // Gives at most eight pieces: 100 characters go out as seven of 13 and one of 9,
            // spread over about 2.4 s.
            const size_t step = text.size() / 8 + 1;
            for (size_t at = 0; at < text.size(); at += step) {
                out(text.substr(at, step));
                sleepSeconds(0.3);
            }
        } else {
            out(vectorsReply(id, inputs).dump() + "\n");
        }
    }
    // Reached when standard input closes. Even then this scenario lingers, and SIGTERM doesn't end
    // it sooner.
    if (scenario == "ignore-quit") sleepSeconds(60);
    return 0;
}
