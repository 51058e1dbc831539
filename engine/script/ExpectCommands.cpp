// Script commands for the log and the expectations: log, expect, expect-log, expect-no-log.
#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/script/CommandSupport.h"
#include "engine/script/Runner.h"

namespace engine::script {

using nlohmann::json;

namespace {

// ---------------------------------------------------------------- the log

Result cmdLog(Context& ctx) {
    if (!ctx.args.empty()) return usage("log");
    return Result::value(logbuf::drain());
}

/// The text of `expect-log`: the rest of the line (the runner hands it over as one token), or
/// the words of tokens made up by a caller.
std::string logText(const Context& ctx) {
    if (ctx.args.size() == 1) return ctx.args[0].text;
    return ctx.rawArgs(0);
}

Result expectLog(Context& ctx, bool wanted) {
    std::string text = logText(ctx);
    const char* cmd = wanted ? "expect-log" : "expect-no-log";
    if (text.empty()) return usage(std::string(cmd) + " TEXT");
    const auto& lines = logbuf::pending();
    auto hit = std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(text) != std::string::npos; });
    if (wanted && hit == lines.end())
        return Result::failed("expect-log failed: no line logged since the last `log` contains \"" + text +
                              "\"; lines: " + show(json(lines)));
    if (!wanted && hit != lines.end())
        return Result::failed("expect-no-log failed: a line logged since the last `log` contains \"" + text +
                              "\": " + show(json(*hit)));
    return Result::ok();
}

// ---------------------------------------------------------------- expectations

double num(const json& j) { return j.get<double>(); }

/// JSON equality with numbers compared by value; a float field read back equals the decimal
/// that was written into it (0.1 == 0.1f), as scripts write decimals.
bool same(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) {
        if (!a.is_number_float() && !b.is_number_float()) return a == b;
        double x = num(a), y = num(b);
        return x == y || (std::isfinite(x) && std::isfinite(y) && float(x) == float(y));
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !same(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

/// Within `tol`: numbers, arrays element-wise, objects over the keys `expected` names.
bool near(const json& actual, const json& expected, double tol) {
    if (expected.is_number()) return actual.is_number() && std::fabs(num(actual) - num(expected)) <= tol;
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!near(actual[i], expected[i], tol)) return false;
        return true;
    }
    if (expected.is_object()) {
        if (!actual.is_object()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it)
            if (!actual.contains(it.key()) || !near(actual[it.key()], it.value(), tol)) return false;
        return true;
    }
    return same(actual, expected);
}

bool holds(const json& actual, const json& elem) {
    if (actual.is_array())
        return std::any_of(actual.begin(), actual.end(), [&](const json& e) { return same(e, elem); });
    if (actual.is_string() && elem.is_string())
        return actual.get_ref<const std::string&>().find(elem.get_ref<const std::string&>()) != std::string::npos;
    return false;
}

bool isOperator(const Token& t) {
    return !t.quoted && !t.json && (t.text == "==" || t.text == "~=" || t.text == "contains" || t.text == "lacks");
}

Result cmdExpect(Context& ctx) {
    const char* form = "expect QUERY... == JSON | ~= NUMBER|ARRAY|OBJECT [TOLERANCE] | contains JSON | lacks JSON";
    // The operator is the last one that has a value after it (a query may take the same words).
    std::size_t op = 0;
    for (std::size_t i = ctx.args.size(); i-- > 1;)
        if (isOperator(ctx.args[i]) && i + 1 < ctx.args.size()) {
            op = i;
            break;
        }
    if (op == 0) return usage(form);
    const std::string& opText = ctx.args[op].text;
    json expected;
    double tol = 1e-4;
    std::size_t after = ctx.args.size() - op - 1;
    if (opText == "~=") {
        if (after > 2) return usage(form);
        expected = ctx.args[op + 1].arg();
        if (after == 2) {
            const Token& t = ctx.args[op + 2];
            if (t.quoted || !t.json || !t.json->is_number() || t.json->get<double>() < 0)
                return Result::error("expect ~=: the tolerance should be a number of 0 or more, got " + t.text);
            tol = t.json->get<double>();
        }
        if (!expected.is_number() && !expected.is_array() && !expected.is_object())
            return Result::error("expect ~=: expected a number, an array or an object, got " + show(expected));
    } else {
        // Several bare words after the operator read as one text ("== Block A").
        expected = after == 1 ? ctx.args[op + 1].arg() : json(ctx.rawArgs(op + 1));
    }
    // A bare word that reads as a number, true or null also stands for itself as a text, so
    // `== 100` matches the text "100" a label shows.
    std::optional<json> asWritten;
    if (after == 1 && !ctx.args[op + 1].quoted && expected.is_primitive()) asWritten = json(ctx.args[op + 1].text);

    Context q = ctx;
    q.args.assign(ctx.args.begin() + 1, ctx.args.begin() + long(op));
    const std::string query = ctx.args[0].text;
    if (query == "expect" || query == "expect-log" || query == "expect-no-log")
        return Result::error("expect: '" + query + "' is not a query");
    Result r = Runner::dispatch(q, query);
    if (r.status != Status::Ok) return r;
    if (!r.output) return Result::error("expect: '" + query + "' is not a query (it prints nothing)");
    // A row without "value" (such as `services`) is compared whole.
    const json actual =
        tidyNumbers(r.output->is_object() && r.output->contains("value") ? (*r.output)["value"] : *r.output);

    bool pass = false;
    auto holdsEither = [&] { return holds(actual, expected) || (asWritten && holds(actual, *asWritten)); };
    if (opText == "==")
        pass = same(actual, expected) || (asWritten && actual.is_string() && actual == *asWritten);
    else if (opText == "~=")
        pass = near(actual, expected, tol);
    else if (opText == "contains")
        pass = holdsEither();
    else
        pass = (actual.is_array() || actual.is_string()) && !holdsEither();
    if (pass) return Result::ok();
    std::string what = "expect failed: " + ctx.rawArgs(0) + "\n  got:      " + show(actual) +
                       "\n  expected: " + opText + " " + show(expected);
    if (opText == "~=") what += " (tolerance " + show(json(tol)) + ")";
    if ((opText == "contains" || opText == "lacks") && !actual.is_array() && !actual.is_string())
        what += " (the value is not an array)";
    return Result::failed(what);
}

} // namespace

void registerExpectCommands() {
    addBuiltins({
        {"log", cmdLog},
        {"expect", cmdExpect},
        {"expect-log", [](Context& c) { return expectLog(c, true); }},
        {"expect-no-log", [](Context& c) { return expectLog(c, false); }},
    });
}

} // namespace engine::script
