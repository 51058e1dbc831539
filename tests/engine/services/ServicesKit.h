#pragma once
// What the service tests share: a component that takes the reward by reflection, a scratch folder,
// and a world with its services and the log kept quiet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/World.h"
#include "engine/services/Ads.h"
#include "engine/services/Analytics.h"
#include "engine/services/DataFiles.h"
#include "engine/services/DateTime.h"
#include "engine/services/Device.h"
#include "engine/services/MoviePlayer.h"
#include "engine/services/Screen.h"
#include "engine/ui/Input.h"

namespace engine {
// Readable failures for date-times.
inline void PrintTo(const LocalDateTime& t, std::ostream* os) { *os << formatDateTime(t, true); }
} // namespace engine

namespace servicestest {

using namespace engine;
namespace fs = std::filesystem;

/// A component that takes the reward by reflection, as the store panel does.
class RewardTaker : public Component {
    RR_COMPONENT(RewardTaker, Component)
public:
    int rewards = 0;
    void videoAdShown() { ++rewards; }
};

/// A scratch folder removed afterwards.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string templ = ::testing::TempDir() + "railrun-services-XXXXXX";
        if (mkdtemp(templ.data())) path = templ;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        logbuf::setEcho(false);
        logbuf::drain();
    }
    void TearDown() override { logbuf::setEcho(true); }
    bool logged(const std::string& text) {
        for (const auto& l : logbuf::pending())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    World w;
    Ads& ads = *w.service<Ads>();
    Device& device = *w.service<Device>();
};

} // namespace servicestest
