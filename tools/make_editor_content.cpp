// Writes the rail framework's content from the part catalogue (editor/RailPartCatalogue): the
// part blocks (templates/RoadAndTrainPrefabs/), the vehicles, camera, base models and list items
// (templates/RailFramework/), and the four framework scenes with their 140-cell grids and the
// built-in tracks with generated thumbnails. Nothing in these files is written by hand; run
//
//   make_editor_content CONTENT_DIR
//
// after changing the catalogue or this generator (a test checks that the shipped files match).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor/RailPartCatalogue.h"
#include "engine/Png.h"

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using namespace Ostrel::Ferrawick;
using engine::Vec3;

namespace {

json vec(Vec3 v) {
    auto r = [](float f) { return std::round(double(f) * 10000.0) / 10000.0; };
    return json::array({r(v.x), r(v.y), r(v.z)});
}
json ref(const std::string& p) { return {{"ref", p}}; }
json cref(const std::string& p, const std::string& c) { return {{"ref", p}, {"component", c}}; }
json res(const std::string& n) { return {{"resource", n}}; }
json colour(float r, float g, float b, float a = 1) { return json::array({r, g, b, a}); }

json mesh(const std::string& m, json col) { return {{"type", "MeshRenderer"}, {"mesh", m}, {"color", col}}; }

// ---------------------------------------------------------------- part blocks

json nodeObject(int i, Vec3 p, int side) {
    json b = {{"type", "bNode"}};
    if (side) b["switchBlockSwitchSideType"] = side;
    return {{"name", "node (" + std::to_string(i) + ")"},
            {"tag", "railSingleNode"},
            {"position", vec(p)},
            {"components", json::array({b})}};
}

// Rail pieces along a path: the rail model is 10 m long at scale 1. Runs of segments in one
// direction share pieces of up to 10 m, so a straight cell needs two.
void addTrackPieces(json& children, const std::vector<Vec3>& nodes) {
    auto piece = [&](Vec3 a, Vec3 b) {
        const Vec3 d = b - a;
        const float yaw = std::atan2(d.x, d.z) * engine::kRad2Deg;
        children.push_back({{"name", "track"},
                            {"position", vec((a + b) * 0.5f)},
                            {"rotation", vec({0, yaw, 0})},
                            {"scale", vec({1, 1, d.magnitude() / 10})},
                            {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", "rail"}}})}});
    };
    std::size_t start = 0;
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const Vec3 run = (nodes[i] - nodes[start]), seg = nodes[i] - nodes[i - 1];
        const bool sameWay = engine::dot(run.normalized(), seg.normalized()) > 0.9999f;
        if (!sameWay || run.magnitude() > 10.001f) {
            piece(nodes[start], nodes[i - 1]);
            start = i - 1;
        }
    }
    piece(nodes[start], nodes.back());
}

json partBlock(const RailPart& part) {
    using K = RailPart::Kind;
    RailPart base = part;
    base.quarterTurns = 0; // nodes in the block's own frame; the root carries the turn
    json children = json::array();
    // The root's own box is the ground a locomotive's downward ray finds its start path on.
    json rootComponents =
        json::array({{{"type", "BoxCollider"}, {"center", vec({0, -0.3f, 0})}, {"size", vec({20, 0.4f, 20})}}});
    const auto paths = base.paths();
    for (const auto& path : paths) {
        json pn = {{"type", "pathNodes"}};
        if (part.kind == K::Switch) {
            pn["isRailSwitchBlock"] = true;
            pn["_nodeSwitchMode"] = path.turnBranch ? 1 : 0;
        }
        if (part.kind == K::Station) pn["isRailStation"] = true;
        if (part.kind == K::Crossing) pn["isRoadCrossBlock"] = true;
        if (part.kind == K::End) pn["isRailEndBlock"] = true;
        json nodes = json::array();
        for (std::size_t i = 0; i < path.nodes.size(); ++i) {
            int side = 0;
            if (part.kind == K::Switch)
                side = i == 0 ? 3 : (i + 1 == path.nodes.size() ? (path.turnBranch ? 1 : 2) : 0);
            nodes.push_back(nodeObject(int(i), path.nodes[i], side));
        }
        children.push_back(
            {{"name", path.name}, {"tag", "railComponent"}, {"components", json::array({pn})}, {"children", nodes}});
    }
    children.push_back({{"name", "_canRemove"},
                        {"position", vec({0, -0.48f, 0})},
                        {"scale", vec({19.8f, 0.05f, 19.8f})},
                        {"components", json::array({mesh("box", colour(0.62f, 0.66f, 0.55f))})}});
    for (const auto& path : paths) addTrackPieces(children, path.nodes);

    switch (part.kind) {
    case K::Switch: {
        children.push_back({{"name", "lever"},
                            {"position", vec({-2.2f, 0.6f, -8.5f})},
                            {"scale", vec({0.3f, 1.2f, 0.3f})},
                            {"components", json::array({mesh("box", colour(0.95f, 0.8f, 0.1f))})}});
        children.push_back(
            {{"name", "points"},
             {"position", vec({0, 0.3f, -6})},
             {"components", json::array({{{"type", "OvRotateRailSwitch"},
                                          {"imageGoAhead", res("Rail/switchGoAhead")},
                                          {"imageGoTurn", res("Rail/switchGoTurn")},
                                          {"controlCanvas", cref("~/SwitchControl", "Canvas")}},
                                         {{"type", "Animator"}}})},
             {"children", json::array({{{"name", "blade"},
                                        {"position", vec({0, 0, -2})},
                                        {"scale", vec({0.12f, 0.18f, 4})},
                                        {"components", json::array({mesh("box", colour(0.85f, 0.85f, 0.9f))})}}})}});
        // The switch's own control: a button on a hidden canvas (the station panel throws it).
        children.push_back(
            {{"name", "SwitchControl"},
             {"components", json::array({{{"type", "Canvas"}, {"enabled", false}}})},
             {"children", json::array({{{"name", "SwitchButton"},
                                        {"components",
                                         json::array({{{"type", "RectTransform"}, {"sizeDelta", json::array({80, 50})}},
                                                      {{"type", "Image"}, {"sprite", res("Rail/switchGoAhead")}},
                                                      {{"type", "Button"}}})}}})}});
        break;
    }
    case K::Station:
        rootComponents.push_back({{"type", "OvRailStationController"}});
        children.push_back({{"name", "platform"},
                            {"position", vec({4.2f, 0, 0})},
                            {"scale", vec({1, 1, 0.45f})},
                            {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", "station"}}})}});
        break;
    case K::Crossing:
        rootComponents.push_back({{"type", "OvRailBarriersController"},
                                  {"barrierAnim_1", cref("~/barrier_1", "Animator")},
                                  {"barrierAnim_2", cref("~/barrier_2", "Animator")}});
        children.push_back({{"name", "road"},
                            {"position", vec({0, 0.02f, 0})},
                            {"scale", vec({20, 0.05f, 6})},
                            {"components", json::array({mesh("box", colour(0.2f, 0.2f, 0.22f))})}});
        for (int k = 1; k <= 2; ++k) {
            const bool first = k == 1;
            children.push_back(
                {{"name", "barrier_" + std::to_string(k)},
                 {"position", vec({first ? -4.5f : 4.5f, 1.1f, first ? -4.0f : 4.0f})},
                 {"rotation", vec({0, first ? 0.0f : 180.0f, 0})},
                 {"components", json::array({{{"type", "Animator"}}})},
                 {"children",
                  json::array({{{"name", "arm"},
                                {"position", vec({2.6f, 0, 0})},
                                {"rotation", vec({0, 90, 0})},
                                {"scale", vec({3, 3, 1.3f})},
                                {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", "barrier"}}})}}})}});
        }
        break;
    case K::End:
        children.push_back({{"name", "bumper"},
                            {"position", vec({0, 0.6f, 9.3f})},
                            {"scale", vec({3.2f, 1.2f, 0.8f})},
                            {"components", json::array({mesh("box", colour(0.8f, 0.15f, 0.12f))})}});
        break;
    case K::TrainStart:
        children.push_back({{"name", "trainLocomotorPos"}, {"position", vec({0, 0, -3})}});
        for (int w = 0; w < 3; ++w)
            children.push_back(
                {{"name", "trainVagon_" + std::to_string(w)}, {"position", vec({0, 0, -3 - 12.5f * float(w + 1)})}});
        break;
    case K::CarStart:
        children.push_back({{"name", "road"},
                            {"position", vec({6, 0.02f, 0})},
                            {"scale", vec({5, 0.05f, 20})},
                            {"components", json::array({mesh("box", colour(0.3f, 0.3f, 0.33f))})}});
        children.push_back({{"name", "Car"}, {"position", vec({6, 0, 0})}});
        break;
    default:
        break;
    }
    return {{"name", part.name},
            {"tag", "railBlock"},
            {"rotation", vec({0, part.yaw(), 0})},
            {"components", rootComponents},
            {"children", children}};
}

// ---------------------------------------------------------------- vehicles, camera, base, list items

json sound() {
    return {{"type", "OvTrainSoundController"},
            {"hornClip", res("Sounds/Rail/horn")},
            {"goingClip", res("Sounds/Rail/going")},
            {"stoppingClip", res("Sounds/Rail/stopping")},
            {"doorsClip", res("Sounds/Rail/doors")}};
}

json rect(json anchorMin, json anchorMax, json pivot, json pos, json size) {
    return {{"type", "RectTransform"}, {"anchorMin", anchorMin},  {"anchorMax", anchorMax},
            {"pivot", pivot},          {"anchoredPosition", pos}, {"sizeDelta", size}};
}
json xy(float x, float y) { return json::array({x, y}); }

json text(const std::string& name, const std::string& t, int size, json col, int align = 4) {
    return {{"name", name},
            {"components", json::array({rect(xy(0, 0), xy(1, 1), xy(0.5f, 0.5f), xy(0, 0), xy(0, 0)),
                                        {{"type", "Text"},
                                         {"text", t},
                                         {"fontSize", size},
                                         {"alignment", align},
                                         {"color", col},
                                         {"raycastTarget", false}}})}};
}

// A button that sends `method` with itself to the controller (found by tag, or `target`).
json button(const std::string& name, const std::string& label, json rt, const std::string& method,
            const std::string& target = "", json extraBindings = json::array()) {
    json msg = {{"type", "OvUIButtonMessageForUUI"}, {"functionToCall", method}};
    if (target.empty())
        msg["wantAutoFind"] = true;
    else
        msg["toSendGameObject"] = ref(target);
    json comps = json::array({rt, {{"type", "Image"}, {"color", colour(0.96f, 0.93f, 0.82f)}}});
    json b = {{"type", "Button"}};
    if (!extraBindings.empty()) b["onClick"] = extraBindings;
    comps.push_back(b);
    if (!method.empty()) comps.push_back(msg);
    return {{"name", name},
            {"components", comps},
            {"children", json::array({text("Label", label, 17, colour(0.1f, 0.1f, 0.1f))})}};
}

json framework() {
    json t = json::object();
    t["RailFramework/trainLocomotor"] = {
        {"name", "trainLocomotor"},
        {"tag", "Player"},
        {"active", false},
        {"components",
         json::array(
             {{{"type", "BoxCollider"}, {"center", vec({0, 1.5f, 0})}, {"size", vec({2.8f, 3.4f, 11.5f})}},
              {{"type", "AudioSource"}, {"playOnAwake", false}},
              sound(),
              {{"type", "SplineWalker"}, {"isLocomotor", true}, {"speed", 8}, {"trainTimeToStopAtStation", 8}}})},
        {"children", json::array({{{"name", "body"},
                                   {"components", json::array({mesh("locomotive", colour(0.8f, 0.15f, 0.12f))})}}})}};
    t["RailFramework/trainVagon"] = {
        {"name", "trainVagon"},
        {"tag", "trainVagon"},
        {"active", false},
        {"components",
         json::array({{{"type", "BoxCollider"}, {"center", vec({0, 1.5f, 0})}, {"size", vec({2.8f, 3.4f, 11.2f})}},
                      {{"type", "SplineWalker"}, {"isLocomotor", false}, {"speed", 0}}})},
        {"children",
         json::array({{{"name", "body"}, {"components", json::array({mesh("wagon", colour(0.2f, 0.45f, 0.75f))})}}})}};
    t["RailFramework/Car"] = {
        {"name", "Car"},
        {"tag", "Player"},
        {"active", false},
        {"components",
         json::array({{{"type", "BoxCollider"}, {"center", vec({0, 0.8f, 0})}, {"size", vec({1.9f, 1.5f, 4.2f})}}})},
        {"children", json::array({{{"name", "body"},
                                   {"position", vec({0, 0.6f, 0})},
                                   {"scale", vec({1.9f, 0.8f, 4.2f})},
                                   {"components", json::array({mesh("box", colour(0.15f, 0.35f, 0.85f))})}},
                                  {{"name", "cabin"},
                                   {"position", vec({0, 1.3f, -0.3f})},
                                   {"scale", vec({1.7f, 0.7f, 2.2f})},
                                   {"components", json::array({mesh("box", colour(0.75f, 0.85f, 0.95f))})}}})}};
    t["RailFramework/TrainCamera"] = {{"name", "TrainCamera"},
                                      {"tag", "MainCamera"},
                                      {"position", vec({130, 60, -200})},
                                      {"components", json::array({{{"type", "Camera"},
                                                                   {"fieldOfView", 55},
                                                                   {"farClipPlane", 900},
                                                                   {"depth", 0},
                                                                   {"clearFlags", 1},
                                                                   {"backgroundColor", colour(0.55f, 0.75f, 0.95f)}},
                                                                  {{"type", "AudioListener"}},
                                                                  {{"type", "SmoothFollow"},
                                                                   {"distance", 30},
                                                                   {"height", 12},
                                                                   {"rotationDamping", 3},
                                                                   {"heightDamping", 3}}})}};
    auto base = [](const std::string& name, int cells) {
        json kids = json::array();
        const float w = railgrid::kColumns * railgrid::kCellMetres, h = railgrid::kRows * railgrid::kCellMetres;
        kids.push_back({{"name", "ground"},
                        {"position", vec({w / 2 - 10, -0.55f, -h / 2 + 10})},
                        {"scale", vec({w + 160, 1, h + 160})},
                        {"components", json::array({mesh("plane", colour(0.36f, 0.56f, 0.3f))})}});
        const Vec3 trees[] = {{-30, 0, 20},   {-40, 0, -80}, {-25, 0, -170}, {290, 0, 10},   {300, 0, -100},
                              {285, 0, -190}, {60, 0, 35},   {200, 0, 40},   {120, 0, -215}, {20, 0, -220}};
        for (std::size_t i = 0; i < std::size(trees); ++i)
            kids.push_back({{"name", "tree_" + std::to_string(i)},
                            {"position", vec(trees[i])},
                            {"scale", vec({2, 2, 2})},
                            {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", "tree"}}})}});
        for (int i = 0; i < cells; ++i)
            kids.push_back({{"name", "base_" + std::to_string(i)}, {"position", vec(railgrid::anchorPosition(i))}});
        return json{{"name", name}, {"children", kids}};
    };
    t["RailFramework/CompleteRealBaseTrack"] = base("CompleteRealBaseTrack", 140);
    t["RailFramework/CompleteRealBaseTrack130"] = base("CompleteRealBaseTrack130", 130);

    const json itemRect = rect(xy(0.5f, 1), xy(0.5f, 1), xy(0.5f, 1), xy(0, -6), xy(330, 92));
    t["CreatedAssetsItemNodata"] = {
        {"name", "CreatedAssetsItemNodata"},
        {"components", json::array({rect(xy(0.5f, 1), xy(0.5f, 1), xy(0.5f, 1), xy(0, -6), xy(330, 60)),
                                    {{"type", "Image"}, {"color", colour(1, 1, 1, 0.85f)}}})},
        {"children",
         json::array({text("TextAssetName", "No stored tracks yet", 18, colour(0.2f, 0.2f, 0.2f)),
                      {{"name", "ImageTrackType"},
                       {"components", json::array({rect(xy(0, 0.5f), xy(0, 0.5f), xy(0, 0.5f), xy(6, 0), xy(48, 48)),
                                                   {{"type", "Image"}, {"color", colour(1, 1, 1, 0)}}})}}})}};
    t["CreatedAssetDataItemCreateRunTime"] = {
        {"name", "CreatedAssetDataItemCreateRunTime"},
        {"components", json::array({itemRect, {{"type", "Image"}, {"color", colour(1, 1, 1, 0.9f)}}})},
        {"children",
         json::array({{{"name", "ImageTrackType"},
                       {"components", json::array({rect(xy(0, 0.5f), xy(0, 0.5f), xy(0, 0.5f), xy(6, 0), xy(112, 80)),
                                                   {{"type", "RawImage"}, {"enabled", false}}})}},
                      {{"name", "TextAssetName"},
                       {"components", json::array({rect(xy(0, 1), xy(1, 1), xy(0, 1), xy(124, -6), xy(-130, 40)),
                                                   {{"type", "Text"},
                                                    {"text", ""},
                                                    {"fontSize", 15},
                                                    {"alignment", 0},
                                                    {"color", colour(0.1f, 0.1f, 0.1f)},
                                                    {"raycastTarget", false}}})}},
                      button("ButtonLoadAsset", "Load", rect(xy(1, 0), xy(1, 0), xy(1, 0), xy(-8, 8), xy(90, 36)),
                             "gotLoadAssetButtonClick")})}};
    t["RailFramework/ToPlayTrackDataItem"] = {
        {"name", "ToPlayTrackDataItem"},
        {"components", json::array({rect(xy(0.5f, 1), xy(0.5f, 1), xy(0.5f, 1), xy(0, -8), xy(620, 150)),
                                    {{"type", "Image"}, {"color", colour(1, 1, 1, 0.92f)}}})},
        {"children",
         json::array({{{"name", "ImageTrackType"},
                       {"components", json::array({rect(xy(0, 0.5f), xy(0, 0.5f), xy(0, 0.5f), xy(8, 0), xy(196, 140)),
                                                   {{"type", "RawImage"}}})}},
                      {{"name", "TextAssetName"},
                       {"components", json::array({rect(xy(0, 1), xy(1, 1), xy(0, 1), xy(220, -10), xy(-230, 50)),
                                                   {{"type", "Text"},
                                                    {"text", ""},
                                                    {"fontSize", 24},
                                                    {"alignment", 0},
                                                    {"color", colour(0.1f, 0.1f, 0.1f)},
                                                    {"raycastTarget", false}}})}},
                      button("ButtonPlayTrack", "Play", rect(xy(1, 0), xy(1, 0), xy(1, 0), xy(-12, 12), xy(140, 50)),
                             "gotLoadAssetButtonClick")})}};
    return {{"//", "Generated by tools/make_editor_content from editor/RailPartCatalogue; do not edit."},
            {"templates", t}};
}

// ---------------------------------------------------------------- scenes

constexpr float kGridY = 2000; // the grid stands far above the layout, out of the follow camera's sight

json gridCells(int count) {
    json cells = json::array();
    for (int i = 0; i < count; ++i) {
        cells.push_back(
            {{"name", "base(" + std::to_string(i) + ")"},
             {"tag", "trackBaseContainer"},
             {"position", vec(railgrid::gridPosition(i))},
             {"components",
              json::array({{{"type", "SpriteRenderer"}, {"sprite", res("RailAndRoadImages/basePlaneBordered")}},
                           {{"type", "OvOnCreateBaseController"}},
                           {{"type", "OnMouseEventController"}, {"functionToCall", "gotClickOnTrackPartContainer"}},
                           {{"type", "BoxCollider2D"}, {"size", json::array({5.12, 5.12})}}})},
             {"children", json::array({{{"name", "New Sprite"},
                                        {"position", vec({0, 0, -0.1f})},
                                        {"scale", vec({3, 3, 1})},
                                        {"components", json::array({{{"type", "SpriteRenderer"},
                                                                     {"enabled", false},
                                                                     {"sprite", res("Editor/trainMarker")},
                                                                     {"sortingOrder", 1}}})}},
                                       {{"name", "New Sprite (1)"},
                                        {"position", vec({0, 0, -0.2f})},
                                        {"scale", vec({2.4f, 2.4f, 1})},
                                        {"components", json::array({{{"type", "SpriteRenderer"},
                                                                     {"enabled", false},
                                                                     {"sprite", res("Editor/switchArrow")},
                                                                     {"color", colour(1, 0.55f, 0.05f)},
                                                                     {"sortingOrder", 2}}})}}})}});
    }
    return {{"name", "StationPanelGrid"}, {"position", vec({0, kGridY, 0})}, {"children", cells}};
}

json sun() {
    return {{"name", "Sun"},
            {"rotation", vec({50, -30, 0})},
            {"components", json::array({{{"type", "Light"}, {"lightType", 0}, {"intensity", 1.0}}})}};
}

json camera(const std::string& name, Vec3 pos, float size, int clear, float depth, bool active, json bg) {
    // The grid and the panels beside it are laid out for 16:9; a narrower window shows more height
    // rather than cutting the grid's sides off.
    json cam = {{"type", "Camera"},    {"orthographic", true},     {"orthographicSize", size},
                {"depth", depth},      {"clearFlags", clear},      {"backgroundColor", bg},
                {"farClipPlane", 100}, {"minAspect", 16.0f / 9.0f}};
    json o = {{"name", name}, {"tag", "MainCamera"}, {"position", vec(pos)}, {"components", json::array({cam})}};
    if (!active) o["active"] = false;
    return o;
}

json screenshots() { return {{"type", "OvGetScreenShoot"}}; }

// uiScaleMode 2 (expand): the 1280x720 layout fits inside any screen, wider or narrower.
json canvas(int order = 0) { return {{"type", "Canvas"}, {"sortingOrder", order}, {"uiScaleMode", 2}}; }

json topRect(float x, float w) { return rect(xy(0, 1), xy(0, 1), xy(0, 1), xy(x, -10), xy(w, 50)); }

json panelComponents(json rt, float openX, float openY, float closedX, float closedY, bool openAtStart, json col) {
    return json::array({rt,
                        {{"type", "Image"}, {"color", col}},
                        {{"type", "Animator"}},
                        {{"type", "OvUIDragAndHide"}, {"useAnimations", true}, {"openAtStart", openAtStart}},
                        {{"type", "AnimatedPanelPose"},
                         {"openPosition", xy(openX, openY)},
                         {"closedPosition", xy(closedX, closedY)}}});
}

json toggleBinding(const std::string& panelPath) {
    return json::array(
        {{{"target", ref(panelPath)}, {"component", "OvUIDragAndHide"}, {"method", "gotButtonController"}}});
}

// The scrolling list of tracks under the object at parent: a viewport and the content root that the
// list fills with items.
json trackListView(const std::string& parent, const json& frame, float shade) {
    return {
        {"name", "ScrollViewCreatedDataView"},
        {"components",
         json::array({frame,
                      {{"type", "Image"}, {"color", colour(0, 0, 0, shade)}},
                      {{"type", "ScrollRect"},
                       {"horizontal", false},
                       {"content", cref(parent + "/ScrollViewCreatedDataView/Viewport/ContentCreatedassetDataRoot",
                                        "RectTransform")},
                       {"viewport", cref(parent + "/ScrollViewCreatedDataView/Viewport", "RectTransform")}}})},
        {"children",
         json::array({{{"name", "Viewport"},
                       {"components", json::array({rect(xy(0, 0), xy(1, 1), xy(0.5f, 0.5f), xy(0, 0), xy(0, 0))})},
                       {"children", json::array({{{"name", "ContentCreatedassetDataRoot"},
                                                  {"components", json::array({rect(xy(0, 1), xy(1, 1), xy(0.5f, 1),
                                                                                   xy(0, 0), xy(0, 100))})}}})}}})}};
}

json editorScene() {
    using namespace railgrid;
    json objects = json::array();
    objects.push_back(
        camera("GridCamera", {48.7f, kGridY - 20.8f, -10}, 29.5f, 1, 1, true, colour(0.24f, 0.3f, 0.26f)));
    objects.push_back(sun());
    objects.push_back(gridCells(kCells));

    // Palette: one entry per part, four to a row.
    json palette = json::array();
    palette.push_back(text("Title", "Parts", 20, colour(1, 1, 1), 1));
    palette[0]["components"][0] = rect(xy(0, 1), xy(1, 1), xy(0.5f, 1), xy(0, -4), xy(0, 30));
    const auto& parts = railParts();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const float x = 12 + float(i % 4) * 86, y = -40 - float(i / 4) * 86;
        palette.push_back(
            {{"name", "part_" + parts[i].name},
             {"tag", "trackPartImageContainer"},
             {"components", json::array({rect(xy(0, 1), xy(0, 1), xy(0, 1), xy(x, y), xy(80, 80)),
                                         {{"type", "Image"}, {"color", colour(1, 1, 1)}},
                                         {{"type", "Button"}, {"transition", 0}},
                                         {{"type", "OvUIButtonMessageForUUI"},
                                          {"functionToCall", "gotClickOnTrackPartSelection"},
                                          {"toSendGameObject", ref("/EditorCanvas")}}})},
             {"children",
              json::array(
                  {{{"name", "propImage"},
                    {"components", json::array({rect(xy(0, 0), xy(1, 1), xy(0.5f, 0.5f), xy(0, 0), xy(-10, -10)),
                                                {{"type", "Image"},
                                                 {"sprite", res(std::string("RailAndRoadImages/") + parts[i].name)},
                                                 {"raycastTarget", false}}})}}})}});
    }
    json ui = json::array();
    json top = json::array();
    float x = 8;
    auto add = [&](const std::string& name, const std::string& label, float w,
                   const std::string& method = "gotButtonClick", json bindings = json::array()) {
        top.push_back(button(name, label, topRect(x, w), method, "/EditorCanvas", bindings));
        x += w + 6;
    };
    add("ButtonMainMenu", "Menu", 70);
    add("ButtonCleanTrack", "Clear", 70);
    top.push_back(
        {{"name", "InputFieldTrackName"},
         {"components",
          json::array({topRect(x, 190),
                       {{"type", "Image"}, {"color", colour(1, 1, 1)}},
                       {{"type", "InputField"},
                        {"textComponent", cref("/EditorCanvas/TopBar/InputFieldTrackName/Text", "Text")},
                        {"placeholder", cref("/EditorCanvas/TopBar/InputFieldTrackName/Placeholder", "Text")}}})},
         {"children", json::array({text("Text", "", 18, colour(0.1f, 0.1f, 0.1f), 3),
                                   text("Placeholder", "Track name", 18, colour(0.5f, 0.5f, 0.5f), 3)})}});
    x += 196;
    add("ButtonSaveRailTrack", "Save", 66);
    add("ButtonTracks", "Tracks", 74, "", toggleBinding("/EditorCanvas/PanelStoredTracks"));
    add("ButtonReload", "Reload", 74);
    add("ButtonCreateTrack", "Play", 66);
    add("ButtonChangeCamera", "Camera", 80);
    add("ButtonViewStationController", "Panel", 66);
    add("TrainSpeedDown", "Slower", 74, "gotClickOnTrainSpeed");
    add("TrainSpeedUp", "Faster", 74, "gotClickOnTrainSpeed");
    add("ButtonCameraSettings", "Zoom", 66, "", toggleBinding("/EditorTools/PanelSettingsCamera"));
    add("ButtonDragParts", "Drag", 62, "", toggleBinding("/EditorTools/PanelSettingsDragParts"));
    ui.push_back({{"name", "TopBar"},
                  {"components", json::array({rect(xy(0, 1), xy(1, 1), xy(0.5f, 1), xy(0, 0), xy(0, 70)),
                                              {{"type", "Image"}, {"color", colour(0.18f, 0.22f, 0.3f, 0.95f)}}})},
                  {"children", top}});
    // Dark red: it has to read on the pale grid as well as on the grass and the sky of run mode.
    json msg = text("TextMessageOnGameSettings", "", 22, colour(0.7f, 0.08f, 0.04f), 3);
    msg["components"][0] = rect(xy(0, 1), xy(0, 1), xy(0, 1), xy(20, -76), xy(860, 34));
    ui.push_back(msg);
    ui.push_back({{"name", "PanelTrackPartChoice"},
                  {"components", json::array({rect(xy(1, 1), xy(1, 1), xy(1, 1), xy(-4, -76), xy(356, 480)),
                                              {{"type", "Image"}, {"color", colour(0.18f, 0.22f, 0.3f, 0.9f)}}})},
                  {"children", palette}});
    // The stored tracks, opened over the palette by "Tracks" and closed once a track is loaded.
    json list = trackListView("/EditorCanvas/PanelStoredTracks",
                              rect(xy(0, 0), xy(1, 1), xy(0.5f, 0.5f), xy(0, -16), xy(-12, -44)), 0.25f);
    json stored = {{"name", "PanelStoredTracks"},
                   {"components", panelComponents(rect(xy(1, 1), xy(1, 1), xy(1, 1), xy(400, -76), xy(356, 630)), -4,
                                                  -76, 400, -76, false, colour(0.25f, 0.3f, 0.4f, 1))},
                   {"children", json::array({text("Title", "Stored tracks", 20, colour(1, 1, 1), 1), list})}};
    stored["children"][0]["components"][0] = rect(xy(0, 1), xy(1, 1), xy(0.5f, 1), xy(0, -4), xy(0, 30));
    ui.push_back(stored);
    json ctrl = {
        {"type", "OvTrainGameController"},
        {"cameraSettings", ref("/GridCamera")},
        {"baseStationController", ref("/StationPanelGrid")},
        {"carPrefab", res("RailFramework/Car")},
        {"trainPrefab", res("RailFramework/trainLocomotor")},
        {"vagonPrefab", res("RailFramework/trainVagon")},
        {"MainCameraTrainPrefab", res("RailFramework/TrainCamera")},
        {"CompleteRealBaseTrack", res("RailFramework/CompleteRealBaseTrack")},
        {"defaultCurrentSelectedTrackPartImage", ref("/EditorCanvas/PanelTrackPartChoice/part_railStraight_0")},
        {"defaultSpriteOnTrackContainer", res("RailAndRoadImages/basePlaneBordered")},
        {"updateStationPanel", true}};
    objects.push_back({{"name", "EditorCanvas"},
                       {"tag", "GameController"},
                       {"components", json::array({canvas(), ctrl, screenshots()})},
                       {"children", ui}});

    // Tools outside the controller's panels: camera sliders and the draggable part images.
    auto slider = [](const std::string& name, const std::string& label, float y, float mn, float mx, float v) {
        json trig = {{"type", "EventTrigger"},
                     {"onPointerEnter", json::array({{{"target", ref("/EditorCanvas")},
                                                      {"component", "OvTrainGameController"},
                                                      {"method", "OnSliderCameraZoomSliderPointerEnter"}}})},
                     {"onPointerExit", json::array({{{"target", ref("/EditorCanvas")},
                                                     {"component", "OvTrainGameController"},
                                                     {"method", "OnSliderCameraZoomSliderPointerExit"}}})}};
        json s = {{"type", "Slider"},
                  {"minValue", mn},
                  {"maxValue", mx},
                  {"value", v},
                  {"handleRect", cref("/EditorTools/PanelSettingsCamera/" + name + "/Handle", "RectTransform")},
                  {"onValueChanged",
                   json::array({{{"target", ref("/EditorCanvas")},
                                 {"component", "OvTrainGameController"},
                                 {"method", "SliderCameraZoom"},
                                 {"argument", cref("/EditorTools/PanelSettingsCamera/" + name, "Slider")}}})}};
        return json{
            {"name", name},
            {"components", json::array({rect(xy(0, 1), xy(1, 1), xy(0.5f, 1), xy(0, y), xy(-30, 26)),
                                        {{"type", "Image"}, {"color", colour(0.8f, 0.85f, 0.9f)}},
                                        s,
                                        trig})},
            {"children",
             json::array({{{"name", "Handle"},
                           {"components", json::array({rect(xy(0, 0), xy(0, 1), xy(0.5f, 0.5f), xy(0, 0), xy(20, 6)),
                                                       {{"type", "Image"}, {"color", colour(0.2f, 0.4f, 0.8f)}}})}},
                          {{"name", "Caption"},
                           {"components", json::array({rect(xy(0, 1), xy(1, 1), xy(0, 0), xy(0, 2), xy(0, 22)),
                                                       {{"type", "Text"},
                                                        {"text", label},
                                                        {"fontSize", 15},
                                                        {"color", colour(1, 1, 1)},
                                                        {"raycastTarget", false}}})}}})}};
    };
    json settings = {{"name", "PanelSettingsCamera"},
                     {"components", panelComponents(rect(xy(0, 0), xy(0, 0), xy(0, 0), xy(10, -400), xy(320, 210)), 10,
                                                    10, 10, -400, false, colour(0.18f, 0.22f, 0.3f, 0.92f))},
                     {"children", json::array({slider("SliderCameraZoom", "Zoom", -40, 15, 60, 29.5f),
                                               slider("SliderCameraZoomMoveDX", "Left / right", -100, 0, 80, 48.7f),
                                               slider("SliderCameraZoomMoveUPDOWN", "Up / down", -160, kGridY - 60,
                                                      kGridY + 10, kGridY - 20.8f)})}};
    json dragKids = json::array();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const float px = 10 + float(i % 7) * 54, py = -10 - float(i / 7) * 54;
        dragKids.push_back(
            {{"name", parts[i].name},
             {"components",
              json::array({rect(xy(0, 1), xy(0, 1), xy(0, 1), xy(px, py), xy(48, 48)),
                           {{"type", "CanvasGroup"}},
                           {{"type", "Image"}, {"sprite", res(std::string("RailAndRoadImages/") + parts[i].name)}},
                           {{"type", "OvDragHandler"}}})}});
    }
    json trash = text("trashArea", "trash", 18, colour(1, 1, 1));
    trash["components"] = json::array({rect(xy(1, 0), xy(1, 0), xy(1, 0), xy(-10, 10), xy(90, 40)),
                                       {{"type", "Image"}, {"color", colour(0.7f, 0.2f, 0.2f)}}});
    trash["children"] = json::array({text("Label", "Trash", 16, colour(1, 1, 1))});
    json dragList = {{"name", "PanelToDragSpritesList"},
                     {"components", json::array({rect(xy(0, 0), xy(1, 1), xy(0.5f, 0.5f), xy(0, 0), xy(0, 0))})},
                     {"children", dragKids}};
    // Named like a settings panel so that while it is open the grid behind it takes no taps.
    json drag = {{"name", "PanelSettingsDragParts"},
                 {"components", panelComponents(rect(xy(0, 0), xy(0, 0), xy(0, 0), xy(340, -400), xy(400, 230)), 340,
                                                10, 340, -400, false, colour(0.18f, 0.22f, 0.3f, 0.92f))},
                 {"children", json::array({dragList, trash})}};
    objects.push_back({{"name", "EditorTools"},
                       {"components", json::array({canvas(1)})},
                       {"children", json::array({settings, drag})}});
    return {{"//", "Generated by tools/make_editor_content; do not edit."},
            {"scene", "createTrackScenePlayMode"},
            {"objects", objects}};
}

json menuScene() {
    json kids = json::array();
    json title = text("Title", "Rail framework", 44, colour(1, 1, 1));
    title["components"][0] = rect(xy(0.5f, 1), xy(0.5f, 1), xy(0.5f, 1), xy(0, -40), xy(800, 70));
    kids.push_back(title);
    const std::pair<const char*, const char*> items[] = {{"ButtonCreatePlayMode", "Track editor"},
                                                         {"ButtonPlayGameChooseTheTrack", "Choose a track and play"},
                                                         {"ButtonPlayGameManualSetTheTrack ", "Play the demo track"},
                                                         {"ButtonViewCreateTrackEditor", "Show the editor"}};
    for (std::size_t i = 0; i < std::size(items); ++i)
        kids.push_back(button(items[i].first, items[i].second,
                              rect(xy(0, 1), xy(0, 1), xy(0, 1), xy(80, -170 - float(i) * 90), xy(420, 70)),
                              "gotButtonClick", "/MenuCanvas"));
    kids.push_back({{"name", "TrackEditorImage"},
                    {"active", false},
                    {"components", json::array({rect(xy(1, 0.5f), xy(1, 0.5f), xy(1, 0.5f), xy(-60, -30), xy(560, 400)),
                                                {{"type", "Image"}, {"sprite", res("Editor/editorPicture")}}})}});
    json objects = json::array();
    objects.push_back(
        {{"name", "Main Camera"},
         {"tag", "MainCamera"},
         {"position", vec({0, 1, -10})},
         {"components",
          json::array({{{"type", "Camera"}, {"clearFlags", 1}, {"backgroundColor", colour(0.2f, 0.32f, 0.45f)}},
                       {{"type", "AudioListener"}}})}});
    objects.push_back({{"name", "MenuCanvas"},
                       {"tag", "GameController"},
                       {"components", json::array({canvas(),
                                                   {{"type", "MainMenuController"},
                                                    {"trackEditorImage", ref("/MenuCanvas/TrackEditorImage")}},
                                                   screenshots(),
                                                   {{"type", "OstrelUtil"}}})},
                       {"children", kids}});
    return {
        {"//", "Generated by tools/make_editor_content; do not edit."}, {"scene", "MainMenu"}, {"objects", objects}};
}

// The built-in tracks: cells by (column, row) and part.
struct Cell {
    int col, row;
    const char* part;
};
std::vector<std::string> lines(const std::vector<Cell>& cells) {
    std::vector<std::string> out;
    for (const Cell& c : cells)
        out.push_back("base(" + std::to_string(c.row * railgrid::kColumns + c.col) + ")#" + c.part);
    return out;
}

struct BuiltIn {
    std::string name;
    std::vector<std::string> lines;
};

std::vector<BuiltIn> builtInTracks() {
    std::vector<Cell> oval = {
        {2, 2, "railCurve_0"}, {11, 2, "railCurve_1"}, {11, 7, "railCurve_2"}, {2, 7, "railCurve_3"}};
    for (int c = 3; c <= 10; ++c) oval.push_back({c, 2, "railStraight_1"});
    for (int c = 3; c <= 10; ++c) oval.push_back({c, 7, c == 6 ? "railStation_1" : "railStraight_1"});
    oval.push_back({2, 3, "railCrossing_0"});
    oval.push_back({2, 4, "railStraight_0"});
    oval.push_back({2, 5, "rail_train@2@N"});
    oval.push_back({2, 6, "railStraight_0"});
    for (int r = 3; r <= 6; ++r) oval.push_back({11, r, "railStraight_0"});
    oval.push_back({6, 6, "road_car"});

    std::vector<Cell> eight = {
        {4, 5, "railSwich_1"},     {9, 5, "railSwich_3"},     {3, 5, "railStraight_1"},  {2, 5, "railStraight_1"},
        {1, 5, "railCurve_3"},     {1, 4, "railStraight_0"},  {1, 3, "rail_train@2@N"},  {1, 2, "railCurve_0"},
        {2, 2, "railStraight_1"},  {3, 2, "railStraight_1"},  {4, 2, "railCurve_1"},     {4, 3, "railStraight_0"},
        {4, 4, "railStraight_0"},  {5, 5, "railStraight_1"},  {6, 5, "railStation_1"},   {7, 5, "railStraight_1"},
        {8, 5, "railStraight_1"},  {10, 5, "railStraight_1"}, {11, 5, "railStraight_1"}, {12, 5, "railCurve_1"},
        {12, 6, "railCrossing_0"}, {12, 7, "railStraight_0"}, {12, 8, "railCurve_2"},    {11, 8, "railStraight_1"},
        {10, 8, "railStraight_1"}, {9, 8, "railCurve_3"},     {9, 7, "railStraight_0"},  {9, 6, "railStraight_0"},
        {6, 7, "road_car"}};

    std::vector<Cell> shuttle = {{6, 1, "railEnd_0"},      {6, 2, "railStation_0"},  {6, 3, "railStraight_0"},
                                 {6, 4, "railCrossing_0"}, {6, 5, "railStraight_0"}, {6, 6, "railStation_0"},
                                 {6, 7, "rail_train@3@N"}, {6, 8, "railStraight_0"}, {6, 9, "railEnd_1"},
                                 {8, 8, "road_car"}};
    return {{"Oval", lines(oval)}, {"Figure of eight", lines(eight)}, {"Station shuttle", lines(shuttle)}};
}

json tracksContainer() {
    json list = json::array();
    for (const BuiltIn& t : builtInTracks()) {
        const RailPicture pic = drawTrackThumbnail(t.lines, 16);
        std::vector<uint8_t> png;
        engine::encodePng(pic.width, pic.height, pic.rgba, png);
        list.push_back({{"TracksData", t.lines}, {"trackname", t.name}, {"bytes", png}});
    }
    return {
        {"name", "TracksContainer"},
        {"components",
         json::array({{{"type", "OvTracksContainerScriptable"}, {"tracksDataList", list}, {"activeTrackToPlay", 0}}})}};
}

json runButtons(const std::string& controller) {
    json kids = json::array();
    float x = 10;
    auto add = [&](const std::string& name, const std::string& label, float w, const std::string& method) {
        kids.push_back(
            button(name, label, rect(xy(0, 0), xy(0, 0), xy(0, 0), xy(x, 10), xy(w, 54)), method, controller));
        x += w + 8;
    };
    add("ButtonMainmenu", "Menu", 90, "gotButtonClick");
    add("ButtonChangeCamera", "Camera", 100, "gotButtonClick");
    add("ButtonStationPanel", "Panel", 90, "gotButtonClick");
    add("TrainSpeedDown", "Slower", 100, "gotClickOnTrainSpeed");
    add("TrainSpeedUp", "Faster", 100, "gotClickOnTrainSpeed");
    return kids;
}

json demoController(const char* type, const std::string& base) {
    return {{"type", type},
            {"tracksDataContainer", cref("/TracksContainer", "OvTracksContainerScriptable")},
            {"carPrefab", res("RailFramework/Car")},
            {"trainPrefab", res("RailFramework/trainLocomotor")},
            {"vagonPrefab", res("RailFramework/trainVagon")},
            {"MainCameraTrainPrefab", res("RailFramework/TrainCamera")},
            {"CompleteRealBaseTrack", res(base)},
            {"CameraStationPanel", ref("/CameraStationPanel")},
            {"baseStationController", ref("/StationPanelGrid")},
            {"updateStationPanel", true}};
}

// The station panel as a small map in the lower right corner.
json panelCamera() {
    return camera("CameraStationPanel", {-27.1f, kGridY + 4.8f, -10}, 55, 3, 1, false, colour(0, 0, 0, 0));
}

json fixedDemoScene() {
    json objects = json::array();
    objects.push_back(sun());
    objects.push_back(panelCamera());
    objects.push_back(gridCells(130));
    objects.push_back(tracksContainer());
    json ctrl = demoController("DemoGameController", "RailFramework/CompleteRealBaseTrack130");
    ctrl["trackIdxToUseInGame"] = 0;
    objects.push_back({{"name", "GameController"},
                       {"tag", "GameController"},
                       {"components", json::array({canvas(), ctrl, screenshots()})},
                       {"children", runButtons("/GameController")}});
    return {{"//", "Generated by tools/make_editor_content; do not edit."},
            {"scene", "CreateGameUsingCreatedTrack"},
            {"objects", objects}};
}

json choiceDemoScene() {
    json objects = json::array();
    objects.push_back(sun());
    objects.push_back({{"name", "ChoiceCamera"},
                       {"tag", "MainCamera"},
                       {"position", vec({0, 1, -10})},
                       {"components", json::array({{{"type", "Camera"},
                                                    {"clearFlags", 1},
                                                    {"depth", -1},
                                                    {"backgroundColor", colour(0.2f, 0.32f, 0.45f)}}})}});
    objects.push_back(panelCamera());
    json grid = gridCells(railgrid::kCells);
    grid["active"] = false;
    objects.push_back(grid);
    objects.push_back(tracksContainer());
    json ctrl = demoController("DemoGameControllerWithChoice", "RailFramework/CompleteRealBaseTrack");
    ctrl["removeTilesBasement"] = true;
    ctrl["ToPlayTrackDataItemPrefab"] = res("RailFramework/ToPlayTrackDataItem");
    ctrl["CanvasTrackChoice"] = ref("/GameController/CanvasTrackChoice");
    ctrl["GameCanvas"] = ref("/GameController/GameCanvas");
    json title = text("Title", "Choose a track", 40, colour(1, 1, 1));
    title["components"][0] = rect(xy(0.5f, 1), xy(0.5f, 1), xy(0.5f, 1), xy(0, -20), xy(800, 60));
    json list = trackListView("/GameController/CanvasTrackChoice",
                              rect(xy(0.5f, 0), xy(0.5f, 1), xy(0.5f, 0.5f), xy(0, -10), xy(660, -190)), 0.2f);
    json choice = {{"name", "CanvasTrackChoice"},
                   {"components", json::array({canvas()})},
                   {"children", json::array({title, list,
                                             button("ButtonMainmenu", "Menu",
                                                    rect(xy(0, 0), xy(0, 0), xy(0, 0), xy(10, 10), xy(90, 54)),
                                                    "gotButtonClick", "/GameController")})}};
    json game = {{"name", "GameCanvas"},
                 {"active", false},
                 {"components", json::array({canvas()})},
                 {"children", runButtons("/GameController")}};
    objects.push_back({{"name", "GameController"},
                       {"tag", "GameController"},
                       {"components", json::array({ctrl, screenshots()})},
                       {"children", json::array({choice, game})}});
    return {{"//", "Generated by tools/make_editor_content; do not edit."},
            {"scene", "CreateGameUsingCreatedTrackAndChoice"},
            {"objects", objects}};
}

// Indented JSON with every array of plain numbers on one line (vectors, colours, PNG bytes).
std::string pretty(const json& j) {
    const std::string text = j.dump(1);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            std::size_t k = i + 1;
            while (k < text.size() && std::string_view(" \n0123456789.,-+eE").find(text[k]) != std::string_view::npos)
                ++k;
            if (k < text.size() && text[k] == ']') {
                out += '[';
                bool space = false;
                for (std::size_t m = i + 1; m < k; ++m) {
                    const char c = text[m];
                    if (c == ' ' || c == '\n') {
                        space = out.back() == ',';
                        continue;
                    }
                    if (space) out += ' ';
                    space = false;
                    out += c;
                }
                out += ']';
                i = k;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool write(const fs::path& file, const json& j) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << pretty(j) << "\n";
    if (!out) std::cerr << "make_editor_content: could not write " << file << "\n";
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_editor_content CONTENT_DIR\n";
        return 2;
    }
    const fs::path dir = argv[1];
    json parts = json::object();
    for (const RailPart& p : railParts()) parts["RoadAndTrainPrefabs/" + p.name] = partBlock(p);
    bool ok = write(dir / "templates/RoadAndTrainPrefabs/Parts.json",
                    {{"//", "Generated by tools/make_editor_content from editor/RailPartCatalogue; do not edit."},
                     {"templates", parts}});
    ok = write(dir / "templates/RailFramework/RailFramework.json", framework()) && ok;
    ok = write(dir / "scenes/MainMenu.json", menuScene()) && ok;
    ok = write(dir / "scenes/createTrackScenePlayMode.json", editorScene()) && ok;
    ok = write(dir / "scenes/CreateGameUsingCreatedTrack.json", fixedDemoScene()) && ok;
    ok = write(dir / "scenes/CreateGameUsingCreatedTrackAndChoice.json", choiceDemoScene()) && ok;
    return ok ? 0 : 1;
}
