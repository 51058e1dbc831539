#pragma once
// The tween service: moves and scales objects over time with an easing, and endless yoyo
// pulses. Tweens advance in scaled time (or unscaled, for menus of a paused game) after the
// components' updates. A new move of a target replaces its old move, a new scale its old scale;
// a tween whose target is destroyed ends quietly, without its completion callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/World.h"
#include "engine/motion/Ease.h"

namespace engine {

struct TweenId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TweenId&) const = default;
};

class Tweens : public Service {
public:
    Tweens();
    ~Tweens() override;

    /// Moves the target's world position to `to` in `duration` seconds.
    TweenId moveTo(GameObject& target, Vec3 to, double duration, Ease e = Ease::OutQuad,
                   std::function<void()> onComplete = {});
    /// Moves the target's local position (under its parent) to `to`.
    TweenId moveLocalTo(GameObject& target, Vec3 to, double duration, Ease e = Ease::OutQuad,
                        std::function<void()> onComplete = {});
    /// Scales the target's local scale to `to`.
    TweenId scaleTo(GameObject& target, Vec3 to, double duration, Ease e = Ease::OutQuad,
                    std::function<void()> onComplete = {});
    /// Scales the target from its scale to `to` and back, forever; each leg lasts `legDuration`.
    /// A scale that replaces a pulse starts from the pulse's resting scale, so pulses never creep.
    TweenId scaleYoyo(GameObject& target, Vec3 to, double legDuration, Ease e = Ease::InOutQuad);
    /// Any value tied to a target (a widget's anchored position, a colour's alpha): `apply`
    /// receives the eased value every frame. Killed with the target's tweens.
    TweenId vector(GameObject& target, Vec3 from, Vec3 to, double duration, Ease e, std::function<void(Vec3)> apply,
                   std::function<void()> onComplete = {});
    TweenId value(GameObject& target, float from, float to, double duration, Ease e, std::function<void(float)> apply,
                  std::function<void()> onComplete = {});

    /// Runs the tween on unscaled time from now on.
    void setUnscaled(TweenId id, bool unscaled = true);
    /// Ends the target's tweens; with `complete` they jump to their end and report completion.
    int kill(const GameObject& target, bool complete = false);
    bool kill(TweenId id, bool complete = false);
    bool isActive(TweenId id) const;
    bool isTweening(const GameObject& target) const;
    std::size_t activeCount() const;

    void onUpdate() override;

private:
    enum class Kind { Move, MoveLocal, Scale, Yoyo, Custom };
    struct Tween;
    TweenId add(Kind kind, GameObject& target, Vec3 from, Vec3 to, double duration, Ease e,
                std::function<void(Vec3)> apply, std::function<void()> onComplete);
    Tween* find(TweenId id) const;
    double clock(const Tween& t) const;
    void finish(Tween& t, bool complete);
    static void applyValue(Tween& t, Vec3 v);

    std::vector<std::unique_ptr<Tween>> tweens_;
    uint64_t nextId_ = 1;
};

} // namespace engine
