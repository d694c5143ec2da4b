// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/errors/row_fault.h"

#include <cstddef>
#include <iterator>

namespace kelmora {
namespace {

struct FaultTexts {
    RowFault fault;
    std::string_view english;
    std::string_view russian;
};

constexpr FaultTexts fault_texts[] = {
#define ROW_FAULT(name, english, russian) {RowFault::name, english, russian},
#include "conversion/errors/row_faults.def"
};

constexpr bool each_row_at_its_fault()
{
    for (std::size_t i = 0; i < std::size(fault_texts); ++i) {
        if (fault_texts[i].fault != static_cast<RowFault>(i))
            return false;
    }
    return true;
}

static_assert(each_row_at_its_fault(), "text_of finds a fault's texts at its number");

// "an" where the type's first letter is heard as a vowel: A, E, I, O, U, and
// M, N, L, R, F, H, X spelt out as letters, which they are before a
// consonant ("an MTEXT", "an XLINE", but "a LINE"). An S starts a word as
// "SPLINE" or "SHAPE" do. Y after a consonant is a vowel's sound.
std::string_view article_of(std::string_view type)
{
    constexpr std::string_view vowels = "AEIOU";
    constexpr std::string_view letters_named_from_a_vowel = "MNLRFHX";
    if (type.empty())
        return "a";
    if (vowels.find(type[0]) != std::string_view::npos)
        return "an";
    const bool consonant_next = type.size() > 1 && type[1] >= 'A' && type[1] <= 'Z' &&
                                vowels.find(type[1]) == std::string_view::npos && type[1] != 'Y';
    return consonant_next && letters_named_from_a_vowel.find(type[0]) != std::string_view::npos ? "an" : "a";
}

}  // namespace

bool found_at_end_of_text(RowFault fault)
{
    return fault == RowFault::no_numbers_at_end || fault == RowFault::no_vertex
           || fault == RowFault::text_after_end_of_file || fault == RowFault::short_last_z;
}

RowFaultText text_of(RowFault fault, std::string_view object_type)
{
    const FaultTexts& texts = fault_texts[static_cast<std::size_t>(fault)];
    if (fault == RowFault::other_object) {
        return {std::string(article_of(object_type)).append(" ").append(object_type).append(texts.english),
                std::string(object_type).append(texts.russian)};
    }
    return {std::string(texts.english), std::string(texts.russian)};
}

}  // namespace kelmora
