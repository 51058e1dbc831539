/*
 * Publishes the constant's text to reflection under the constant's own name.
 */
#include "core/MyGameConstants.h"

void MyGameConstants::bind(engine::Binder<MyGameConstants>& b) {
    b.staticProperty<std::string>("IsfirsttimeReward", [] { return std::string(IsfirsttimeReward); });
}
RR_REGISTER(MyGameConstants)
