// The names of an enumeration whose values run 0, 1, 2 …, for the data loaders,
// logs and script steps that read and write enums as text. The names are one
// string in value order, separated by spaces; a count that does not match the
// enum's is a compile error.
//
//   constexpr auto NAMES = Engine::MakeEnumNames<Colour, 3>("Red Green Blue");
//   NAMES.Parse("Green") -> Colour::Green      NAMES.Name(Colour::Blue) -> "Blue"
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Engine {

template <typename E, std::size_t N, std::size_t L>
class EnumNames {
public:
    // names: a string literal of N space-separated words (L counts its closing NUL).
    consteval explicit EnumNames(const char (&names)[L]) {
        std::size_t count = 0;
        bool bInWord = false;
        for (std::size_t i = 0; i + 1 < L; ++i) {
            const bool bSpace = names[i] == ' ' || names[i] == '\n';
            mText[i] = bSpace ? '\0' : names[i];
            if (!bSpace && !bInWord) {
                if (count == N) throw "more names than the enum has values";
                mStart[count++] = i;
            }
            bInWord = !bSpace;
        }
        mText[L - 1] = '\0';
        if (count != N) throw "fewer names than the enum has values";
    }

    // Exact (case-sensitive) name; nullopt for any other text.
    constexpr std::optional<E> Parse(std::string_view name) const {
        for (std::size_t i = 0; i < N; ++i)
            if (name == std::string_view(mText.data() + mStart[i])) return static_cast<E>(i);
        return std::nullopt;
    }

    // The value's name; fallback for a value outside the enum.
    constexpr const char* Name(E value, const char* fallback = "?") const {
        const auto i = static_cast<std::size_t>(value);
        return i < N ? mText.data() + mStart[i] : fallback;
    }

    static constexpr std::size_t Size() { return N; }

private:
    std::array<char, L> mText{};          // the names, each ended by a NUL
    std::array<std::size_t, N> mStart{};  // where each value's name starts in mText
};

template <typename E, std::size_t N, std::size_t L>
consteval EnumNames<E, N, L> MakeEnumNames(const char (&names)[L]) {
    return EnumNames<E, N, L>(names);
}

} // namespace Engine
