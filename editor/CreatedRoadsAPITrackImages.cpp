// CreatedRoadsAPI: filling the editor grid (or drop slots) from a track data file.
#include "editor/CommonStaticData.h"
#include "editor/CreatedRoadsAPI.h"
#include "editor/OvDragHandler.h"
#include "editor/OvOnCreateBaseController.h"
#include "editor/RailPartCatalogue.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace {

using engine::GameObject;
using TrackType = CreatedRoadsAPI::TrackTypeAPI;

// One parsed line: "base(12)#railCurve_0" gives part "railCurve_0" and index "12". The index stays
// text because it is only pasted back into object names.
struct TrackLine {
    std::string part, index;
};

// The part (between the first and second "#") and the cell index (between "(" and ")" before
// the first "#"); none, with a log line, for a line that has neither.
std::optional<TrackLine> parseLine(const std::string& fileName, const std::string& line) {
    const auto h1 = line.find('#');
    if (h1 == std::string::npos) {
        engine::logError("createTrackImagesFromFile: " + fileName + ": skipped the line \"" + line +
                         "\": expected base(index)#part");
        return std::nullopt;
    }
    // Text after a second "#" is dropped; without a second one the part runs to the end of the
    // line.
    const auto h2 = line.find('#', h1 + 1);
    TrackLine t;
    t.part = line.substr(h1 + 1, h2 == std::string::npos ? std::string::npos : h2 - h1 - 1);
    // Cutting the line at the first "#" keeps parentheses inside a part name from being taken for
    // the cell index.
    const std::string head = line.substr(0, h1);
    const auto a = head.find('('), b = head.find(')');
    // Both parentheses must be present and in order, so a head such as "base)3(" is refused as
    // well.
    if (a == std::string::npos || b == std::string::npos || b < a) {
        engine::logError("createTrackImagesFromFile: " + fileName + ": skipped the line \"" + line +
                         "\": expected base(index)#part");
        return std::nullopt;
    }
    t.index = CommonStaticData::getValueBetweenChar('(', ')', head);
    return t;
}

std::string textureNameOf(const engine::SpriteRef& s) {
    return s && s->texture ? s->texture->shortName() : std::string();
}

// RailAndRoad parts are looked up in their own resource folder, so "railCurve_0" becomes
// "RailAndRoadImages/railCurve_0"; the other types use the part name as it stands.
engine::SpriteRef gridSprite(engine::World& w, const std::string& part, TrackType type) {
    const std::string name = type == TrackType::RailAndRoad ? "RailAndRoadImages/" + part : part;
    return w.resources().get<engine::Sprite>(name);
}

// Components the slot lacks are skipped one by one. `setFlag` also marks the cell as occupied;
// `scaleRailAndRoad` decides whether a RailAndRoad slot gets its scale and collider set or keeps
// what it has.
void setGridSlot(GameObject* slot, const engine::SpriteRef& sprite, TrackType type, bool setFlag,
                 bool scaleRailAndRoad) {
    if (auto* r = slot->getComponent<engine::SpriteRenderer>()) r->sprite = sprite;
    if (setFlag)
        if (auto* f = slot->getComponent<Ostrel::Ferrawick::OvOnCreateBaseController>()) f->isEmpty = false;
    auto* box = slot->getComponent<engine::BoxCollider2D>();
    // Scale times collider size is the same in both branches: 2 x 2.56 = 5.12 and 1 x 5.12 = 5.12.
    // Change the two values together.
    if (type == TrackType::SimpleCityRoad || type == TrackType::HQDRoad) {
        slot->setLocalScale({2, 2, 2});
        if (box) box->size = {2.56f, 2.56f};
    } else if (type == TrackType::RedAndYellowRaceTrack || type == TrackType::KartTrack ||
               (scaleRailAndRoad && type == TrackType::RailAndRoad)) {
        slot->setLocalScale({1, 1, 1});
        if (box) box->size = {5.12f, 5.12f};
    }
}

// Runs `each` on every line that parses and has a slot. The callback returns false to say that no
// part matched, which is what produces the last log message; a bad line never stops the ones after
// it.
template <class Each> void eachLine(const std::string& fileName, const std::string& prefix, Each&& each) {
    engine::World* w = engine::World::current();
    if (!w || !CommonStaticData::_fileExists(fileName)) {
        engine::logError("createTrackImagesFromFile: there is no track file \"" + fileName + "\"");
        return;
    }
    for (const std::string& line : CommonStaticData::getStringList(fileName)) {
        auto t = parseLine(fileName, line);
        if (!t) continue;
        GameObject* slot = w->find(prefix + "(" + t->index + ")");
        if (!slot) {
            engine::logError("createTrackImagesFromFile: " + fileName + ": skipped the line \"" + line +
                             "\": no slot " + prefix + "(" + t->index + ")");
            continue;
        }
        if (!each(*w, *t, slot))
            engine::logError("createTrackImagesFromFile: " + fileName + ": skipped the line \"" + line +
                             "\": no part named '" + t->part + "'");
    }
}

} // namespace

void CreatedRoadsAPI::createTrackImagesFromFile(const std::string& fileName,
                                                const std::vector<GameObject*>& toDragImgList,
                                                const std::string& receiverSlotContainerNamePrefix, bool isDropReceiver,
                                                char, bool isReceiverImage, TrackTypeAPI type) {
    eachLine(fileName, receiverSlotContainerNamePrefix, [&](engine::World& w, const TrackLine& t, GameObject* slot) {
        bool matched = false;
        // The images act as a filter by texture name. In grid mode the sprite itself is loaded
        // from the resources by part name, so several matching images repeat the same assignment.
        for (GameObject* img : toDragImgList) {
            auto* image = img ? img->getComponent<engine::Image>() : nullptr;
            if (!image || textureNameOf(image->sprite) != t.part) continue;
            if (isReceiverImage) {
                GameObject* copy = w.instantiate(*img, img->position(), img->rotation());
                // A failed copy still returns true, because the part was found and the "no part
                // named" message would be wrong.
                if (!copy) return true;
                copy->setParent(slot, true);
                copy->name = "propImage(" + t.index + ")";
                // Set after the parenting, so the copy ends at local scale 1 whatever the change
                // of parent did to it.
                copy->setLocalScale({1, 1, 1});
                if (isDropReceiver)
                    if (auto* drag = copy->getComponent<Ostrel::Ferrawick::OvDragHandler>()) drag->renewImage = false;
                return true;
            }
            auto sprite = gridSprite(w, t.part, type);
            if (!sprite) return false;
            if (type == TrackType::RailAndRoad && sprite->texture)
                Ostrel::Ferrawick::fitPictureToCell(*sprite->texture);
            // Marks the cell as occupied, but leaves the scale and collider of a RailAndRoad slot
            // alone.
            setGridSlot(slot, sprite, type, true, false);
            matched = true;
        }
        return matched;
    });
}

void CreatedRoadsAPI::createTrackImagesFromFile(const std::string& fileName,
                                                const std::vector<engine::SpriteRef>& toDragImgList,
                                                const std::string& receiverSlotContainerNamePrefix, bool, char,
                                                bool isReceiverImage, TrackTypeAPI type) {
    // Slot mode ends here before the file is looked at, so even a missing file is not logged.
    if (isReceiverImage) return;
    eachLine(fileName, receiverSlotContainerNamePrefix, [&](engine::World&, const TrackLine& t, GameObject* slot) {
        bool matched = false;
        for (const auto& s : toDragImgList) {
            if (textureNameOf(s) != t.part) continue;
            // The sprite comes from the list itself, so when several share the texture name the
            // last one stays. The occupied flag is not touched, and RailAndRoad slots are scaled
            // too, unlike in the image overload.
            setGridSlot(slot, s, type, false, true);
            matched = true;
        }
        return matched;
    });
}
