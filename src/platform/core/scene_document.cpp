// Reading a scene file with its hidden template instances kept as text: one pass over the text
// checks its syntax as the JSON parser would and writes a copy in which each such instance is cut
// down to its own properties; the parser then reads the copy. Anything the pass does not vouch
// for (a fault, duplicate or escaped keys in object descriptions, a byte-order mark) sends the
// whole text to the parser, so faults are reported exactly as before.
#include "platform/core/scene_document.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/core/asset_store.h"
#include "platform/core/json_text.h"

namespace velmora {

namespace {

struct NotVouchedFor {};

constexpr std::array<bool, 256> table(bool (*member)(unsigned char)) {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = member(static_cast<unsigned char>(c));
    return t;
}
constexpr auto kWhitespace = table([](unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
// What a string holds as itself: printable ASCII but the quote and the backslash.
constexpr auto kPlainInString = table([](unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; });

class Reducer {
public:
    explicit Reducer(std::string_view text) : t_(text) {}

    // False when the whole text must go to the parser instead.
    bool run() {
        try {
            ws();
            if (peek() != '{') bail();
            document();
            ws();
            if (i_ != t_.size()) bail();
        } catch (const NotVouchedFor&) {
            return false;
        }
        out.append(t_.substr(copied_));
        return true;
    }

    std::string out;                                          // the text with instances cut down
    std::vector<std::pair<std::string, std::string_view>> reduced;  // pointer, the instance's whole text

private:
    struct Member {
        std::string_view key;  // without its quotes (keys here have no escapes)
        size_t keyBegin, valueBegin, valueEnd;
    };

    [[noreturn]] static void bail() { throw NotVouchedFor{}; }
    char peek() const { return i_ < t_.size() ? t_[i_] : '\0'; }
    void expect(char c) {
        if (i_ >= t_.size() || t_[i_] != c) bail();
        ++i_;
    }
    void ws() {
        while (i_ < t_.size() && kWhitespace[static_cast<unsigned char>(t_[i_])]) {
            ++i_;
            // Indentation comes in long runs of spaces: eight at a time.
            while (i_ + 8 <= t_.size() && std::memcmp(t_.data() + i_, "        ", 8) == 0) i_ += 8;
        }
    }
    bool digit() const { return i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9'; }
    void enter() {
        if (++depth_ > AssetStore::kMaxJsonDepth) bail();
    }

    void document() {
        std::vector<Member> members;
        members.reserve(4);
        objectMembers(members, [&](std::string_view key) {
            if (key != "objects" || peek() != '[') return false;
            pointer_.push_back("objects");
            objectList();
            pointer_.pop_back();
            return true;
        });
    }

    // An array whose objects are object descriptions.
    void objectList() {
        eachElement([&](size_t k) {
            pointer_.push_back(std::to_string(k));
            if (peek() == '{') description();
            else value();
            pointer_.pop_back();
        });
    }

    // An object description: its children are descriptions too; a hidden template instance is
    // cut down, with whatever was cut down inside it put back.
    void description() {
        const size_t begin = i_;
        const size_t outMark = out.size(), copiedMark = copied_, reducedMark = reduced.size();
        bool overridesHasRootKey = false;
        std::vector<Member> members;
        members.reserve(8);
        objectMembers(members, [&](std::string_view key) {
            if (key == "children" && peek() == '[') {
                pointer_.push_back("children");
                objectList();
                pointer_.pop_back();
                return true;
            }
            if (key == "overrides" && peek() == '{') {
                object(&overridesHasRootKey);
                return true;
            }
            return false;
        });
        if (!hiddenInstance(members, overridesHasRootKey)) return;
        out.resize(outMark);
        copied_ = copiedMark;
        reduced.resize(reducedMark);
        out.append(t_.substr(copied_, begin - copied_));
        out += '{';
        for (size_t m = 0; m < members.size(); ++m) {
            const Member& mb = members[m];
            if (m) out += ',';
            out.append(t_.substr(mb.keyBegin, mb.valueBegin - mb.keyBegin));
            const bool cut = mb.key == "overrides" || mb.key == "children" || mb.key == "components";
            if (cut) out += "null";
            else out.append(t_.substr(mb.valueBegin, mb.valueEnd - mb.valueBegin));
        }
        out += '}';
        copied_ = i_;
        reduced.emplace_back(jsonPointerText(pointer_), t_.substr(begin, i_ - begin));
    }

    // What the scene loader stands as its root alone: "template" and "name" strings, "active"
    // false, and no override of the root itself (overrides[""]).
    bool hiddenInstance(const std::vector<Member>& members, bool overridesHasRootKey) const {
        bool templ = false, name = false, hidden = false;
        for (const Member& m : members) {
            const std::string_view v = t_.substr(m.valueBegin, m.valueEnd - m.valueBegin);
            if (m.key == "template") templ = v.front() == '"';
            else if (m.key == "name") name = v.front() == '"';
            else if (m.key == "active") hidden = v == "false";
        }
        return templ && name && hidden && !overridesHasRootKey;
    }

    // The members of an object at i_: `special(key)` may read a member's value itself (true when
    // it did); every other value is checked. Keys with escapes or given twice are not vouched for.
    template <class Special>
    void objectMembers(std::vector<Member>& members, Special&& special) {
        eachMember([&](size_t keyBegin, size_t keyEnd, bool plainKey) {
            if (!plainKey) bail();
            const std::string_view key = t_.substr(keyBegin + 1, keyEnd - keyBegin - 2);
            for (const Member& m : members)
                if (m.key == key) bail();
            const size_t valueBegin = i_;
            if (!special(key)) value();
            members.push_back({key, keyBegin, valueBegin, i_});
        });
    }

    // Walks the object at i_: for each member, `member(keyBegin, keyEnd, plainKey)` is called
    // with i_ at the value, which it reads (plainKey: the key has no escapes).
    template <class OnMember>
    void eachMember(OnMember&& member) {
        eachItem('}', [&](size_t) {
            if (peek() != '"') bail();
            const size_t keyBegin = i_;
            const bool plainKey = string();
            const size_t keyEnd = i_;
            ws();
            expect(':');
            ws();
            member(keyBegin, keyEnd, plainKey);
        });
    }

    void value() {
        switch (peek()) {
            case '{': object(nullptr); return;
            case '[': array(); return;
            case '"': string(); return;
            case 't': literal("true"); return;
            case 'f': literal("false"); return;
            case 'n': literal("null"); return;
            default: number(); return;
        }
    }

    // Any object; `emptyKey` (when given) tells whether one of its keys is "".
    void object(bool* emptyKey) {
        eachMember([&](size_t keyBegin, size_t keyEnd, bool) {
            if (emptyKey && keyEnd - keyBegin == 2) *emptyKey = true;
            value();
        });
    }

    void array() {
        eachElement([&](size_t) { value(); });
    }

    // Walks the array at i_: `element(k)` reads the k-th element, with i_ at it.
    template <class OnElement>
    void eachElement(OnElement&& element) {
        eachItem(']', element);
    }

    // The walk both share: the container opening at i_, its items separated by commas up to
    // `close`; `item(k)` reads the k-th with i_ at it.
    template <class OnItem>
    void eachItem(char close, OnItem&& item) {
        enter();
        ++i_;
        ws();
        if (peek() == close) {
            ++i_;
            --depth_;
            return;
        }
        for (size_t k = 0;; ++k) {
            item(k);
            ws();
            if (peek() == ',') {
                ++i_;
                ws();
                continue;
            }
            expect(close);
            break;
        }
        --depth_;
    }

    void literal(std::string_view word) {
        if (t_.substr(i_, word.size()) != word) bail();
        i_ += word.size();
    }

    // A number as JSON writes it. The parser refuses one beyond a double's range, which only a
    // number with an exponent or hundreds of digits can be.
    void number() {
        const size_t begin = i_;
        if (peek() == '-') ++i_;
        if (peek() == '0') {
            ++i_;
        } else {
            if (!digit()) bail();
            while (digit()) ++i_;
        }
        if (peek() == '.') {
            ++i_;
            if (!digit()) bail();
            while (digit()) ++i_;
        }
        bool exponent = false;
        if (peek() == 'e' || peek() == 'E') {
            exponent = true;
            ++i_;
            if (peek() == '+' || peek() == '-') ++i_;
            if (!digit()) bail();
            while (digit()) ++i_;
        }
        if (exponent || i_ - begin > 300) {
            const std::string text(t_.substr(begin, i_ - begin));
            if (!std::isfinite(std::strtod(text.c_str(), nullptr))) bail();
        }
    }

    // A string at i_ (its opening quote); true when it has no escapes. Control characters, bad
    // escapes, lone surrogates and malformed UTF-8 are refused, as by the parser.
    bool string() {
        ++i_;
        bool plain = true;
        for (;;) {
            while (i_ < t_.size() && kPlainInString[static_cast<unsigned char>(t_[i_])]) ++i_;
            if (i_ >= t_.size()) bail();
            const auto c = static_cast<unsigned char>(t_[i_]);
            if (c == '"') {
                ++i_;
                return plain;
            }
            if (c < 0x20) bail();
            if (c == '\\') {
                plain = false;
                escape();
            } else if (c < 0x80) {
                ++i_;
            } else {
                utf8();
            }
        }
    }

    void escape() {
        ++i_;
        if (i_ >= t_.size()) bail();
        const char e = t_[i_++];
        switch (e) {
            case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': return;
            case 'u': {
                const unsigned u = hex4();
                if (u >= 0xDC00 && u <= 0xDFFF) bail();
                if (u >= 0xD800 && u <= 0xDBFF) {
                    if (t_.substr(i_, 2) != "\\u") bail();
                    i_ += 2;
                    const unsigned low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF) bail();
                }
                return;
            }
            default: bail();
        }
    }

    unsigned hex4() {
        unsigned v = 0;
        for (int k = 0; k < 4; ++k, ++i_) {
            if (i_ >= t_.size()) bail();
            const char h = t_[i_];
            v <<= 4;
            if (h >= '0' && h <= '9') v |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f') v |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') v |= static_cast<unsigned>(h - 'A' + 10);
            else bail();
        }
        return v;
    }

    // One well-formed UTF-8 sequence of two to four bytes (RFC 3629).
    void utf8() {
        auto next = [&](unsigned lo, unsigned hi) {
            if (i_ >= t_.size()) bail();
            const auto b = static_cast<unsigned char>(t_[i_]);
            if (b < lo || b > hi) bail();
            ++i_;
        };
        const auto c = static_cast<unsigned char>(t_[i_++]);
        if (c >= 0xC2 && c <= 0xDF) {
            next(0x80, 0xBF);
        } else if (c == 0xE0) {
            next(0xA0, 0xBF), next(0x80, 0xBF);
        } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
            next(0x80, 0xBF), next(0x80, 0xBF);
        } else if (c == 0xED) {
            next(0x80, 0x9F), next(0x80, 0xBF);
        } else if (c == 0xF0) {
            next(0x90, 0xBF), next(0x80, 0xBF), next(0x80, 0xBF);
        } else if (c >= 0xF1 && c <= 0xF3) {
            next(0x80, 0xBF), next(0x80, 0xBF), next(0x80, 0xBF);
        } else if (c == 0xF4) {
            next(0x80, 0x8F), next(0x80, 0xBF), next(0x80, 0xBF);
        } else {
            bail();
        }
    }

    std::string_view t_;
    size_t i_ = 0;
    size_t copied_ = 0;  // how much of t_ is in `out` (or stands there cut down)
    int depth_ = 0;
    std::vector<std::string> pointer_;
};

}  // namespace

std::shared_ptr<const SceneDocument> SceneDocument::read(const AssetStore& assets, const std::string& rel,
                                                         std::shared_ptr<const SceneDocument> earlier) {
    std::string error;
    auto text = assets.readText(rel, error);
    if (!text) throw SceneError(rel, "", error);
    if (earlier && earlier->text_ == *text) return earlier;
    earlier.reset();  // so that two parsed files never coexist
    return parse(rel, std::move(*text));
}

std::shared_ptr<const SceneDocument> SceneDocument::parse(const std::string& rel, std::string text) {
    auto doc = std::make_shared<SceneDocument>();
    doc->text_ = std::move(text);
    Reducer reducer(doc->text_);
    if (reducer.run() && !reducer.reduced.empty()) {
        try {
            doc->json_ = parseJsonText(reducer.out);
            for (auto& [pointer, instance] : reducer.reduced) doc->reduced_.emplace(std::move(pointer), instance);
            return doc;
        } catch (const Json::exception&) {
            // Not expected once the pass vouched for the text; the whole text decides.
        }
    }
    doc->json_ = AssetStore::parseJson(rel, doc->text_);
    return doc;
}

std::unique_ptr<Json> SceneDocument::fullDescription(const std::string& pointer) const {
    const auto it = reduced_.find(pointer);
    if (it == reduced_.end()) return nullptr;
    return std::make_unique<Json>(parseJsonText(it->second));
}

}  // namespace velmora
