// Script commands of the outside services: `services`, `ads`, `clock`, `screen` and `file`.
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/script/Commands.h"
#include "engine/services/Ads.h"
#include "engine/services/Analytics.h"
#include "engine/services/DataFiles.h"
#include "engine/services/Device.h"
#include "engine/services/Screen.h"

namespace engine {
namespace {

using script::Context;
using script::Result;
using nlohmann::json;

std::string usage(const char* text) { return std::string("usage: ") + text; }

// Accepts only a JSON integer: `90` passes, while `90.0` and `"90"` are refused. On failure `out`
// keeps the caller's value.
bool integerArg(const Context& ctx, std::size_t i, long long& out) {
    if (i >= ctx.args.size() || !ctx.args[i].json || !ctx.args[i].json->is_number_integer()) return false;
    out = ctx.args[i].json->get<long long>();
    return true;
}

// Takes whole and fractional JSON numbers but no quoted ones. `out` may already be written when
// the result is false, so callers must test the result first.
bool numberArg(const Context& ctx, std::size_t i, double& out) {
    if (i >= ctx.args.size() || !ctx.args[i].json || !ctx.args[i].json->is_number()) return false;
    out = ctx.args[i].json->get<double>();
    return std::isfinite(out);
}

// Taking empties the service's list. A service that is not running yields an empty array, so the
// caller's object keeps the same keys either way.
json takeRecords(RecordingService* s) { return s ? json(s->takeRecords()) : json::array(); }

Result servicesCommand(Context& ctx) {
    if (!ctx.args.empty()) return Result::error(usage("services"));
    World& w = ctx.world;
    // Reading consumes: a second `services` call shows only what was recorded after the first, and
    // the loaded scenes are taken along with the records.
    return Result::value(json{{"ads", takeRecords(w.service<Ads>())},
                              {"analytics", takeRecords(w.service<Analytics>())},
                              {"device", takeRecords(w.service<Device>())},
                              {"scenes", w.takeLoadedScenes()}});
}

// Each form needs its exact argument count; a known word with extra arguments falls through to the
// usage error and changes nothing.
Result adsCommand(Context& ctx) {
    Ads* ads = ctx.world.service<Ads>();
    if (!ads) return Result::error("ads: the advertising layer is not running");
    const std::string sub = ctx.args.empty() ? "" : ctx.args[0].text;
    if (sub == "reward" && ctx.args.size() == 1) {
        ads->raiseRewardShown();
        return Result::ok();
    }
    // Only a JSON boolean will do: `ads available 1` ends in the usage error instead of being
    // converted.
    if (sub == "available" && ctx.args.size() == 2 && ctx.args[1].json && ctx.args[1].json->is_boolean()) {
        ads->rewardedAvailable = ctx.args[1].json->get<bool>();
        return Result::ok();
    }
    if (sub == "movies" && ctx.args.size() == 1) {
        ads->presentRewardedAsMovie(); // as the window does: a placeholder movie, then the reward
        return Result::ok();
    }
    return Result::error(usage("ads reward | ads available true|false | ads movies"));
}

// Each inner pair starts with a string, which is what makes the JSON library build an object here
// and not an array of arrays.
json clockValue(const Device& d) {
    return {{"value", formatDateTime(d.now())}, {"offset", d.offsetMinutes()}, {"utc", formatDateTime(d.utcNow())}};
}

// A bare `clock` means `clock get`. Setting and advancing both go through the device service, so
// later reads of its time see the result.
Result clockCommand(Context& ctx) {
    Device* device = ctx.world.service<Device>();
    if (!device) return Result::error("clock: the device service is not running");
    const std::string sub = ctx.args.empty() ? "get" : ctx.args[0].text;
    if (sub == "get" && ctx.args.size() <= 1) return Result::line(clockValue(*device));
    if (sub == "set" && (ctx.args.size() == 2 || ctx.args.size() == 3)) {
        long long offset = 0;
        if (ctx.args.size() == 3 && !integerArg(ctx, 2, offset))
            return Result::error("clock set: the offset must be whole minutes (local − UTC), got " + ctx.args[2].text);
        // Tested on the wide integer, before the narrowing to int below. The limit is 1080 minutes
        // and is inclusive: 1080 passes, 1081 and -1081 do not.
        if (offset < -18 * 60 || offset > 18 * 60)
            return Result::error("clock set: an offset of " + std::to_string(offset) + " minutes is beyond ±18 hours");
        LocalDateTime t;
        std::string err;
        // Parsed into a local first, so text that fails to parse leaves the device's clock as it
        // was.
        if (!parseDateTime(ctx.args[1].text, int(offset), t, err)) return Result::error("clock set: " + err);
        device->setNow(t);
        return Result::ok();
    }
    if (sub == "advance" && ctx.args.size() == 2) {
        double hours = 0;
        if (!numberArg(ctx, 1, hours)) return Result::error("clock advance: HOURS must be a number, got " + ctx.args[1].text);
        // Hours become seconds: 1.5 gives 5400. Fractions and negative values get past the check
        // above and are passed on as they are.
        device->advance(hours * 3600.0);
        return Result::ok();
    }
    return Result::error(usage("clock set YYYY-MM-DDTHH:MM:SS [OFFSET_MINUTES] | clock advance HOURS | clock get"));
}

// With no arguments this reports the size, and with the word `fullscreen` it switches the mode.
// Anything else must be two integers, which is why the word is tested before the numbers.
Result screenCommand(Context& ctx) {
    Screen* screen = ctx.world.service<Screen>();
    if (!screen) return Result::error("screen: the screen service is not running");
    if (ctx.args.empty()) return Result::value(json::array({screen->width(), screen->height()}));
    if (ctx.args[0].text == "fullscreen") {
        if (ctx.args.size() != 2 || (ctx.args[1].text != "on" && ctx.args[1].text != "off"))
            return Result::error(usage("screen fullscreen on|off"));
        screen->setFullScreen(ctx.args[1].text == "on");
        return Result::ok();
    }
    long long w = 0, h = 0;
    if (ctx.args.size() != 2 || !integerArg(ctx, 0, w) || !integerArg(ctx, 1, h))
        return Result::error(usage("screen WIDTH HEIGHT (whole pixels)"));
    // The range is checked before the casts to int, so a huge value cannot wrap into a plausible
    // size. 32768 is still accepted, 32769 is not; what passes also meets setSize's demand for
    // positive values.
    if (w <= 0 || h <= 0 || w > 32768 || h > 32768)
        return Result::error("screen: a size of " + std::to_string(w) + "x" + std::to_string(h) + " is out of range");
    screen->setSize(int(w), int(h));
    return Result::ok();
}

/// Text that is valid UTF-8 as it is; invalid bytes become U+FFFD (the bytes stay exact in base64).
std::string printable(const std::string& bytes, bool& changed) {
    // A default dump throws on invalid UTF-8; the replace handler substitutes the bad bytes, and
    // parsing the result back strips the JSON quoting and escapes again.
    const std::string dumped = json(bytes).dump(-1, ' ', false, json::error_handler_t::replace);
    std::string text = json::parse(dumped).get<std::string>();
    // A lone byte 0xFF comes back as the three bytes of U+FFFD, so the comparison reports a change
    // and `file read` adds the base64 form.
    changed = text != bytes;
    return text;
}

Result fileCommand(Context& ctx) {
    const auto& folder = ctx.world.dataFolder;
    if (folder.empty()) return Result::error("file: no data folder");
    const std::string sub = ctx.args.empty() ? "" : ctx.args[0].text;
    const std::string name = ctx.args.size() > 1 ? ctx.args[1].text : "";
    std::string err;
    // Gives an error to return, or nothing when the command may go on. The argument count is
    // judged first, because a missing name has become an empty string by now, and the name is
    // checked before the command reaches the disk.
    auto checked = [&](const char* form, bool ok) -> std::optional<Result> {
        if (!ok) return Result::error(usage(form));
        if (!datafiles::checkName(name, err)) return Result::error("file " + sub + ": " + err);
        return std::nullopt;
    };

    if (sub == "write") {
        if (auto r = checked("file write NAME TEXT", ctx.args.size() >= 3)) return *r;
        // One token is the text (a JSON string decoded); several are taken as written.
        const std::string text = ctx.args.size() == 3 ? ctx.args[2].text : ctx.rawArgs(2);
        if (!datafiles::write(folder, name, text, err)) return Result::error("file write: " + err);
        return Result::ok();
    }
    if (sub == "write-base64") {
        if (auto r = checked("file write-base64 NAME BASE64", ctx.args.size() == 3)) return *r;
        // Decoded completely before the write, so bad base64 leaves an existing file untouched.
        std::string bytes;
        if (!datafiles::decodeBase64(ctx.args[2].text, bytes))
            return Result::error("file write-base64: " + name + ": the content is not valid base64");
        if (!datafiles::write(folder, name, bytes, err)) return Result::error("file write-base64: " + err);
        return Result::ok();
    }
    if (sub == "read" || sub == "read-base64") {
        if (auto r = checked(sub == "read" ? "file read NAME" : "file read-base64 NAME", ctx.args.size() == 2)) return *r;
        // Three outcomes are kept apart: a filled `err` is a failure, no value means the file is
        // absent and reads as null, and an empty file is a value holding empty text.
        auto bytes = datafiles::read(folder, name, err);
        if (!err.empty()) return Result::error("file " + sub + ": " + err);
        if (!bytes) return Result::value(nullptr);  // absent, as `prefs get` reads an absent key
        if (sub == "read-base64") return Result::value(datafiles::encodeBase64(*bytes));
        bool changed = false;
        // `changed` is filled in while this line is built, so the base64 test has to follow it.
        json line = {{"value", printable(*bytes, changed)}};
        if (changed) line["base64"] = datafiles::encodeBase64(*bytes);
        return Result::line(line);
    }
    if (sub == "list" && ctx.args.size() == 1) return Result::value(datafiles::list(folder));
    if (sub == "delete") {
        if (auto r = checked("file delete NAME", ctx.args.size() == 2)) return *r;
        // Deleting an absent file succeeds and only leaves a log line, so scripts can clean up
        // without first testing for the file.
        bool existed = false;
        if (!datafiles::remove(folder, name, existed, err)) return Result::error("file delete: " + err);
        if (!existed) log("file delete: " + name + " does not exist in the data folder");
        return Result::ok();
    }
    return Result::error(usage("file write NAME TEXT | file write-base64 NAME BASE64 | file read NAME | "
                               "file read-base64 NAME | file list | file delete NAME"));
}

} // namespace

RR_SCRIPT_COMMAND("services", servicesCommand)
RR_SCRIPT_COMMAND("ads", adsCommand)
RR_SCRIPT_COMMAND("clock", clockCommand)
RR_SCRIPT_COMMAND("screen", screenCommand)
RR_SCRIPT_COMMAND("file", fileCommand)

} // namespace engine
