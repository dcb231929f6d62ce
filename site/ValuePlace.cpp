#include "site/ValuePlace.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <vector>

namespace {

// One step of a value's path: a member of an object or an element of an
// array.
struct Step {
    bool element = false;
    std::size_t index = 0;
    std::string key;
};

// The steps of a path as SiteFormat::memberPath and elementPath write it:
// plain keys after a dot, element numbers and quoted keys in brackets.
bool stepsOf(const std::string& path, std::vector<Step>& steps) {
    std::size_t at = 0;
    while (at < path.size()) {
        Step step;
        if (path[at] == '[' && at + 1 < path.size() && path[at + 1] == '"') {
            std::size_t end = at + 2;
            while (end < path.size() && path[end] != '"') end += path[end] == '\\' ? 2 : 1;
            if (end + 1 >= path.size() || path[end + 1] != ']') return false;
            const nlohmann::json key =
                nlohmann::json::parse(path.substr(at + 1, end - at), nullptr, false);
            if (!key.is_string()) return false;
            step.key = key.get<std::string>();
            at = end + 2;
        } else if (path[at] == '[') {
            const std::size_t end = path.find(']', at);
            if (end == std::string::npos || end == at + 1) return false;
            for (std::size_t k = at + 1; k < end; ++k) {
                if (!std::isdigit(static_cast<unsigned char>(path[k]))) return false;
                step.index = step.index * 10 + std::size_t(path[k] - '0');
            }
            step.element = true;
            at = end + 1;
        } else {
            if (!steps.empty() && path[at++] != '.') return false;
            const std::size_t start = at;
            while (at < path.size() &&
                   (std::isalnum(static_cast<unsigned char>(path[at])) || path[at] == '_'))
                ++at;
            if (at == start) return false;
            step.key = path.substr(start, at - start);
        }
        steps.push_back(std::move(step));
    }
    return !steps.empty();
}

// A walk through the text that skips whole values without reading them.
class TextWalk {
public:
    explicit TextWalk(const std::string& text) : text(text) {}

    std::size_t at = 0;

    char next() {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
        return at < text.size() ? text[at] : '\0';
    }
    // Past the string that starts here, escapes and all.
    bool skipString() {
        if (next() != '"') return false;
        for (++at; at < text.size(); ++at) {
            if (text[at] == '\\')
                ++at;
            else if (text[at] == '"')
                return ++at, true;
        }
        return false;
    }
    // Past the value that starts here: a string, a container with all it
    // holds, or a number or word up to what ends it.
    bool skipValue() {
        const char c = next();
        if (c == '"') return skipString();
        if (c != '{' && c != '[') {
            const std::size_t start = at;
            while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) &&
                   text[at] != ',' && text[at] != ']' && text[at] != '}')
                ++at;
            return at > start;
        }
        int depth = 0;
        while (at < text.size()) {
            const char d = text[at];
            if (d == '"') {
                if (!skipString()) return false;
                continue;
            }
            ++at;
            if (d == '{' || d == '[') ++depth;
            if ((d == '}' || d == ']') && --depth == 0) return true;
        }
        return false;
    }
    // The key of the member that starts here, and past its colon.
    bool key(std::string& name) {
        const std::size_t start = at;
        if (!skipString()) return false;
        const std::string quoted = text.substr(start, at - start);
        if (quoted.find('\\') == std::string::npos) {
            name = quoted.substr(1, quoted.size() - 2);
        } else {
            const nlohmann::json decoded = nlohmann::json::parse(quoted, nullptr, false);
            if (!decoded.is_string()) return false;
            name = decoded.get<std::string>();
        }
        if (next() != ':') return false;
        ++at;
        return true;
    }

    // From the value starting here to the step's value, or None.
    std::size_t take(const Step& step) {
        if (next() != (step.element ? '[' : '{')) return ValuePlace::None;
        ++at;
        if (step.element) {
            for (std::size_t k = 0;; ++k) {
                if (next() == ']' || at >= text.size()) return ValuePlace::None;
                if (k == step.index) return at;
                if (!skipValue() || next() != ',') return ValuePlace::None;
                ++at;
            }
        }
        // The member's last value in the object, as far as the text holds.
        std::size_t found = ValuePlace::None;
        std::string name;
        while (next() == '"' && key(name)) {
            next();
            if (name == step.key) found = at;
            if (!skipValue() || next() != ',') break;
            ++at;
        }
        return found;
    }

private:
    const std::string& text;
};

}  // namespace

std::size_t ValuePlace::find(const std::string& text, const std::string& path) {
    std::vector<Step> steps;
    if (!stepsOf(path, steps)) return None;
    TextWalk walk(text);
    walk.next();
    for (const Step& step : steps) {
        const std::size_t place = walk.take(step);
        if (place == None) return None;
        walk.at = place;
    }
    return walk.at;
}
