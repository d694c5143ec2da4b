// SPDX-License-Identifier: GPL-3.0-or-later
// The LIST output of several objects taken apart object by object.

#include "conversion/streaming/listed_objects.h"
#include "engine_outcomes.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelmora {
namespace {

using Kind = ListedObject::Kind;

// What one object should come out as. Lines count from 1 over the whole source, not within the
// object; handle_line 0 with an empty handle stands for an object without one.
struct ExpectedObject {
    Kind kind;
    std::string type;
    std::size_t first_line;
    std::string handle;
    std::size_t handle_line;
    std::string text;
};

// Drains next() until it returns no object. The byte source is declared before the reader that
// uses it, and so outlives it.
std::vector<ListedObject> objects_of(std::string_view source, std::size_t piece)
{
    testing::PieceSource bytes(source, piece);
    ListedObjects objects(bytes);
    std::vector<ListedObject> found;
    while (std::optional<ListedObject> object = objects.next())
        found.push_back(std::move(*object));
    return found;
}

const std::string echo = "Команда: _list\r\nВыберите объекты: найдено: 3\r\n\r\n";
const std::string polyline_2a3 = "   LWPOLYLINE  Слой: \"0\"\r\n"
                                 "      Пространство: Пространство модели\r\n"
                                 "      Метка = 2a3\r\n"
                                 "   Замкнутая\r\n"
                                 "   в точке  X=1.0000  Y=2.0000  Z=   0.0000\r\n";
const std::string text_2b0 = "   TEXT  Слой: \"0\"\r\n      Метка = 2b0\r\n   точка вставки  X=5.0  Y=6.0  Z=0.0\r\n";
// A heavy polyline: each VERTEX has a handle of its own.
const std::string polyline_3d = "   POLYLINE  Слой: \"0\"\n"
                                "   в точке  X=7.0  Y=8.0  Z=0.0\n"
                                "   VERTEX  Слой: \"0\"\n"
                                "      Метка = 3c1\n"
                                "   в точке  X=9.0  Y=10.0  Z=0.0\n"
                                "   END SEQUENCE  Слой: \"0\"\n"
                                "      Handle = 3c2";

TEST(ListedObjects, TakesEachObjectFromItsHeaderToTheNext)
{
    // In each case the expected texts, joined in order, give the whole source back, so no byte may
    // be lost between objects, not even after a byte 26. The VERTEX and END SEQUENCE blocks stay
    // within their POLYLINE, and their handles 3c1 and 3c2 are not taken as its own.
    const struct {
        const char* name;
        std::string source;
        std::vector<ExpectedObject> objects;
    } cases[] = {
        {"echo, a polyline, a text, a polyline without handle",
         echo + polyline_2a3 + text_2b0 + polyline_3d,
         {{Kind::before_first_header, "", 1, "", 0, echo},
          {Kind::polyline, "LWPOLYLINE", 4, "2a3", 6, polyline_2a3},
          {Kind::other, "TEXT", 9, "2b0", 10, text_2b0},
          {Kind::polyline, "POLYLINE", 12, "", 0, polyline_3d}}},
        {"a header on the first line", polyline_2a3 + polyline_2a3,
         {{Kind::polyline, "LWPOLYLINE", 1, "2a3", 3, polyline_2a3},
          {Kind::polyline, "LWPOLYLINE", 6, "2a3", 8, polyline_2a3}}},
        {"no header", "1 2 3\r4 5 6\r", {{Kind::before_first_header, "", 1, "", 0, "1 2 3\r4 5 6\r"}}},
        {"nothing", "", {}},
        {"nothing starts after the byte 26 that ends the text",
         polyline_2a3 + "\x1A" + text_2b0,
         {{Kind::polyline, "LWPOLYLINE", 1, "2a3", 3, polyline_2a3 + "\x1A" + text_2b0}}},
        {"a handle after the vertices is none of the object's",
         "   LWPOLYLINE  Слой: \"0\"\n   в точке  X=1.0  Y=2.0  Z=0.0\n   Handle = 9\n",
         {{Kind::polyline, "LWPOLYLINE", 1, "", 0,
           "   LWPOLYLINE  Слой: \"0\"\n   в точке  X=1.0  Y=2.0  Z=0.0\n   Handle = 9\n"}}},
    };
    for (const auto& c : cases) {
        // a CR LF, a letter or a header may be cut anywhere by the reads
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
            SCOPED_TRACE(std::string(c.name) + ", read " + std::to_string(piece) + " bytes at a time");
            const std::vector<ListedObject> found = objects_of(c.source, piece);
            // Stops here on a wrong count, since the loop below indexes both vectors up to the
            // size of found.
            ASSERT_EQ(c.objects.size(), found.size());
            for (std::size_t i = 0; i < found.size(); ++i) {
                EXPECT_EQ(c.objects[i].kind, found[i].kind) << i;
                EXPECT_EQ(c.objects[i].type, found[i].type) << i;
                EXPECT_EQ(c.objects[i].first_line, found[i].first_line) << i;
                EXPECT_EQ(c.objects[i].handle, found[i].handle) << i;
                EXPECT_EQ(c.objects[i].handle_line, found[i].handle_line) << i;
                EXPECT_EQ(c.objects[i].text, found[i].text) << i;
            }
        }
    }
}

TEST(ListedObjects, ReadsTheHandleLine)
{
    // An empty handle and no handle differ: the label and an equals sign with nothing after them
    // give an empty text, while a missing sign or a longer word such as "Метками" gives nullopt.
    // Blanks around the value are dropped, those inside it are kept, and the label may be in lower
    // case.
    const struct {
        std::string_view line;
        std::optional<std::string_view> handle;
    } cases[] = {
        {"                   Метка = 2a3", "2a3"},
        {"Handle = 2C4  ", "2C4"},
        {"\u00A0метка\u2003=\t1f", "1f"},
        {"Метка = ../x y", "../x y"},
        {"Метка =", ""},
        {"Метка 2a3", std::nullopt},
        {"Метками = 2a3", std::nullopt},
        {"Пространство: Пространство модели", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.handle, handle_in_line(c.line)) << c.line;
}

}  // namespace
}  // namespace kelmora
