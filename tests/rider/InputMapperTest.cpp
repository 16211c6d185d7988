// The input mapper's held axes: the automation's steady steering wins over what
// the pad writes, is clamped, and lets the pad's value through again once released.
#include <gtest/gtest.h>

#include "rider/InputMapper.h"

using Frostrun::InputMapper;

TEST(InputMapperHeldAxis, AHeldValueWinsUntilReleased) {
    using C = InputMapper::Control;
    struct Step {
        const char* name;
        enum class Act { Pad, Hold, Release } act;
        C control;
        float value;
        float steering; // what Steering reads afterwards
        float crouch;   // what Crouch reads afterwards
    };
    const Step steps[] = {
        {"the pad alone", Step::Act::Pad, C::Steering, 0.4f, 0.4f, 0.0f},
        {"a hold wins over the pad", Step::Act::Hold, C::Steering, -0.25f, -0.25f, 0.0f},
        {"the pad moving under a hold", Step::Act::Pad, C::Steering, 0.9f, -0.25f, 0.0f},
        {"a hold past the end is clamped", Step::Act::Hold, C::Steering, 3.0f, 1.0f, 0.0f},
        {"another axis held on its own", Step::Act::Hold, C::Crouch, -7.0f, 1.0f, -1.0f},
        {"released, the pad reads again", Step::Act::Release, C::Steering, 0.0f, 0.9f, -1.0f},
        {"releasing twice is harmless", Step::Act::Release, C::Steering, 0.0f, 0.9f, -1.0f},
        {"a hold of zero is still a hold", Step::Act::Hold, C::Steering, 0.0f, 0.0f, -1.0f},
        {"the other released", Step::Act::Release, C::Crouch, 0.0f, 0.0f, 0.0f},
    };
    InputMapper mapper;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        switch (s.act) {
        case Step::Act::Pad: mapper.SimulateAxisInput(s.control, s.value); break;
        case Step::Act::Hold: mapper.HoldAxis(s.control, s.value); break;
        case Step::Act::Release: mapper.ReleaseHeldAxis(s.control); break;
        }
        EXPECT_FLOAT_EQ(mapper.GetAxisValue(C::Steering), s.steering);
        EXPECT_FLOAT_EQ(mapper.GetAxisValue(C::Crouch), s.crouch);
    }
}
