/*
 * Cuts script lines and the forms of the step table into words. VerbOf finds the verb a form
 * begins with, and ScriptWords hands a step's parser what follows it, one word at a time. mRest is
 * trimmed at construction and after each word, so an empty mRest means the line is at its end. The
 * words are views into the caller's text, which must outlive them.
 */
#include "app/ScriptSteps.h"

#include <algorithm>
#include <cctype>

namespace Frostrun {

namespace {

bool IsVerbWord(std::string_view word) {
    // Lower-case letters, with inner hyphens ("wait-state").
    if (word.empty() || word.front() == '-' || word.back() == '-') return false;
    for (char c : word)
        if (!std::islower(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

} // namespace

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string UnescapeLineBreaks(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'r')) {
            out.push_back(text[i + 1] == 'n' ? '\n' : '\r');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// After the loop, end is one past the space that follows the last verb word: "down X Y" stops at 5
// and yields 4 characters. "tuning save" has verb words only, so end reaches 12 and all 11
// characters are returned.
std::string_view VerbOf(std::string_view form) {
    size_t end = 0;
    while (end < form.size()) {
        size_t wordEnd = form.find(' ', end);
        if (wordEnd == std::string_view::npos) wordEnd = form.size();
        if (!IsVerbWord(form.substr(end, wordEnd - end))) break;
        end = wordEnd + 1;
    }
    return end == 0 ? std::string_view{} : form.substr(0, std::min(end - 1, form.size()));
}

ScriptWords::ScriptWords(std::string_view verb, std::string_view rest) : mVerb(verb), mRest(TrimBlanks(rest)) {}

std::string_view ScriptWords::Word() {
    size_t end = mRest.find_first_of(" \t");
    std::string_view word = mRest.substr(0, end);
    mRest = end == std::string_view::npos ? std::string_view{} : TrimBlanks(mRest.substr(end));
    return word;
}

std::string_view ScriptWords::Rest() {
    std::string_view rest = mRest;
    mRest = {};
    return rest;
}

bool ScriptWords::Fail(std::string why) {
    mWhy = std::move(why);
    return false;
}

bool ScriptWords::NothingAfter() { return AtEnd() || Fail(std::string(mVerb) + " takes nothing after it"); }

} // namespace Frostrun
