#include "media/wake_margin.h"

#include <algorithm>
#include <functional>

namespace {
using namespace std::chrono_literals;
// Late by this much a frame still counts as on time: what is left after the margin may be up to
// this, leaving room below the 0.5 ms the pacing allows.
constexpr WakeMargin::Duration kTolerance = 200us;
// At most this long awake before each slot (6 % of a 60 Hz frame).
constexpr WakeMargin::Duration kMostAwake = 1000us;
// A frame's work and its awake wait together (9 % of a 60 Hz frame).
constexpr WakeMargin::Duration kAwakeBudget = 1500us;
// The margin follows the second latest wake-up in the window, so one stall alone (a page
// fault, another process's slice) does not keep the pacer awake for seconds.
constexpr std::size_t kRank = 2;
}

void WakeMargin::Add(Duration lateness)
{
    recent_[next_] = lateness;
    next_ = (next_ + 1) % recent_.size();
    auto latest = recent_;
    std::nth_element(latest.begin(), latest.begin() + (kRank - 1), latest.end(), std::greater<>());
    margin_ = std::clamp(latest[kRank - 1] - kTolerance, Duration::zero(), kMostAwake);
}

WakeMargin::Duration WakeMargin::MarginAfter(Duration work) const
{
    return std::min(margin_, std::max(kAwakeBudget - work, Duration::zero()));
}
