#include "engine/Ref.h"

#include <vector>

namespace engine {
namespace objtable {
namespace {
struct Slot {
    Object* obj = nullptr;
    uint32_t gen = 1;
};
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
    }
    s[idx].obj = o;
    generation = s[idx].gen;
    ++g_live;
    return idx;
}

void release(uint32_t slot) {
    auto& s = slots();
    s[slot].obj = nullptr;
    ++s[slot].gen;
    freeList().push_back(slot);
    --g_live;
}

Object* lookup(uint32_t slot, uint32_t generation) {
    auto& s = slots();
    if (slot >= s.size() || s[slot].gen != generation) return nullptr;
    return s[slot].obj;
}

std::size_t live() { return g_live; }
} // namespace objtable

Object::Object() { slot_ = objtable::claim(this, gen_); }
Object::~Object() { objtable::release(slot_); }

} // namespace engine
