/*
 * Binds the shared RewardTaker's field and method by name and registers it.
 */
#include "ServicesKit.h"

namespace servicestest {

void RewardTaker::bind(Binder<RewardTaker>& b) {
    b.field("rewards", &RewardTaker::rewards).method("videoAdShown", &RewardTaker::videoAdShown);
}
RR_REGISTER(RewardTaker)

} // namespace servicestest
