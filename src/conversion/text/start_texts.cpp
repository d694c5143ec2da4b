// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/text/start_texts.h"

#include "conversion/text/pane_text.h"

#include <string_view>

namespace kelmora::start_text {
namespace {

// Builds the panes' start texts by adding lines to a PaneText and returning its string, so the
// last line too ends with a line end. The vertices are kept as strings, and both the sample text
// and sampleVertices take them from this one array, so the two cannot differ.
constexpr std::array<std::pair<const char*, const char*>, 8> vertices{{
    {"2252858.7749", "580841.6513"},
    {"2253078.3339", "581058.6991"},
    {"2253399.8738", "581083.8814"},
    {"2253731.0119", "581145.0386"},
    {"2254033.3554", "581111.4621"},
    {"2254200.1242", "580929.1899"},
    {"2254310.5035", "580659.3791"},
    {"2254258.9132", "580338.0045"},
}};

// An empty string in the list still adds a line end, so a list of one gives a text of one line,
// not an empty text.
std::string joinedLines(std::initializer_list<std::string_view> lines)
{
    PaneText pane;
    for (const std::string_view line : lines)
        pane.add_line(line);
    return pane.text();
}

}  // namespace

std::string sampleSource()
{
    PaneText pane;
    for (const auto& [x, y] : vertices) {
        std::string line = "          в точке  X=";
        line += x;
        line += "  Y=";
        line += y;
        line += "  Z=   0.0000";
        pane.add_line(line);
    }
    // With the eight vertex lines these bring the sample's line count to 16.
    for (int i = 0; i < 8; ++i)
        pane.add_line("");
    return pane.text();
}

const std::array<std::pair<const char*, const char*>, 8>& sampleVertices()
{
    // The array lasts as long as the program, so the reference may be kept.
    return vertices;
}

std::string mapcadNote()
{
    // Lines 3, 14 and 15 end with a blank on purpose.
    return joinedLines({
        "ПРИМЕЧАНИЕ:",
        "",
        "Если после вставки из Буфера обмена текст ",
        "в окне \"Исходный текст\"",
        "не будет похож на ТЕСТ-овый,",
        "",
        "НЕ НАЖИМАЙТЕ !!!",
        "",
        "на кнопки с надписью \"Экспорт\"!!!",
        "Последствия могут быть необратимыми.",
        "",
        "Повторите копирование из AutoCAD.",
        "",
        "Если не поиожет, для выхода воспользуйтесь ",
        "крестиком в правом верхнем углу окна ",
        "программы.",
        "",
        "",
        "",
    });
}

std::string emptyResult()
{
    return joinedLines({""});
}

}  // namespace kelmora::start_text
