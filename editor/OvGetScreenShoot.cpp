/*
 * Captures the screen when J is released, encodes the frame as PNG and writes it to disk, logging
 * an error and giving up at the first step that fails. start() takes the scene name and sets the
 * counter to zero, so values bound for those two fields are replaced, while the suffix is kept.
 */
#include "editor/OvGetScreenShoot.h"

#include <fstream>

#include "engine/Log.h"
#include "engine/Png.h"
#include "engine/World.h"
#include "engine/services/Screen.h"
#include "engine/ui/Input.h"

namespace Ostrel::Ferrawick {

void OvGetScreenShoot::bind(engine::Binder<OvGetScreenShoot>& b) {
    b.field("levelName", &OvGetScreenShoot::levelName)
        .field("progr", &OvGetScreenShoot::progr)
        .field("suffix", &OvGetScreenShoot::suffix)
        .method("nextFileName", &OvGetScreenShoot::nextFileName)
        .method("takeScreenshot", &OvGetScreenShoot::takeScreenshot);
}
RR_REGISTER(OvGetScreenShoot)

void OvGetScreenShoot::start() {
    progr = 0;
    levelName = world().activeSceneName();
}

void OvGetScreenShoot::update() {
    const auto* input = world().service<engine::Input>();
    if (input && input->getKeyUp("j")) takeScreenshot();
}

// With a 1280 by 720 screen, suffix "a", scene "Main" and counter 3 this gives
// "_Screenshot_1280_720_a_Main_3.png".
std::string OvGetScreenShoot::nextFileName() const {
    const auto* screen = world().service<engine::Screen>();
    const int w = screen ? screen->width() : engine::Screen::kDefaultWidth;
    const int h = screen ? screen->height() : engine::Screen::kDefaultHeight;
    return "_Screenshot_" + std::to_string(w) + "_" + std::to_string(h) + "_" + suffix + "_" + levelName + "_" +
           std::to_string(progr) + ".png";
}

void OvGetScreenShoot::takeScreenshot() {
    const std::string name = nextFileName();
    // Counted up before the capture, so a failed attempt still uses up its number.
    ++progr;
    auto* screen = world().service<engine::Screen>();
    engine::Texture frame;
    // Stands when the screen is null, since capture is then not called.
    std::string err = "there is no screen";
    if (!screen || !screen->capture(frame, err)) {
        engine::logError("OvGetScreenShoot: " + name + " not written: " + err);
        return;
    }
    std::vector<uint8_t> png;
    if (!engine::encodePng(frame.width, frame.height, frame.rgba, png)) {
        engine::logError("OvGetScreenShoot: " + name + " not written: the captured frame could not be encoded");
        return;
    }
    const auto folder = world().screenshotFolder.empty() ? world().dataFolder : world().screenshotFolder;
    std::error_code ec;
    // The error_code form does not throw. If the folder cannot be made, the stream fails to open,
    // the write does nothing and the check below reports it.
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (!out) {
        engine::logError("OvGetScreenShoot: could not write " + (folder / name).string());
        return;
    }
    engine::log("OvGetScreenShoot: saved " + (folder / name).string());
}

} // namespace Ostrel::Ferrawick
