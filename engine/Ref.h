#pragma once
// Non-owning handles to scene objects and components. A handle reads as empty once its object
// has been destroyed: every object owns a slot in a process-wide table whose generation is
// bumped when the object goes, so stale handles never reach freed memory.
#include <cstdint>
#include <cstddef>
#include <type_traits>

namespace engine {

class Object;

namespace objtable {
/// Claims a slot for `o`; returns the slot index and writes its generation.
uint32_t claim(Object* o, uint32_t& generation);
void release(uint32_t slot);
struct Slot {
    Object* obj = nullptr;
    uint32_t gen = 1;
};
// The table as handles read it (inline: every handle dereference asks), kept by claim and release.
extern Slot* g_slots;
extern uint32_t g_slotCount;
inline Object* lookup(uint32_t slot, uint32_t generation) {
    if (slot >= g_slotCount || g_slots[slot].gen != generation) return nullptr;
    return g_slots[slot].obj;
}
/// Number of objects alive (for leak checks in tests).
std::size_t live();
} // namespace objtable

/// Base of GameObject and Component: identity and the handle slot.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();
    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return gen_; }

private:
    uint32_t slot_;
    uint32_t gen_ = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            slot_ = p->slot();
            gen_ = p->generation();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const {
        if (!slot_) return nullptr;
        return static_cast<T*>(objtable::lookup(slot_, gen_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    template <class U>
    Ref<U> as() const { return Ref<U>(dynamic_cast<U*>(get())); }

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

} // namespace engine
