// The script command for the preference store: prefs.
#include <cmath>

#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/script/CommandSupport.h"
#include "engine/script/Runner.h"

namespace engine::script {

using nlohmann::json;

namespace {

// ---------------------------------------------------------------- the store

json prefRow(const std::optional<PrefValue>& v) {
    // A key with no entry gives a row holding only a null value; the missing "kind" tells it apart
    // from a stored one.
    if (!v) return {{"value", nullptr}};
    switch (v->kind) {
    case PrefKind::Int:
        return {{"value", v->i}, {"kind", "int"}};
    case PrefKind::Float:
        // Widening is exact, so the Runner's number tidying can recognise the float and print 0.1
        // instead of 0.10000000149011612.
        return {{"value", double(v->f)}, {"kind", "float"}};
    case PrefKind::Text:
        return {{"value", v->s}, {"kind", "text"}};
    }
    return {{"value", nullptr}};
}

// Each form is matched by word and argument count together, so a known word with the wrong count,
// such as "prefs clear now", falls through to the usage error.
Result cmdPrefs(Context& ctx) {
    const char* forms = "prefs get KEY | prefs set int|float|text KEY VALUE | prefs delete KEY | prefs clear";
    if (ctx.args.empty()) return usage(forms);
    Store& store = ctx.world.store();
    const std::string& op = ctx.args[0].text;
    if (op == "get" && ctx.args.size() == 2) return Result::line(prefRow(store.get(ctx.args[1].text)));
    if (op == "delete" && ctx.args.size() == 2) {
        store.deleteKey(ctx.args[1].text);
        return Result::ok();
    }
    if (op == "clear" && ctx.args.size() == 1) {
        store.deleteAll();
        return Result::ok();
    }
    // More than four arguments are let in because an unquoted text value may hold spaces; int and
    // float insist on exactly four further down.
    if (op == "set" && ctx.args.size() >= 4) {
        const std::string& kind = ctx.args[1].text;
        const std::string& key = ctx.args[2].text;
        const Token& val = ctx.args[3];
        if (kind == "text") {
            // One token is stored decoded, without its quotes; several are taken through rawArgs
            // from index 3.
            store.setString(key, ctx.args.size() == 4 ? val.text : ctx.rawArgs(3));
            return Result::ok();
        }
        if (ctx.args.size() != 4) return usage(forms);
        if (kind == "int") {
            // A quoted "5" is a JSON string and 5.0 is a JSON float, so both are refused.
            if (val.quoted || !val.json || !val.json->is_number_integer())
                return Result::error("prefs set int: expected a whole number, got " + val.text);
            // An integer beyond int64 parses as unsigned and would read back wrapped as signed.
            long long n = val.json->get<long long>();
            // The unsigned test must accompany the signed ones: 18446744073709551615 converts to
            // -1 in n and would pass them. 2147483647 is the largest value accepted, -2147483648
            // the smallest.
            if ((val.json->is_number_unsigned() && val.json->get<unsigned long long>() > INT32_MAX) || n < INT32_MIN ||
                n > INT32_MAX)
                return Result::error("prefs set int: " + val.text + " is outside int32");
            store.setInt(key, int32_t(n));
            return Result::ok();
        }
        if (kind == "float") {
            if (val.quoted || !val.json || !val.json->is_number())
                return Result::error("prefs set float: expected a number, got " + val.text);
            // A value beyond a float's range would be stored as infinity, which reads back as null.
            const float f = val.json->get<float>();
            // 1e39 becomes infinity and is refused, while 1e-50 rounds to 0 and is stored.
            if (!std::isfinite(f))
                return Result::error("prefs set float: " + val.text + " does not fit a float (finite, within ±3.4e38)");
            store.setFloat(key, f);
            return Result::ok();
        }
        return Result::error("prefs set: the kind is int, float or text, not '" + kind + "'");
    }
    return usage(forms);
}

} // namespace

void registerPrefsCommands() {
    addBuiltins({
        {"prefs", cmdPrefs},
    });
}

} // namespace engine::script
