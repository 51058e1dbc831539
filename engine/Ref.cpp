/*
 * Keeps the slot table behind object handles: constructing an Object claims a slot, destroying it
 * frees the slot for reuse.
 */
#include "engine/Ref.h"

#include <vector>

namespace engine {
namespace objtable {
Slot* g_slots = nullptr;
uint32_t g_slotCount = 0;

namespace {
// Slot 0 is never used, so a zero handle is always empty.
std::vector<Slot>& slots() {
    static std::vector<Slot> s(1);
    return s;
}
std::vector<uint32_t>& freeList() {
    static std::vector<uint32_t> f;
    return f;
}
std::size_t g_live = 0;
} // namespace

uint32_t claim(Object* o, uint32_t& generation) {
    auto& s = slots();
    uint32_t idx;
    if (!freeList().empty()) {
        idx = freeList().back();
        freeList().pop_back();
    } else {
        idx = static_cast<uint32_t>(s.size());
        s.emplace_back();
        // Growing the vector may move its storage, so the pointer and count that lookup reads are
        // refreshed here.
        g_slots = s.data();
        g_slotCount = static_cast<uint32_t>(s.size());
    }
    s[idx].obj = o;
    generation = s[idx].gen;
    ++g_live;
    return idx;
}

void release(uint32_t slot) {
    auto& s = slots();
    s[slot].obj = nullptr;
    // Handles holding the old generation now fail lookup, even after another object takes this
    // slot.
    ++s[slot].gen;
    freeList().push_back(slot);
    --g_live;
}

std::size_t live() { return g_live; }
} // namespace objtable

Object::Object() { slot_ = objtable::claim(this, gen_); }
Object::~Object() { objtable::release(slot_); }

} // namespace engine
