// Script commands on objects: messages, activation, destruction, copies, finding, textures
// and screenshots.
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/script/CommandSupport.h"
#include "engine/script/Runner.h"

namespace engine::script {

using nlohmann::json;

namespace {

// ---------------------------------------------------------------- messages and objects

Result message(Context& ctx, bool broadcast) {
    if (!argCount(ctx, 2, 3)) return usage(std::string(broadcast ? "broadcast" : "send") + " PATH METHOD [ARG]");
    Result fail;
    GameObject* go = objectArg(ctx, 0, fail);
    if (!go) return fail;
    // An absent argument stays nullopt, which is distinct from an explicit `null`. No parameter
    // type is known here, so the JSON is converted without one.
    std::optional<Value> arg;
    if (ctx.args.size() == 3) arg = valueFromUntypedJson(ctx.args[2].arg(), ctx.refs());
    // As the game's own messages: a missing receiver is reported on the error log.
    if (broadcast)
        ctx.world.broadcastMessage(go, ctx.args[1].text, arg, true);
    else
        ctx.world.sendMessage(go, ctx.args[1].text, arg, true);
    return Result::ok();
}

Result cmdActivate(Context& ctx) {
    // The token must have a JSON reading before is_boolean can be asked, so the order of the tests
    // matters. `activate /Door 1` is answered with the usage text.
    if (ctx.args.size() != 2 || !ctx.args[1].json || !ctx.args[1].json->is_boolean())
        return usage("activate PATH true|false");
    Result fail;
    GameObject* go = objectArg(ctx, 0, fail);
    if (!go) return fail;
    go->setActive(ctx.args[1].json->get<bool>());
    return Result::ok();
}

Result cmdDestroy(Context& ctx) {
    if (ctx.args.size() != 1) return usage("destroy PATH");
    Result fail;
    GameObject* go = objectArg(ctx, 0, fail);
    if (!go) return fail;
    ctx.world.destroy(go);
    return Result::ok();
}

Result cmdInstantiate(Context& ctx) {
    // Two tokens give no position, three give it as one JSON array, five as separate numbers; four
    // fit no form.
    if (ctx.args.size() != 2 && ctx.args.size() != 3 && ctx.args.size() != 5)
        return usage("instantiate RESOURCE NAME [x y z]");
    std::optional<Vec3> pos;
    if (ctx.args.size() > 2) {
        json p = ctx.args.size() == 3 ? ctx.args[2].arg() : json::array();
        // The loop runs in the five-token form only: `1 2 3` becomes [1, 2, 3], so both spellings
        // pass the same check below. That check comes before beginBuild, so a bad position makes
        // no copy.
        for (std::size_t i = 2; ctx.args.size() == 5 && i < 5; ++i) p.push_back(ctx.args[i].arg());
        float n[3];
        if (!numbersOf(p, 3, n)) return Result::error("instantiate: expected a position x y z, got " + show(p));
        pos = Vec3{n[0], n[1], n[2]};
    }
    const std::string& res = ctx.args[0].text;
    World& w = ctx.world;
    // A template resource takes precedence; a name that is not one is tried as the path of an
    // object if it begins with '/'. The empty test guards res[0].
    auto tmpl = w.resources().get<Template>(res);
    GameObject* original = tmpl ? nullptr : (res.empty() || res[0] != '/' ? nullptr : ctx.object(res));
    if (!tmpl && !original) return Result::error("instantiate: no template resource '" + res + "'");
    // Name and position are in place before the copy's components wake.
    w.beginBuild();
    // Exactly one of `tmpl` and `original` is set here.
    GameObject* copy = tmpl ? instantiateTemplate(w, *tmpl) : w.instantiate(*original);
    if (copy) {
        copy->name = ctx.args[1].text;
        if (pos) copy->setPosition(*pos);
    }
    // Runs for a failed copy too, with an empty list, so that beginBuild is matched before the
    // error is returned.
    w.endBuild(copy ? std::vector<GameObject*>{copy} : std::vector<GameObject*>{});
    if (!copy) return Result::error("instantiate: copying '" + res + "' failed (see the log)");
    return Result::ok();
}

Result cmdFindTag(Context& ctx) {
    if (ctx.args.size() != 1) return usage("find-tag TAG");
    json out = json::array();
    // No match gives an empty array and not an error, so a script can compare the result with [].
    for (GameObject* g : ctx.world.findAllWithTag(ctx.args[0].text)) out.push_back(g->path());
    return Result::value(std::move(out));
}

Result cmdFind(Context& ctx) {
    if (ctx.args.size() != 1) return usage("find NAME");
    json out = json::array();
    for (GameObject* g : ctx.world.findAll(ctx.args[0].text)) out.push_back(g->path());
    return Result::value(std::move(out));
}

Result cmdExists(Context& ctx) {
    if (ctx.args.size() != 1) return usage("exists PATH");
    // Uses ctx.object and not objectArg, because a missing object is the answer false here and not
    // a failure.
    return Result::value(ctx.object(ctx.args[0].text) != nullptr);
}

Result cmdChildren(Context& ctx) {
    if (ctx.args.size() != 1) return usage("children PATH");
    Result fail;
    GameObject* go = objectArg(ctx, 0, fail);
    if (!go) return fail;
    json out = json::array();
    for (GameObject* c : go->children()) out.push_back(c->path());
    return Result::value(std::move(out));
}

Result cmdTextureSize(Context& ctx) {
    if (ctx.args.size() != 2) return usage("texture-size PATH Type.field");
    Result fail;
    GameObject* go = objectArg(ctx, 0, fail);
    if (!go) return fail;
    std::string field;
    Component* c = componentMember(go, ctx.args[1].text, field, fail);
    if (!c) return fail;
    const FieldInfo* fi = c->typeInfo().field(field);
    if (!fi) return Result::error(c->typeInfo().name + " has no field '" + field + "'");
    Value v = fi->get(c);
    // The type is tested before as<> reads the reference, and a null reference is refused too, so
    // `r` can be dereferenced below.
    if (!v.is<Value::ResourceRef>() || !v.as<Value::ResourceRef>())
        return Result::error(ctx.args[1].text + " holds no sprite or texture (" + v.describe() + ")");
    const auto& r = v.as<Value::ResourceRef>();
    const Texture* tex = nullptr;
    // The kind decides which static_cast is valid. A sprite answers with the size of the texture
    // it refers to.
    if (r->kind == ResourceKind::Texture)
        tex = static_cast<const Texture*>(r.get());
    else if (r->kind == ResourceKind::Sprite)
        tex = static_cast<const Sprite*>(r.get())->texture.get();
    else
        return Result::error(ctx.args[1].text + " holds a " + resourceKindName(r->kind) + ", not a sprite or texture");
    if (!tex) return Result::error(ctx.args[1].text + ": the sprite has no texture");
    return Result::value(json::array({tex->width, tex->height}));
}

Result cmdScreenshot(Context& ctx) {
    if (ctx.args.size() != 1) return usage("screenshot FILE");
    if (!ctx.windowMode || !ctx.screenshot)
        return Result::error(
            "screenshot: needs the window mode (run without --headless); headless runs render nothing");
    std::filesystem::path file = ctx.args[0].text;
    // An absolute path is used as given. With screenshotDir "out", "shots/a.png" becomes
    // "out/shots/a.png"; with none set it stays relative to the working directory.
    if (file.is_relative() && !ctx.screenshotDir.empty()) file = ctx.screenshotDir / file;
    std::error_code ec;
    // A bare "a.png" has no parent path and skips this step. The error_code overload reports a
    // failure through `ec` instead of throwing.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string err;
    if (!ctx.screenshot(file, err)) return Result::error("screenshot " + file.string() + ": " + err);
    return Result::ok();
}

} // namespace

void registerObjectCommands() {
    // `send` and `broadcast` share one handler and differ in the flag their lambdas pass.
    addBuiltins({
        {"send", [](Context& c) { return message(c, false); }},
        {"broadcast", [](Context& c) { return message(c, true); }},
        {"activate", cmdActivate},
        {"destroy", cmdDestroy},
        {"instantiate", cmdInstantiate},
        {"find-tag", cmdFindTag},
        {"find", cmdFind},
        {"exists", cmdExists},
        {"children", cmdChildren},
        {"texture-size", cmdTextureSize},
        {"screenshot", cmdScreenshot},
    });
}

} // namespace engine::script
