// Script steps for the outside services the desktop simulates or can switch
// off: how the next simulated advert ends, and the game's connection.
#include <string>

#include "app/AppServices.h"
#include "app/ScriptSteps.h"
#include "platform/NetworkSwitch.h"
#include "platform/SimulatedAdverts.h"

namespace Frostrun {

namespace {

using Next = Platform::SimulatedAdverts::Next;

struct AdvertStep {
    Next next = Next::Finished;
};
struct NetStep {
    bool bOnline = true;
};
// Shared by "expect advert" and "wait-advert"; the first never reads or changes seconds.
struct AdvertShownStep {
    bool bPlaying = true;
    double seconds = 20; // wait-advert only
};

// A missing advert service counts as no advert playing, so "expect advert none" passes without one
// while "expect advert playing" fails.
bool AdvertPlaying() {
    const Platform::SimulatedAdverts* adverts = Platform::SimulatedAdverts::Current();
    return adverts && adverts->NowPlaying().has_value();
}

} // namespace

// The table is built on the first call and kept for the life of the program. A choice such as
// "playing|none" is not part of the verb, because VerbOf stops at a word holding a bar: the verb
// here is "expect advert".
const std::vector<ScriptStepRow>& AdvertScriptSteps() {
    static const std::vector<ScriptStepRow> rows = {
        StepRow<AdvertStep>(
            {"advert next finished|skipped|failed|never"},
            "how the next simulated advert ends: watched to the end, skipped by the player, failing to play, or "
            "`never` ready (until the next `advert next`)",
            [](ScriptWords& in, AdvertStep& a) {
                const std::string_view word = in.Word();
                // Every word needs its own branch; an empty word, from a line that ends after the
                // verb, falls through to the failure as an unknown one does.
                if (word == "finished") a.next = Next::Finished;
                else if (word == "skipped") a.next = Next::Skipped;
                else if (word == "failed") a.next = Next::Failed;
                else if (word == "never") a.next = Next::NeverReady;
                else return in.Fail("advert next needs finished, skipped, failed or never");
                return in.NothingAfter();
            },
            [](ScriptContext& c, const AdvertStep& a) {
                Platform::SimulatedAdverts* adverts = Platform::SimulatedAdverts::Current();
                if (adverts) adverts->SetNext(a.next);
                else c.Check(false, "advert next: the game has no simulated advert service");
            }),
        StepRow<AdvertShownStep>(
            {"expect advert playing|none"}, "a simulated advert is on screen / none is",
            [](ScriptWords& in, AdvertShownStep& a) {
                const std::string_view word = in.Word();
                // Checked before the comparison below, which would otherwise read any misspelt
                // word as "none".
                if (word != "playing" && word != "none") return in.Fail("expect advert needs playing or none");
                a.bPlaying = word == "playing";
                return in.NothingAfter();
            },
            [](ScriptContext& c, const AdvertShownStep& a) {
                c.Check(AdvertPlaying() == a.bPlaying, a.bPlaying ? "expected an advert playing, none is"
                                                                  : "expected no advert, one is playing");
            }),
        StepRow<AdvertShownStep>(
            {"wait-advert playing|none [SECONDS]"},
            "run frames until a simulated advert is on screen / none is; fail when SECONDS (default 20) of frames "
            "pass first",
            [](ScriptWords& in, AdvertShownStep& a) {
                const std::string_view word = in.Word();
                if (word != "playing" && word != "none") return in.Fail("wait-advert needs playing or none");
                a.bPlaying = word == "playing";
                // At the end of the line the default of 20 stays. Otherwise Number takes one word
                // and the line must then be at its end: "none 5" waits up to 5 seconds, while
                // "none 0", "none x" and "none 5 6" are refused.
                if (!in.AtEnd() && (!in.Number(a.seconds) || a.seconds <= 0 || !in.AtEnd()))
                    return in.Fail("wait-advert takes a number of seconds above 0 after playing or none");
                return true;
            },
            [](ScriptContext& c, const AdvertShownStep& a) {
                // The condition is tried again on later frames, after this call has returned, so
                // it holds its own copy of the wanted state; the timeout handler likewise copies
                // a.
                const bool bWanted = a.bPlaying;
                auto reached = [bWanted] { return AdvertPlaying() == bWanted; };
                // When the wanted state already holds, the step passes here and sets up no wait.
                if (reached()) return c.Check(true, {});
                c.WaitUntil(reached, a.seconds, [a](ScriptContext& c) {
                    c.Check(false, std::string("wait-advert ") + (a.bPlaying ? "playing" : "none") + ": not reached in " +
                                       std::to_string(static_cast<int>(a.seconds)) + " s");
                });
            }),
        StepRow<NetStep>(
            {"net offline|online"}, "the game sees no connection / its real one (requests under way finish)",
            [](ScriptWords& in, NetStep& a) {
                const std::string_view word = in.Word();
                if (word != "offline" && word != "online") return in.Fail("net needs offline or online");
                a.bOnline = word == "online";
                return in.NothingAfter();
            },
            [](ScriptContext& c, const NetStep& a) {
                // The switch is looked up when the step runs, not when the line is read. Without
                // one the step fails, even for "net online".
                Platform::NetworkSwitch* network = AppServices::Current().network;
                if (network) network->SetOnline(a.bOnline);
                else c.Check(false, "net: the game's connection cannot be switched");
            }),
    };
    return rows;
}

} // namespace Frostrun
