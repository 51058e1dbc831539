// Script commands a recorded session is written in, beside the input commands of the widgets:
// seed, sandbox, start-scene, mouse, text and navigate.
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "engine/Log.h"
#include "engine/Navigation.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "engine/script/CommandSupport.h"
#include "engine/ui/Input.h"

namespace engine::script {

namespace {

Result cmdSeed(Context& ctx) {
    const char* form = "seed N (a whole number from 0 to 4294967295)";
    if (ctx.args.size() != 1) return usage(form);
    const Token& t = ctx.args[0];
    if (t.quoted || !t.json || !t.json->is_number_integer()) return usage(form);
    const bool negative = !t.json->is_number_unsigned() && t.json->get<long long>() < 0;
    if (negative || t.json->get<unsigned long long>() > 0xFFFFFFFFull) return usage(form);
    seedRandom(uint32_t(t.json->get<unsigned long long>()));
    return Result::ok();
}

// The temporary data folders of this process, removed when it ends.
struct Sandboxes {
    std::vector<std::filesystem::path> folders;
    ~Sandboxes() {
        std::error_code ec;
        for (const auto& f : folders) std::filesystem::remove_all(f, ec);
    }
};

Result cmdSandbox(Context& ctx) {
    if (!ctx.args.empty()) return usage("sandbox");
    static Sandboxes sandboxes;
    // A new, empty folder each time, so a second replay in the same process starts as the first.
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / "railrun-replay-XXXXXX").string();
    if (ec || !mkdtemp(tmpl.data())) return Result::error("sandbox: cannot make a temporary folder");
    sandboxes.folders.emplace_back(tmpl);
    // Nothing of the player's own data folder is read or written from here on: the store lives in
    // memory and files go to the temporary folder.
    ctx.world.dataFolder = tmpl;
    ctx.world.setStore(std::make_shared<Store>());
    return Result::ok();
}

Result cmdStartScene(Context& ctx) {
    if (ctx.args.size() != 1) return usage("start-scene NAME|INDEX");
    return loadSceneArg(ctx, "start-scene");
}

Result cmdMouse(Context& ctx) {
    const char* form = "mouse move|down|up|scroll X Y";
    if (ctx.args.size() != 3) return usage(form);
    const std::string& kind = ctx.args[0].text;
    const auto& x = ctx.args[1].json;
    const auto& y = ctx.args[2].json;
    if (!x || !y || !x->is_number() || !y->is_number()) return usage(form);
    const Vec2 p{x->get<float>(), y->get<float>()};
    Input* in = ctx.world.service<Input>();
    if (kind == "move")
        in->pushPointerMove(p);
    else if (kind == "down")
        in->pushPointerDown(p);
    else if (kind == "up")
        in->pushPointerUp(p);
    else if (kind == "scroll")
        in->pushScroll(p);
    else
        return usage(form);
    return Result::ok();
}

Result cmdText(Context& ctx) {
    if (ctx.args.empty()) return usage("text TEXT");
    ctx.world.service<Input>()->pushText(ctx.args.size() == 1 ? ctx.args[0].text : ctx.rawArgs());
    return Result::ok();
}

Result cmdNavigate(Context& ctx) {
    const char* form = "navigate next|previous|left|right|up|down|press";
    if (ctx.args.size() != 1) return usage(form);
    if (ctx.args[0].text == "press") {
        pressSelected(ctx.world);
        return Result::ok();
    }
    auto move = navMoveNamed(ctx.args[0].text);
    if (!move) return usage(form);
    navigate(ctx.world, *move);
    return Result::ok();
}

} // namespace

RR_SCRIPT_COMMAND("seed", cmdSeed)
RR_SCRIPT_COMMAND("sandbox", cmdSandbox)
RR_SCRIPT_COMMAND("start-scene", cmdStartScene)
RR_SCRIPT_COMMAND("mouse", cmdMouse)
RR_SCRIPT_COMMAND("text", cmdText)
RR_SCRIPT_COMMAND("navigate", cmdNavigate)

} // namespace engine::script
