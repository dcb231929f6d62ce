/*
 * Writes and reads the JSON document that wraps a site's own document together with its file name
 * and time. write() indents the text from SiteFormat and puts it under "site". read() runs a
 * streaming parser over the text with a RecoveryReader, which checks the outer members itself and
 * passes the events under "site" on to a SiteReader. A wrong value throws SiteFileError with the
 * member's name at the moment it is met.
 */
#include "recovery/RecoveryFormat.h"

#include "site/SiteFileError.h"
#include "site/SiteFormat.h"
#include "site/SiteReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>

using nlohmann::json;

namespace RecoveryFormat {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& problem) {
    throw SiteFileError(path, problem);
}

std::string found(const json& value) {
    return value.is_string() ? "a string" : value.is_null() ? "null" : "another value";
}

// The recovery document's own members; everything under "site" goes to a
// SiteReader as it comes.
class RecoveryReader {
public:
    explicit RecoveryReader(const SiteState& start) : site(start, "site") {}

    // Simple values are wrapped as json so that scalar() can check them all in one place, whatever
    // their type.
    bool null() { return scalar(json()); }
    bool boolean(bool value) { return scalar(json(value)); }
    bool number_integer(std::int64_t value) { return scalar(json(value)); }
    bool number_unsigned(std::uint64_t value) { return scalar(json(value)); }
    // Passed on directly inside the site, since the number's original text would be lost in a json
    // value; strings go directly too.
    bool number_float(double value, const std::string& text) {
        if (inSite()) return site.number_float(value, text);
        return scalar(json(value));
    }
    bool string(std::string& value) {
        if (inSite()) return site.string(value);
        return scalar(json(value));
    }
    // The parser's interface asks for it, but JSON text has no binary values.
    bool binary(json::binary_t&) { return false; }
    // The first object is the document itself; the only other one accepted at this level is the
    // site's. The depth rises from 1 to 2 for the site's object, and from then on everything
    // belongs to the SiteReader.
    bool start_object(std::size_t size) {
        if (depth == 0) {
            ++depth;
            return true;
        }
        if (!inSite()) fail(memberPath(), "expected " + wanted() + ", found an object");
        ++depth;
        return site.start_object(size);
    }
    bool key(std::string& name) {
        // The names inside the site are the SiteReader's to check; only the outer object's are
        // compared here.
        if (depth > 1) return site.key(name);
        if (name != "format" && name != "version" && name != "file" && name != "written" &&
            name != "site")
            fail(name, "unknown member");
        // The parser itself lets a repeated name pass, and the later value would silently win.
        for (const std::string& given : members)
            if (given == name) fail(name, "the member is given twice");
        members.push_back(name);
        member = name;
        return true;
    }
    // Back at depth 0 the outer object is complete, so missing members can be told. "file" and
    // "written" may be left out; the result then keeps empty strings.
    bool end_object() {
        --depth;
        if (depth > 0) return site.end_object();
        if (!formatGiven) fail("format", "not a recovery file (expected \"moundry-recovery\")");
        if (!versionGiven) fail("version", "missing");
        if (!site.finished()) fail("site", "missing");
        return true;
    }
    bool start_array(std::size_t size) {
        if (depth == 0) fail("", "expected a recovery file (a JSON object), found an array");
        if (!inSite()) fail(memberPath(), "expected " + wanted() + ", found an array");
        ++depth;
        return site.start_array(size);
    }
    bool end_array() {
        --depth;
        return site.end_array();
    }
    // Called for broken JSON. Returning false makes sax_parse return false, and read() then throws
    // with the text kept here.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        this->error = error.what();
        return false;
    }

    RecoveredSite result;
    SiteReader site;
    std::string error;

private:
    // At depth 1 the last name read decides; deeper than that there is nothing but the site,
    // because other members may not hold objects or arrays.
    bool inSite() const { return depth > 1 || (depth == 1 && member == "site"); }
    std::string memberPath() const { return member; }
    std::string wanted() const {
        if (member == "format") return "\"moundry-recovery\"";
        if (member == "version") return "a whole number";
        if (member == "file") return "a file name or null";
        if (member == "written") return "a time";
        return "a site";
    }

    bool scalar(const json& value) {
        if (inSite()) {
            if (value.is_null()) return site.null();
            if (value.is_boolean()) return site.boolean(value.get<bool>());
            if (value.is_number_unsigned()) return site.number_unsigned(value.get<std::uint64_t>());
            // Only signed integers are left here: number_float() and string() have already sent
            // their values to the site.
            return site.number_integer(value.get<std::int64_t>());
        }
        if (depth == 0) fail("", "expected a recovery file (a JSON object), found " + found(value));
        if (member == "format") {
            // A value of another type compares unequal too, so a number here gives the same
            // message.
            if (value != FormatName)
                fail("format", "not a recovery file (expected \"moundry-recovery\")");
            formatGiven = true;
        } else if (member == "version") {
            if (!value.is_number_unsigned() && !value.is_number_integer())
                fail("version", "expected a whole number");
            // Compared as unsigned first: a number above the signed range would turn negative in
            // the test below and be reported wrongly. Version 2 stops here, while 0 and -3 stop
            // below.
            if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(Version))
                fail("version", "version " + value.dump() + " is newer than this program reads (" +
                                    std::to_string(Version) + ")");
            if (value.get<std::int64_t>() < 1) fail("version", "expected 1, found " + value.dump());
            versionGiven = true;
        } else if (member == "file") {
            // An empty name is refused because an empty result.file already stands for null, a
            // site never saved.
            if (!value.is_null() && !(value.is_string() && !value.get<std::string>().empty()))
                fail("file", "expected a file name or null, found " + found(value));
            result.file = value.is_null() ? "" : value.get<std::string>();
        } else {
            if (!value.is_string()) fail("written", "expected a time, found " + found(value));
            result.written = value.get<std::string>();
        }
        return true;
    }
    // How many objects and arrays are open: 1 between the outer members, 2 directly inside the
    // site's object.
    int depth = 0;
    // The outer member read last; it stays "site" for as long as the site's events come.
    std::string member;
    std::vector<std::string> members;
    bool formatGiven = false;
    bool versionGiven = false;
};

}  // namespace

std::string write(const RecoveredSite& recovered) {
    std::string site = SiteFormat::write(recovered.site);
    // The site's document, indented one step deeper inside this one.
    std::string nested;
    // JSON escapes line breaks within strings, so the added spaces change the layout and no value.
    // The final line break gets none, as it is taken off below.
    for (std::size_t i = 0; i < site.size(); ++i) {
        nested += site[i];
        if (site[i] == '\n' && i + 1 < site.size()) nested += "  ";
    }
    while (!nested.empty() && nested.back() == '\n') nested.pop_back();
    std::string out = "{\n  \"format\": \"";
    out += FormatName;
    out += "\",\n  \"version\": " + std::to_string(Version) + ",\n  \"file\": ";
    // dump() adds the quotes and escapes quotes and backslashes within the name.
    out += recovered.file.empty() ? "null" : json(recovered.file).dump();
    out += ",\n  \"written\": " + json(recovered.written).dump();
    out += ",\n  \"site\": " + nested + "\n}\n";
    return out;
}

RecoveredSite read(const std::string& text, const SiteState& start) {
    auto reader = std::make_unique<RecoveryReader>(start);
    if (!json::sax_parse(text, reader.get())) {
        fail("", "broken JSON: " + reader->error);
    }
    // Taken only after the whole text has been parsed, when end_object() has made sure that the
    // site is complete.
    reader->result.site = reader->site.site();
    return reader->result;
}

// In "2026-12-24T14:32:05" the T is at 10, so the five characters from 11 are "14:32". A text
// without a T, or with fewer than five characters after it, comes back unchanged.
std::string clockTime(const std::string& written) {
    const std::size_t t = written.find('T');
    if (t == std::string::npos || written.size() < t + 6) return written;
    return written.substr(t + 1, 5);
}

}  // namespace RecoveryFormat
