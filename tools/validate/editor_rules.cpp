// The rail framework's content: every catalogue part has a palette picture and a block whose rail
// ends meet the cell's edges, and every built-in track builds whole with at least one train.
#include <cmath>
#include <string>

#include "editor/DemoGameController.h"
#include "editor/OvTracksContainerScriptable.h"
#include "editor/RailPartCatalogue.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "rail/OvRotateRailSwitch.h"
#include "rail/pathNodes.h"
#include "validate/Rules.h"

namespace {

using namespace Ostrel::Ferrawick;

// A rail end must stand on the midpoint of one of the cell's four edges.
bool onCellEdge(engine::Vec3 p) {
    // Measured from the cell's centre: one of x and z must lie half a cell out, on either side,
    // and the other at zero, each to within a centimetre. In a 2 m cell (1, 0, 0) and (0, 0, -1)
    // pass, while the corner (1, 0, 1) and the centre fail.
    const float h = railgrid::kCellMetres / 2, eps = 0.01f;
    const bool onX = std::fabs(std::fabs(p.x) - h) < eps && std::fabs(p.z) < eps;
    const bool onZ = std::fabs(std::fabs(p.z) - h) < eps && std::fabs(p.x) < eps;
    return (onX || onZ) && std::fabs(p.y) < eps;
}

std::string str(engine::Vec3 p) {
    // snprintf cuts an overlong text to fit the buffer, so huge coordinates shorten the message
    // and cannot overrun it.
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", double(p.x), double(p.y), double(p.z));
    return buf;
}

// Builds one block at a time, inspects it and destroys it before the next part. A missing picture
// does not stop the block's checks, so one part can give several reports.
void editorParts(engine::World& world, const std::filesystem::path&, const validate::Report& report) {
    for (const RailPart& part : railParts()) {
        const std::string where = "part " + part.name;
        if (!world.resources().get<engine::Sprite>("RailAndRoadImages/" + part.name))
            report(where, "no palette picture RailAndRoadImages/" + part.name);
        auto tmpl = world.resources().get<engine::Template>("RoadAndTrainPrefabs/" + part.name);
        if (!tmpl) {
            report(where, "no block template RoadAndTrainPrefabs/" + part.name);
            continue;
        }
        engine::GameObject* block = engine::instantiateTemplate(world, *tmpl);
        if (!block) {
            report(where, "the block template does not build");
            continue;
        }
        // onCellEdge measures from the origin, so the block must stand there before its nodes'
        // world positions are compared.
        block->setPosition({});
        if (block->tag != "railBlock") report(where, "the block's root is not tagged railBlock");
        auto paths = block->getComponentsInChildren<pathNodes>(true);
        if (paths.empty()) report(where, "the block has no rail path");
        for (pathNodes* p : paths) {
            // The nodes are read only after this call, as no frame is run here that could prepare
            // them.
            p->buildNodes();
            // Leaving here also keeps front() and back() below from being called on an empty list.
            if (p->nodes.size() < 3) {
                report(where, "path '" + p->gameObject().name + "' has fewer than three nodes");
                continue;
            }
            // Only the first and last nodes must meet an edge, and a null one is passed over
            // without a report.
            for (engine::GameObject* end : {p->nodes.front().get(), p->nodes.back().get()})
                if (end && !onCellEdge(end->position()))
                    report(where, "path '" + p->gameObject().name + "' ends at " + str(end->position()) +
                                      ", not on the midpoint of a cell edge");
        }
        if (part.kind == RailPart::Kind::Switch) {
            if (!block->getComponentInChildren<OvRotateRailSwitch>(true))
                report(where, "a switch without OvRotateRailSwitch");
            if (!block->getComponentInChildren<engine::Button>(true)) report(where, "a switch without its button");
            // A switch with no path at all is reported twice, here and by the check for an empty
            // list above.
            if (paths.size() != 2) report(where, "a switch needs two paths");
        }
        if (part.kind == RailPart::Kind::TrainStart)
            for (const char* child : {"trainLocomotorPos", "trainVagon_0", "trainVagon_1", "trainVagon_2"})
                if (!block->find(child)) report(where, std::string("a train start without the child ") + child);
        if (part.kind == RailPart::Kind::CarStart && !block->find("Car"))
            report(where, "a car start without the child Car");
        // The pointers in paths belong to this block, so it goes only after their last use. The
        // early exits above come before a block exists and leave nothing to destroy.
        world.destroyImmediate(block);
    }
}
RAILRUN_CONTENT_RULE(editorParts);

// Builds every built-in track in the play mode with choice, one scene load each.
void builtInTracks(engine::World& world, const std::filesystem::path&, const validate::Report& report) {
    const engine::SceneEntry* scene = world.scenes().byName("CreateGameUsingCreatedTrackAndChoice");
    if (!scene) {
        report("CreateGameUsingCreatedTrackAndChoice", "the scene is not registered");
        return;
    }
    // The number of tracks is known only once the scene has loaded, so 1 lets the first pass run
    // and that pass sets the real count. With three tracks, pass 0 raises it to 3 and passes 1 and
    // 2 follow.
    std::size_t count = 1;
    for (std::size_t i = 0; i < count; ++i) {
        std::string err;
        // A failed load ends the whole rule, leaving the later tracks unchecked.
        if (!world.loadSceneNow(*scene, err)) {
            report(scene->name, err);
            return;
        }
        world.runFrames(1);
        auto* ctrl = world.findObjectOfType<DemoGameControllerWithChoice>(true);
        // A missing controller and a missing container both end as null here and share one report.
        auto* tracks = ctrl ? ctrl->tracksDataContainer.get() : nullptr;
        if (!tracks || tracks->tracksDataList.empty()) {
            report(scene->name, "no built-in tracks");
            return;
        }
        count = tracks->tracksDataList.size();
        const TracksDataContainer& t = tracks->tracksDataList[i];
        const std::string where = "built-in track " + std::to_string(i) + " '" + t.trackname + "'";
        if (t.bytes.empty()) report(where, "no thumbnail");
        // Only the object's name tells the controller which track is wanted.
        engine::GameObject* pick = world.createObject(t.trackname);
        ctrl->gotLoadAssetButtonClick(pick);
        world.runFrames(3);
        // Each line of TracksData must have given one block by now. With 40 lines, both 39 and 41
        // blocks are reported.
        if (ctrl->builtBlocks().size() != t.TracksData.size())
            report(where, std::to_string(t.TracksData.size()) + " lines built " +
                              std::to_string(ctrl->builtBlocks().size()) + " blocks");
        if (ctrl->builtLocomotives().empty()) report(where, "no train");
    }
}
RAILRUN_CONTENT_RULE(builtInTracks);

// The fixed play mode's track fits its 130-cell panel.
void fixedTrackFits(engine::World& world, const std::filesystem::path&, const validate::Report& report) {
    const engine::SceneEntry* scene = world.scenes().byName("CreateGameUsingCreatedTrack");
    std::string err;
    // With no scene the load is skipped and err stays empty, which is why the report below picks
    // its text by testing scene.
    if (!scene || !world.loadSceneNow(*scene, err)) {
        report("CreateGameUsingCreatedTrack", scene ? err : "the scene is not registered");
        return;
    }
    world.runFrames(3);
    auto* ctrl = world.findObjectOfType<DemoGameController>(true);
    if (!ctrl) {
        report(scene->name, "no DemoGameController");
        return;
    }
    // Compares counts only: 130 lines with 128 blocks give "130 lines built 128 blocks".
    if (ctrl->builtBlocks().size() != ctrl->trackData.size())
        report(scene->name, std::to_string(ctrl->trackData.size()) + " lines built " +
                                std::to_string(ctrl->builtBlocks().size()) + " blocks");
    if (ctrl->builtLocomotives().empty()) report(scene->name, "no train");
}
RAILRUN_CONTENT_RULE(fixedTrackFits);

} // namespace
