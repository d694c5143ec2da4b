// SPDX-License-Identifier: GPL-3.0-or-later
#include "ribbon_art.h"

#include "art_style.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <vector>

namespace {

// Paints the top of the screen as three bands: title bar, tab row and button panels. Panels are
// described as data and laid out from left to right, each one returning the rectangle that tells
// where the next begins. All icons come from one glyph routine that works on a 16-unit grid, so
// the same drawing serves small and large buttons. Along the way the rectangles of the active tab
// and of the list button are collected and returned, so that marks can be placed on them.
constexpr int titleBottom = 30;
constexpr int tabsBottom = 54;
constexpr int panelTitleHeight = 18;

// Each value needs a case in paintGlyph. List has a second role: paintPanel reports the position
// of the large button that carries it.
enum class Glyph { Ruler, List, Area, Distance, Point, Application, Script, Lisp, Macro, Record, Standards, Check,
                   Interface, Palette };

// Scales a 16 by 16 unit drawing to the box. Only the width sets the scale, so the box should be
// square. Pen widths grow along with it: a 0.8 line is 0.8 pixel in a 16-pixel box and 1.6 in a
// 32-pixel one.
void paintGlyph(QPainter& painter, const QRectF& box, Glyph glyph)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double unit = box.width() / 16.0;
    painter.translate(box.topLeft());
    painter.scale(unit, unit);
    const QColor ink(52, 62, 80);
    const QColor blue(36, 120, 200);
    const QColor green(58, 150, 70);
    const QColor orange(230, 130, 30);
    // Shared sheet of paper for several glyphs. It leaves the ink pen and white brush set, so each
    // caller picks its own pen afterwards.
    auto page = [&] {
        painter.setPen(QPen(ink, 0.8));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(2.5, 1.5, 10, 13));
    };
    switch (glyph) {
    case Glyph::Ruler:
        painter.setPen(QPen(ink, 0.7));
        painter.setBrush(QColor(250, 205, 80));
        painter.drawRect(QRectF(1, 9, 14, 5));
        // Six ticks from 2.5 to 13.5, with the even ones longer.
        for (int tick = 0; tick < 6; ++tick)
            painter.drawLine(QPointF(2.5 + tick * 2.2, 9), QPointF(2.5 + tick * 2.2, tick % 2 ? 11 : 12));
        painter.setPen(QPen(blue, 1.2));
        painter.drawLine(QPointF(2, 5), QPointF(14, 5));
        painter.drawLine(QPointF(2, 3), QPointF(2, 7));
        painter.drawLine(QPointF(14, 3), QPointF(14, 7));
        break;
    case Glyph::List:
        page();
        painter.setPen(QPen(ink, 0.9));
        for (int line = 0; line < 5; ++line)
            painter.drawLine(QPointF(4.5, 4.5 + line * 2), QPointF(line % 2 ? 9 : 10.5, 4.5 + line * 2));
        // The badge is drawn over the finished text lines, and its white outline separates it from
        // them. The short stroke and the dot above it form a letter i.
        painter.setPen(QPen(Qt::white, 0.8));
        painter.setBrush(blue);
        painter.drawEllipse(QPointF(12, 12), 3.4, 3.4);
        painter.setPen(QPen(Qt::white, 1.1));
        painter.drawLine(QPointF(12, 11.2), QPointF(12, 14));
        painter.drawPoint(QPointF(12, 9.8));
        break;
    case Glyph::Area:
        painter.setPen(QPen(blue, 0.9));
        // The low alpha lets the background show through the filled shape.
        painter.setBrush(QColor(36, 120, 200, 70));
        painter.drawPolygon(QPolygonF{QPointF(2, 13), QPointF(4, 3), QPointF(12, 2), QPointF(14, 11)});
        break;
    case Glyph::Distance:
        painter.setPen(QPen(blue, 1.2));
        painter.drawLine(QPointF(2, 13), QPointF(14, 3));
        // The squares are centred on the ends of the line, (2, 13) and (14, 3), and their white
        // fill hides the line's end inside them.
        painter.setBrush(Qt::white);
        painter.setPen(QPen(ink, 0.7));
        painter.drawRect(QRectF(0.8, 11.8, 2.4, 2.4));
        painter.drawRect(QRectF(12.8, 1.8, 2.4, 2.4));
        break;
    case Glyph::Point:
        painter.setPen(QPen(ink, 0.8));
        painter.drawLine(QPointF(8, 2), QPointF(8, 14));
        painter.drawLine(QPointF(2, 8), QPointF(14, 8));
        painter.setPen(QPen(orange, 1.4));
        painter.drawEllipse(QPointF(8, 8), 2.5, 2.5);
        break;
    case Glyph::Application:
        painter.setPen(QPen(ink, 0.8));
        painter.setBrush(QColor(235, 235, 240));
        painter.drawRect(QRectF(1.5, 3, 13, 10));
        painter.setBrush(blue);
        painter.drawRect(QRectF(1.5, 3, 13, 2.5));
        painter.setPen(QPen(green, 1.6));
        // A stem and two strokes that meet at (8, 12) make an arrow pointing down into the window.
        painter.drawLine(QPointF(8, 7), QPointF(8, 12));
        painter.drawLine(QPointF(5.8, 9.8), QPointF(8, 12));
        painter.drawLine(QPointF(10.2, 9.8), QPointF(8, 12));
        break;
    case Glyph::Script:
    // These two share the page and differ only in colour and in the text on it.
    case Glyph::Lisp:
        page();
        painter.setPen(QPen(glyph == Glyph::Lisp ? green : blue, 1.0));
        painter.drawText(QRectF(2.5, 2, 10, 12), Qt::AlignCenter, glyph == Glyph::Lisp ? "( )" : "S");
        break;
    case Glyph::Macro:
        painter.setPen(Qt::NoPen);
        painter.setBrush(green);
        painter.drawPolygon(QPolygonF{QPointF(4, 2.5), QPointF(13.5, 8), QPointF(4, 13.5)});
        break;
    case Glyph::Record:
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 40, 40));
        painter.drawEllipse(QPointF(8, 8), 5, 5);
        break;
    case Glyph::Standards:
    case Glyph::Check:
        page();
        painter.setPen(QPen(green, 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawPolyline(QPolygonF{QPointF(5, 8.5), QPointF(7.3, 11), QPointF(11, 5)});
        break;
    case Glyph::Interface:
        painter.setPen(QPen(ink, 0.8));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(1.5, 2.5, 13, 11));
        painter.setBrush(orange);
        painter.drawRect(QRectF(1.5, 2.5, 13, 2.5));
        painter.setBrush(QColor(200, 210, 225));
        painter.drawRect(QRectF(3, 6.5, 4, 5.5));
        break;
    case Glyph::Palette:
        painter.setPen(QPen(ink, 0.8));
        for (int row = 0; row < 3; ++row) {
            painter.setBrush(row == 0 ? blue : row == 1 ? green : orange);
            // Bars 3.3 high at steps of 4.3 leave a gap of one unit; the last ends at 13.9, inside
            // the grid.
            painter.drawRect(QRectF(2, 2 + row * 4.3, 12, 3.3));
        }
        break;
    }
    // Undoes the shift and scale too, without which everything painted next would land in glyph
    // units.
    painter.restore();
}

void paintTitleBar(QPainter& painter, int width)
{
    painter.fillRect(QRect(0, 0, width, titleBottom), art::titleBar);
    // Application button: a red tile with the letter A.
    painter.fillRect(QRect(6, 4, 38, 22), QColor(196, 32, 38));
    art::drawText(painter, QRectF(6, 4, 38, 22), "A", art::uiFont(17, true), Qt::white, Qt::AlignCenter);
    // Slots start at 56 and step by 22, ending with 166. Window glyphs alternate in the first
    // five, and the sixth is the triangle.
    for (int i = 0; i < 6; ++i) {
        const QRectF slot(56 + i * 22, 7, 16, 16);
        paintGlyph(painter, slot, i == 5 ? Glyph::Macro : i % 2 ? Glyph::Interface : Glyph::Application);
    }
    art::drawText(painter, QRectF(0, 0, width, titleBottom), "AutoCAD 2018    Чертеж1.dwg", art::uiFont(13),
                  art::chromeText, Qt::AlignCenter);
    // Placed from the right edge: it ends at width - 130, leaving 22 pixels before the window
    // buttons at width - 108. Three buttons of 36 then fill the rest exactly.
    const QRectF search(width - 300, 6, 170, 18);
    painter.setPen(art::chromeBorder);
    painter.setBrush(Qt::white);
    painter.drawRect(search);
    art::drawText(painter, search.adjusted(6, 0, 0, 0), "Введите ключевое слово", art::uiFont(11), art::chromeMuted);
    const QFont buttonFont = art::uiFont(14);
    const char* const buttons[] = {"–", "□", "×"};
    for (int i = 0; i < 3; ++i)
        art::drawText(painter, QRectF(width - 108 + i * 36, 0, 36, titleBottom), buttons[i], buttonFont,
                      art::chromeText, Qt::AlignCenter);
}

// Lays the tabs out by the measured width of their labels and returns the rectangle of the active
// one. If no label matched, the result would be an empty rectangle, and the marks and the line
// under the tabs rely on it.
QRectF paintTabs(QPainter& painter, int width)
{
    painter.fillRect(QRect(0, titleBottom, width, tabsBottom - titleBottom), art::tabStrip);
    const QFont font = art::uiFont(13);
    const QFontMetrics metrics(font);
    const char* const tabs[] = {"Главная", "Вставка", "Аннотации", "Параметризация", "Вид", "Управление",
                                "Вывод", "Надстройки", "Сервис", "Express Tools"};
    double x = 10;
    QRectF active;
    for (const char* name : tabs) {
        const QString label = QString::fromUtf8(name);
        // 24 pixels of padding, shared between both sides because the label is centred. The
        // regular font is measured even for the active tab, whose label is drawn bold.
        const double tabWidth = metrics.horizontalAdvance(label) + 24;
        const QRectF tab(x, titleBottom + 3, tabWidth, tabsBottom - titleBottom - 3);
        // Compared by text, so the literal has to match an entry in the list above exactly.
        const bool isActive = label == QStringLiteral("Сервис");
        if (isActive) {
            painter.setPen(art::chromeBorder);
            painter.setBrush(art::panelFace);
            // The box reaches 2 pixels below the tab row so that its lower border falls in the
            // panel band, which paintRibbon fills afterwards. The tab then looks joined to the
            // panel.
            painter.drawRect(tab.adjusted(0, 0, 0, 2));
            active = tab;
        }
        art::drawText(painter, tab, label, isActive ? art::uiFont(13, true) : font, art::chromeText,
                      Qt::AlignCenter);
        x += tabWidth + 2;
    }
    return active;
}

// Labels are UTF-8 literals, turned into QString where they are measured and drawn. The large flag
// decides between a button of its own and a place in a column of small ones.
struct PanelButton {
    Glyph glyph;
    const char* label;
    bool large;
};

struct Panel {
    const char* title;
    std::vector<PanelButton> buttons;
};

// Lays a panel out from left: large buttons as columns, small ones three to a column.
QRectF paintPanel(QPainter& painter, double left, int top, int bottom, const Panel& panel, QRectF* listButton)
{
    const QFont smallFont = art::uiFont(12);
    const QFontMetrics smallMetrics(smallFont);
    double x = left + 8;
    // Holds pointers into panel.buttons, which stay valid because the panel is const and outlives
    // this call.
    std::vector<const PanelButton*> column;
    // Paints the waiting small buttons at x, moves x past them and empties the column. With
    // nothing waiting it returns at once, so it can be called at any point without adding space.
    auto flushColumn = [&] {
        if (column.empty())
            return;
        double widest = 0;
        for (size_t row = 0; row < column.size(); ++row) {
            // With top at 55 the rows start at 59, 80 and 101, and the third ends at 121. That is
            // where the title strip begins when bottom is 139, so a fourth row would not fit.
            const double y = top + 4 + row * 21.0;
            paintGlyph(painter, QRectF(x, y + 2, 16, 16), column[row]->glyph);
            const QString label = QString::fromUtf8(column[row]->label);
            art::drawText(painter, QRectF(x + 21, y, 200, 20), label, smallFont, art::chromeText);
            // The column is as wide as its longest label plus 21 for the glyph and its gap: a
            // label of 80 gives 101, and x then moves on by 113.
            widest = std::max(widest, 21.0 + smallMetrics.horizontalAdvance(label));
        }
        x += widest + 12;
        column.clear();
    };
    for (const PanelButton& button : panel.buttons) {
        if (!button.large) {
            column.push_back(&button);
            if (column.size() == 3)
                flushColumn();
            continue;
        }
        // Small buttons listed before this one must be painted first, otherwise they would end up
        // to its right.
        flushColumn();
        const QString label = QString::fromUtf8(button.label);
        // Short labels still get a width of 50, enough for the 32-pixel glyph; longer ones get 6
        // pixels on either side.
        const double buttonWidth = std::max(50.0, smallMetrics.horizontalAdvance(label) + 12.0);
        const QRectF face(x, top + 3, buttonWidth, bottom - panelTitleHeight - top - 6);
        paintGlyph(painter, QRectF(face.center().x() - 16, face.top() + 4, 32, 32), button.glyph);
        art::drawText(painter, QRectF(face.left(), face.top() + 38, face.width(), 18), label, smallFont,
                      art::chromeText, Qt::AlignHCenter | Qt::AlignTop);
        // Only large buttons reach this point, so a small one with the List glyph would not be
        // reported. The caller may pass a null pointer if it does not need the position.
        if (button.glyph == Glyph::List && listButton) {
            painter.setPen(QColor(150, 180, 215));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(face, 2, 2);
            *listButton = face;
        }
        x += buttonWidth + 8;
    }
    // Paints a last column of fewer than three buttons; a full one has already been flushed in the
    // loop.
    flushColumn();
    // The panel's width is known only now, after all buttons are placed, so the title strip and
    // the separator are drawn last.
    const double right = x + 2;
    const QRectF titleStrip(left, bottom - panelTitleHeight, right - left, panelTitleHeight);
    painter.fillRect(titleStrip, art::tabStrip);
    art::drawText(painter, titleStrip, QString::fromUtf8(panel.title), art::uiFont(12), art::chromeText,
                  Qt::AlignCenter);
    painter.setPen(art::chromeBorder);
    painter.drawLine(QPointF(right, top + 4), QPointF(right, bottom - 2));
    return QRectF(left, top, right - left, bottom - top);
}

} // namespace

RibbonMarks paintRibbon(QPainter& painter, int width, int bottom)
{
    RibbonMarks marks;
    paintTitleBar(painter, width);
    marks.serviceTab = paintTabs(painter, width);

    // Has to follow paintTabs, because this fill covers the part of the active tab's box that
    // hangs into the panel band.
    painter.fillRect(QRect(0, tabsBottom, width, bottom - tabsBottom), art::panelFace);
    painter.setPen(art::chromeBorder);
    // The line under the tabs is drawn in two pieces that leave out the active tab, keeping it
    // open towards the panel.
    painter.drawLine(0, tabsBottom, int(marks.serviceTab.left()), tabsBottom);
    painter.drawLine(int(marks.serviceTab.right()), tabsBottom, width, tabsBottom);
    painter.drawLine(0, bottom - 1, width, bottom - 1);

    // Just one button here carries the List glyph and it is large, so marks.listButton is set
    // once. A second one would overwrite the first.
    const std::vector<Panel> panels{
        {"Сведения",
         {{Glyph::Ruler, "Измерить", true},
          {Glyph::Distance, "Расстояние", false},
          {Glyph::Area, "Площадь", false},
          {Glyph::Point, "Координаты", false},
          {Glyph::List, "Список", true}}},
        {"Приложения",
         {{Glyph::Application, "Загрузить", true},
          {Glyph::Script, "Запуск сценария", false},
          {Glyph::Lisp, "Редактор Visual LISP", false},
          {Glyph::Macro, "Запуск VBA", false}}},
        {"Макросы", {{Glyph::Macro, "Выполнить", true}, {Glyph::Record, "Записать", true}}},
        {"Стандарты САПР",
         {{Glyph::Standards, "Стандарты", false},
          {Glyph::Check, "Проверка", false},
          {Glyph::Interface, "Конвертор слоёв", false}}},
        {"Адаптация", {{Glyph::Interface, "Интерфейс", true}, {Glyph::Palette, "Палитры", true}}},
    };
    double left = 2;
    for (const Panel& panel : panels) {
        // Panels lie between the line under the tabs and the line at the bottom, hence one pixel
        // less at each end.
        const QRectF area = paintPanel(painter, left, tabsBottom + 1, bottom - 1, panel, &marks.listButton);
        left = area.right() + 1;
        // A panel that starts inside the picture is painted even if it runs over the right edge;
        // those that would start beyond it are skipped.
        if (left > width)
            break;
    }
    return marks;
}
