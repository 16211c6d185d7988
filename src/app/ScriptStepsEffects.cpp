// Script steps on the run's status effects: checking one is active, and
// starting one as a pickup would.
#include "app/ScriptStepsEffects.h"

#include <cctype>
#include <string>

#include "app/AppMain.h"
#include "app/ScriptSteps.h"
#include "rider/StatusEffectTracker.h"
#include "run/GameWorld.h"

namespace Frostrun {

namespace {

// The name is kept beside the type only for the failure message; ReadEffectType has put it in
// upper case by then.
struct EffectExpectation {
    StatusEffectType type = StatusEffectType::NONE;
    std::string name;
    bool bActive = true;
};
struct EffectStart {
    StatusEffectType type = StatusEffectType::NONE;
    float seconds = 0;
};

// Null when there is no application, no world or no tracker. The steps call this each time they
// run and keep no pointer, since the world may not exist yet when the script is read.
StatusEffectTracker* Tracker() {
    GameWorld* world = AppMain::global ? AppMain::global->gameWorld() : nullptr;
    return world ? world->Effects() : nullptr;
}

// The name as the boost table writes it, in any case.
bool ReadEffectType(ScriptWords& in, StatusEffectType& type, std::string& name) {
    name = std::string(in.Word());
    // The cast to unsigned char is required: toupper is undefined for a negative char other than
    // EOF. "shield" becomes "SHIELD" before it is parsed.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::optional<StatusEffectType> parsed = ParseStatusEffectType(name);
    // NONE is refused even if it parses, as it stands for no effect at all. On failure type keeps
    // its old value, though name has already been overwritten.
    if (!parsed || *parsed == StatusEffectType::NONE) return false;
    type = *parsed;
    return true;
}

} // namespace

// Without a world or a tracker the result is an empty array rather than null, so a reader of the
// dump can go through it in the same way in both cases.
Engine::Json DumpEffects(const GameWorld* world) {
    Engine::Json list = Engine::Json::array();
    const StatusEffectTracker* tracker = world ? world->Effects() : nullptr;
    if (!tracker) return list;
    for (const std::unique_ptr<StatusEffect>& e : tracker->Effects()) {
        Engine::Json entry = Engine::Json::object();
        entry["type"] = STATUS_EFFECT_TYPE_NAMES.Name(e->EffectType());
        // The infinite case is asked first, so TimeLeft is used only for an effect that runs out.
        entry["seconds"] = e->IsTimeInfinite() ? -1.0f : e->TimeLeft();
        entry["value"] = e->Value();
        list.push_back(std::move(entry));
    }
    return list;
}

// Both keys are present even without a world; their arrays are then empty.
Engine::Json DumpBoosts(const GameWorld* world) {
    auto list = [](const SpinnerBoosts& boosts) {
        Engine::Json out = Engine::Json::array();
        for (const BoostItem& boost : boosts.Items()) out.push_back({{"name", boost.mLocName}, {"value", boost.mValue}});
        return out;
    };
    Engine::Json doc = Engine::Json::object();
    doc["held"] = world ? list(world->Boosts()) : Engine::Json::array();
    doc["run"] = world ? list(world->RunBoosts()) : Engine::Json::array();
    return doc;
}

const std::vector<ScriptStepRow>& EffectScriptSteps() {
    static const std::vector<ScriptStepRow> rows = {
        StepRow<EffectExpectation>(
            {"expect effect NAME active|inactive"},
            "a status effect of the run (COINMAGNET, SHIELD, COINMULTIPLY, COINADD, TRICKMULTIPLY, TRICKADD, "
            "SLALOMMULTIPLY, SLALOMADD) is active / not active",
            [](ScriptWords& in, EffectExpectation& a) {
                if (!ReadEffectType(in, a.type, a.name)) return in.Fail("expect effect needs an effect name such as SHIELD");
                const std::string_view word = in.Word();
                if (word != "active" && word != "inactive") return in.Fail("expect effect needs active or inactive after the name");
                // Safe to reduce to one comparison because the line above has let through only the
                // two words.
                a.bActive = word == "active";
                return in.NothingAfter();
            },
            [](ScriptContext& c, const EffectExpectation& a) {
                const StatusEffectTracker* tracker = Tracker();
                if (!tracker) return c.Check(false, "expect effect: the run has no status effect tracker");
                // A null result is what counts as inactive, both in the message and in the
                // comparison below.
                const StatusEffect* e = tracker->GetStatusEffect(a.type);
                std::string actual = "inactive";
                if (e) actual = e->IsTimeInfinite() ? "active for the whole run" : "active, " + std::to_string(e->TimeLeft()) + " s left";
                // The check passes when presence and expectation agree, so an absent effect
                // satisfies "inactive". The time left appears in the message but plays no part in
                // the result.
                c.Check((e != nullptr) == a.bActive,
                        "expected effect " + a.name + (a.bActive ? " active" : " inactive") + ", got " + actual);
            }),
        StepRow<EffectStart>(
            {"effect NAME SECONDS"},
            "start a COINMAGNET or SHIELD for SECONDS of game time as its pickup would (an active one gets the time added)",
            [](ScriptWords& in, EffectStart& a) {
                std::string name;
                // Narrower than "expect effect": a name that ReadEffectType accepts, such as
                // COINADD, is still refused here, so the step below starts only the two types
                // named in its form.
                if (!ReadEffectType(in, a.type, name) || (a.type != StatusEffectType::COINMAGNET && a.type != StatusEffectType::SHIELD))
                    return in.Fail("effect needs COINMAGNET or SHIELD");
                // The order matters, as Number consumes the word that AtEnd must no longer see.
                // "effect shield 10" gives 10 seconds; 0, a negative number or a further word
                // fails.
                return (in.Number(a.seconds) && a.seconds > 0 && in.AtEnd()) || in.Fail("effect needs a number of seconds above 0");
            },
            [](ScriptContext& c, const EffectStart& a) {
                StatusEffectTracker* tracker = Tracker();
                if (!tracker) return c.Check(false, "effect: the run has no status effect tracker");
                // Starting the effect counts no pass by itself; a following "expect effect" can
                // confirm it.
                tracker->StartTimedEffect(a.type, a.seconds);
            }),
    };
    return rows;
}

} // namespace Frostrun
