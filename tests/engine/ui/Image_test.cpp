// Images in scene files.
#include <gtest/gtest.h>

#include "UIKit.h"

using namespace engine;
using namespace uitest;

// Loads a canvas with one child from inline JSON and checks that the key imageType reaches the
// image's type, read back both as the enum and through the path Image.type.
TEST(UIImage, SceneFilesSetTheImageTypeAsImageType) {
    TestWorld t;
    ASSERT_TRUE(t.loadJson(R"({"scene": "BarFile", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Bar", "components": [{"type": "Image", "imageType": 3, "fillMethod": 0, "fillAmount": 0.25}]}]}]})"));
    auto* img = t.component<Image>("/Canvas/Bar");
    EXPECT_EQ(img->type, Image::Type::Filled);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
    EXPECT_EQ(t.get<int>("/Canvas/Bar", "Image.type"), 3);
}
