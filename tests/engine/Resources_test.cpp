// The resource registry's lazily made entries: listed at once, made on the first find only,
// per kind, and replaced like any other entry.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Resources.h"

using namespace engine;

TEST(Resources, LazyEntriesAreMadeOnFirstFind) {
    Resources res;
    int made = 0;
    res.addLazy("Sounds/hum", ResourceKind::AudioClip, [&] {
        ++made;
        return Resources::makeClip("Sounds/hum", 2);
    });
    res.addLazy("Pics/a", ResourceKind::Texture, [&] {
        auto t = std::make_shared<Texture>();
        t->name = "Pics/a";
        return t;
    });
    res.addLazy("Pics/a", ResourceKind::Sprite, [&res] {
        auto s = std::make_shared<Sprite>();
        s->name = "Pics/a";
        s->texture = res.get<Texture>("Pics/a");
        return s;
    });
    res.addLazy("Broken", ResourceKind::Texture, [] { return std::shared_ptr<Resource>(); });
    auto names = res.names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Sounds/hum"), names.end());
    EXPECT_EQ(made, 0);

    auto clip = res.get<AudioClip>("Sounds/hum");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->duration, 2);
    EXPECT_EQ(res.get<AudioClip>("Sounds/hum"), clip);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(res.get<Sprite>("Sounds/hum"));

    auto sprite = res.get<Sprite>("Pics/a");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, res.get<Texture>("Pics/a"));
    EXPECT_EQ(res.find("Pics/a")->kind, ResourceKind::Texture); // registration order, as if added

    EXPECT_FALSE(res.find("Broken"));
    res.add(Resources::makeClip("Sounds/hum", 5)); // a later entry replaces the made one
    EXPECT_EQ(res.get<AudioClip>("Sounds/hum")->duration, 5);
}
