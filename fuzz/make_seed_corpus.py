#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the small seed inputs of the fuzz targets into fuzz/corpus/<target>/.

Each seed is a case worth starting from: the sample vertex lines, the edge
cases of number and line reading, the limits of a double. Run it again after
changing a target's input layout; the files are committed.
"""
import hashlib
import math
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
SAMPLE = [
    ("2252858.7749", "580841.6513"), ("2253078.3339", "581058.6991"),
    ("2253399.8738", "581083.8814"), ("2253731.0119", "581145.0386"),
    ("2254033.3554", "581111.4621"), ("2254200.1242", "580929.1899"),
    ("2254310.5035", "580659.3791"), ("2254258.9132", "580338.0045"),
]


def vertex_line(x, y, z="0.0000"):
    return f"          в точке  X={x}  Y={y}  Z=   {z}"


SAMPLE_SOURCE = "".join(vertex_line(x, y) + "\r\n" for x, y in SAMPLE) + "\r\n" * 8


def write(target, name, data):
    folder = HERE / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    (folder / name).write_bytes(data)


# read_numbers_fuzzer: operations | content | trailer read from the end:
# operation count (1 byte), distance to the read buffer's edge (2 bytes),
# filler kind (1 byte: 0 none, 1 spaces, 2 one long line).
OPERATION = {"at_end": 0, "line": 1, "skip": 2, "number": 3, "same_line": 4, "integer": 5, "rest_blank": 6}


def numbers_seed(content, operations=(), filler=0, before_edge=0):
    script = bytes(OPERATION[o] for o in operations)
    if isinstance(content, str):
        content = content.encode("utf-8")
    trailer = bytes([len(script)]) + struct.pack("<H", before_edge) + bytes([filler])
    return script + content + trailer


cycle3 = ("number", "same_line", "same_line", "skip")
write("read_numbers_fuzzer", "three_tokens_no_line_end", numbers_seed("1 2 3", ("number",) * 3 + ("skip", "at_end")))
write("read_numbers_fuzzer", "empty_last_line", numbers_seed("1 2 3\r\n4 5 6\r\n\r\n", cycle3))
write("read_numbers_fuzzer", "sample_filtered_lines",
      numbers_seed("".join(" " * 13 + f"{x}  {y}     0.0000\r\n" for x, y in SAMPLE), cycle3))
write("read_numbers_fuzzer", "short_row", numbers_seed("1 2\r\n3 4 5\r\n", cycle3))
whole_cycle3 = ("number", "same_line", "same_line", "rest_blank", "skip")
write("read_numbers_fuzzer", "fourth_number", numbers_seed("1 2 3 \t\r\n4 5 6 7\r\n8 9 0\x1a", whole_cycle3))
write("read_numbers_fuzzer", "end_of_file_char", numbers_seed("  1\x1a 5\r\n", ("number", "number", "integer", "line")))
write("read_numbers_fuzzer", "digits_300", numbers_seed("7" * 300, ("number", "number", "number")))
write("read_numbers_fuzzer", "digits_1000", numbers_seed("1" + "0" * 999 + ".5", ("number",) * 5))
write("read_numbers_fuzzer", "malformed_and_good_tokens",
      numbers_seed("- . 1.2.3 5-3 1e 2252858,7749 +5 5. .5 -.5 1E3", ("number",)))
write("read_numbers_fuzzer", "integer_tokens",
      numbers_seed("$FFFFFFFF x1F 0X7fffffff %101 &777 -2147483648 2147483648 -$1 0x", ("integer",)))
write("read_numbers_fuzzer", "double_limits",
      numbers_seed("4.9E-324 2.4703282292062328E-324 1.7976931348623157E308 1.7976931348623158E308 1.8E308 "
                   "-0.0000 2.2250738585072011E-308 1E-400 9e99999", ("number",)))
write("read_numbers_fuzzer", "line_ends", numbers_seed("a\n\rb\rc\r\nd", ("line", "skip")))
write("read_numbers_fuzzer", "token_across_buffer_edge", numbers_seed("1234567.125 8\r\n", ("number", "same_line"), 1, 5))
write("read_numbers_fuzzer", "line_across_buffer_edge", numbers_seed("x2.5 -7\r\n", ("line", "skip", "number"), 2, 40))
write("read_numbers_fuzzer", "whitespace_controls", numbers_seed("\t\x00\x0b 12\x0c\x1f-3", ("number", "integer")))

# read_lines_fuzzer: the file's bytes.
for name, data in {
    "mixed_line_ends": b"a\r\nb\nc\rd",
    "lf_cr": b"\n\r",
    "empty": b"",
    "end_of_file_char": b"x\r\n\x1ay\r\n",
    "sample_source": SAMPLE_SOURCE.encode("utf-8"),
    "invalid_utf8": b"\xff\xfe\xc0\x80 X=1\r\n\xed\xa0\x80\r",
    "blank_lines": b"\r\n\r\n  \r\n",
}.items():
    write("read_lines_fuzzer", name, data)


# number_format_fuzzer: a stored double, a width byte, a decimals byte.
def format_seed(value, width, decimals):
    return struct.pack("<d", value) + bytes([(width + 1) % 42, (decimals + 1) % 20])


for name, value, width, decimals in [
    ("sample_x", 2252858.7749, 12, 3), ("sample_y", 580841.6513, 12, 3), ("exact_half", 0.0625, 12, 3),
    ("half_below_one", 0.1235, 12, 3), ("half_below_double", 580841.0005, 12, 3),
    ("exact_half_large", 2252858.0625, 12, 3), ("wider_than_field", -12345678.1234, 12, 3),
    ("negative_zero", -0.0, 12, 3), ("two_and_a_half", 2.5, 8, 0), ("ten_to_15", 1e15, 8, 3),
    ("two_to_60", 2.0 ** 60, 8, 0), ("small", 0.0000012, 8, 3), ("ten_to_36", 1e36, 12, 3),
    ("just_below_ten_to_36", 9.999999999999995e35, 12, 3), ("largest", 1.7976931348623157e308, 12, 3),
    ("smallest_subnormal", 5e-324, 12, 3), ("infinity", math.inf, 12, 3), ("nan", math.nan, 8, 0),
    ("sixteen_decimals", 0.1, 0, 18),
]:
    write("number_format_fuzzer", name, format_seed(value, width, decimals))

# conversion_fuzzer: '0' MapCad, '1' numbered text, '2' spreadsheet, '3' clipboard; then the source.
sources = {
    "sample": SAMPLE_SOURCE,
    "empty": "",
    "words_only": "Command: LIST\r\n1 found\r\n",
    "trailing_words": vertex_line("1.5", "2.5") + "\r\nCommand:\r\n",
    "short_row": "X=1 Y=2\r\nX=3 Y=4 Z=5\r\n",
    "tab_between": "X=1.5\tY=2.5 Z=0\r\n",
    "malformed": "- 1 2\r\n",
    "end_of_file_char": vertex_line("1", "2") + "\r\n\x1a" + vertex_line("3", "4") + "\r\n",
    "wide_values": vertex_line("-12345678.1234", "100000000", "-3.25") + "\n",
    "negative_zero": vertex_line("-0.0000", "-0.0000", "-0.0000") + "\r",
    "scientific_units": vertex_line("2.2529E+06", "5.8084E+05", "0.0000E+00") + "\r\n",
    "decimal_comma": "2252858,7749 ; 580841,6513 ; 0\r\n",
    "numbered_points": "12  2252858.77  580841.65  0.0\r\n",
}
# Whole LIST outputs: AutoCAD's words, headers, VERTEX blocks, and the points
# that are no vertex.
RUSSIAN_HEADER = ("Команда: _list\r\nВыберите объекты: найдено: 1\r\n\r\n"
                  "                  LWPOLYLINE  Слой: \"0\"\r\n"
                  "                            Пространство: Пространство модели\r\n"
                  "                   Метка = 2a3\r\n            Замкнутая\r\n"
                  "    Постоянная ширина    0.0000\r\nНажмите ENTER для продолжения:\r\n"
                  "          площадь   43243.6023\r\n         периметр   887.9497\r\n")
ENGLISH_HEADER = ("Command: _list\r\nSelect objects: 1 found\r\n\r\n"
                  "                  LWPOLYLINE  Layer: \"0\"\r\n"
                  "                            Space: Model space\r\n"
                  "                   Handle = 240\r\n            Open\r\n"
                  "            length   887.9497\r\n")
ARC = ("        выпуклость   -0.2599\r\n             центр  X=136.6538  Y=39.0116  Z=0.0000\r\n"
       "            радиус   25.4000\r\n    начальный угол   212\r\n     конечный угол   270\r\n")
vertices = "".join(vertex_line(x, y) + "\r\n" for x, y in SAMPLE[:3])
english_vertices = "".join(f"          at point  X={x}  Y={y}  Z=   0.0000\r\n    starting width    0.5000\r\n"
                           for x, y in SAMPLE[3:6])
vertex_blocks = "".join(f"                  VERTEX      Слой: \"0\"\r\n                   Метка = 2b{i}\r\n"
                        f"              в точке, X=  {x}  Y=  {y}  Z=   1.5000\r\n"
                        for i, (x, y) in enumerate(SAMPLE[:3]))
sources.update({
    "list_output_russian": RUSSIAN_HEADER + vertices + "Нажмите ENTER для продолжения:\r\n" + vertices,
    "list_output_english": ENGLISH_HEADER + english_vertices + "Press ENTER to continue:\r\nCommand:\r\n",
    "list_output_2d_polyline": "          POLYLINE    Слой: \"0\"\r\n            Разомкнутая\r\n" + vertex_blocks
                               + "              END SEQUENCE  Слой: \"0\"\r\n             длина   60.0000\r\n",
    "list_output_arc": RUSSIAN_HEADER + vertices + ARC + vertices,
    "list_output_second_object": RUSSIAN_HEADER + vertices + RUSSIAN_HEADER + vertices,
    "list_output_line": "   LINE  Layer: \"0\"\r\n  from point, X=   1.0000  Y=   2.0000  Z=   0.0000\r\n",
    "list_output_extrusion": "  LWPOLYLINE  Слой: \"0\"\r\n  Направление выдавливания относительно ПСК:\r\n"
                             "                   X=    0.0000  Y=    0.0000  Z=   -1.0000\r\n" + vertices,
})
# The slips of a selection: a cut first line, a start below the header, other
# objects, a LINE's deltas, no-break spaces and long runs of blanks before the
# words, AutoCAD's messages, tabbed rows.
NBSP = "\u00a0"
SLIPS = {
    "cut_first_line": "58.7749  Y=580841.6513  Z=   0.0000\r\n" + vertices,
    "cut_in_label_words": "очке  X=2252858.7749  Y=580841.6513  Z=   0.0000\r\n" + vertices,
    "below_header": "    Постоянная ширина    0.0000\r\n  Направление выдавливания относительно ПСК:\r\n"
                    "                   X=   0.0000  Y=   0.7071  Z=   0.7071\r\n" + vertices,
    "text": "                  TEXT      Слой: \"0\"\r\n                   в точке  X=  10.0000  Y=  20.0000  Z=   0.0000\r\n",
    "insert": "   INSERT  Layer: \"0\"\r\n  at point  X=  10.0000  Y=  20.0000  Z=   0.0000\r\n",
    "deltas": vertices + "    Дельта X =  10.0000, Дельта Y =  10.0000, Дельта Z =   0.0000\r\n" + vertices,
    "no_break_spaces": vertices + NBSP * 2 + "центр" + NBSP + " X=136.6538  Y=39.0116  Z=0.0000\r\n"
                       + NBSP + "LWPOLYLINE" + NBSP * 2 + "Слой: \"0\"\r\n" + NBSP + "   X=" + NBSP + "1 Y=2 Z=3\r\n",
    "long_blanks": vertices + "   центр" + " " * 1100 + "X=1  Y=2  Z=0\r\n   LWPOLYLINE" + " " * 1100 + "Слой: 0\r\n",
    "messages": "Регенерация модели.\r\n" + vertices + "*Отмена*\r\nОтменено.\r\nПодготовка к печати...\r\n"
                "*Прервано*\r\n" + "-" * 40 + "\r\n" + vertices,
    "tabbed_rows": "2252858.7749\t580841.6513\t0.0000\r\n\t2253078.3339 \t581058.6991\t\t0\t\r\n",
}
sources.update({f"list_output_slip_{name}": text for name, text in SLIPS.items()})

for kind, prefix in [("mapcad", "0"), ("numbered", "1"), ("spreadsheet", "2"), ("clipboard", "3")]:
    for name, text in sources.items():
        if kind in ("mapcad", "numbered") or name in ("sample", "short_row") or name.startswith("list_output"):
            write("conversion_fuzzer", f"{kind}_{name}", prefix + text)

# engine_comparison_fuzzer: the list, threads and block size in one byte; then the source.
for name in ("scientific_units", "decimal_comma", "numbered_points", "list_output_russian", "list_output_english",
             "list_output_2d_polyline", "list_output_arc", "list_output_second_object", "list_output_line",
             "list_output_extrusion"):
    write("engine_comparison_fuzzer", f"mapcad_{name}", "\x00" + sources[name])
    write("engine_comparison_fuzzer", f"spreadsheet_{name}_threads", "\x17" + SAMPLE_SOURCE + sources[name])
for name in SLIPS:
    write("engine_comparison_fuzzer", f"mapcad_slip_{name}", "\x00" + sources[f"list_output_slip_{name}"])
    write("engine_comparison_fuzzer", f"numbered_slip_{name}_long_lines", "\x12" + sources[f"list_output_slip_{name}"])

# The same output in the encodings Windows users have, and text that cannot be decoded.
russian = sources["list_output_russian"]
arc_centre = "\r\n  центр  X=1.5  Y=2  Z=0\r\n"
encoded = {
    "utf8_order_mark": b"\xef\xbb\xbf" + russian.encode("utf-8"),
    "utf16le": b"\xff\xfe" + russian.encode("utf-16-le"),
    "utf16be": b"\xfe\xff" + russian.encode("utf-16-be"),
    "windows_1251": russian.encode("cp1251"),
    "utf16_odd_length": b"\xff\xfe" + russian.encode("utf-16-le") + b"1",
    "utf16_lone_surrogate": b"\xff\xfe" + vertices.encode("utf-16-le") + b"\x00\xd8" + arc_centre.encode("utf-16-le"),
    "utf16_end_of_file_char": b"\xff\xfe" + (vertices + "\x1a ").encode("utf-16-le") + b"\x00\xdc",
    "windows_1251_unassigned": (vertices + "Слой ").encode("cp1251") + b"\x98\r\n" + vertices.encode("cp1251"),
}
for name, data in encoded.items():
    write("engine_comparison_fuzzer", f"mapcad_{name}", b"\x00" + data)
    write("engine_comparison_fuzzer", f"spreadsheet_{name}_threads", b"\x17" + data)
