#include "core/Constants.h"

namespace Pellock {

void Constants::bind(engine::Binder<Constants>& b) {
    auto text = [](const char* s) { return std::function<std::string()>([s] { return std::string(s); }); };
    b.staticProperty<std::string>("DAILY_BONUS_DONT_SHOW_AGAIN", text(DAILY_BONUS_DONT_SHOW_AGAIN))
        .staticProperty<std::string>("DAILY_BONUS_NUMBER", text(DAILY_BONUS_NUMBER))
        .staticProperty<std::string>("DAILY_BONUS_LAST_TIME", text(DAILY_BONUS_LAST_TIME));
}
RR_REGISTER(Constants)

} // namespace Pellock
