// SPDX-License-Identifier: GPL-3.0-or-later
#include "sample_polyline.h"

#include <cmath>

namespace {

// Keeps a polyline's coordinates as text and parses the numeric vertices from those same strings,
// so an index means the same point in all three lists. The measuring functions take any vertex
// list and differ at the last edge: the area wraps back to the first vertex, the length stops at
// the last.
SamplePolyline makeSample()
{
    const char* const coordinates[][2] = {
        {"2252858.7749", "580841.6513"}, {"2253078.3339", "581058.6991"}, {"2253399.8738", "581083.8814"},
        {"2253731.0119", "581145.0386"}, {"2254033.3554", "581111.4621"}, {"2254200.1242", "580929.1899"},
        {"2254310.5035", "580659.3791"}, {"2254258.9132", "580338.0045"},
    };
    SamplePolyline sample;
    for (const auto& [x, y] : coordinates) {
        sample.xTexts.append(QString::fromLatin1(x));
        sample.yTexts.append(QString::fromLatin1(y));
        sample.vertices.append(QPointF(QString::fromLatin1(x).toDouble(), QString::fromLatin1(y).toDouble()));
    }
    return sample;
}

} // namespace

const SamplePolyline& samplePolyline()
{
    // Built on the first call and kept until the program exits, so callers may hold the reference.
    static const SamplePolyline sample = makeSample();
    return sample;
}

double closedArea(const QList<QPointF>& vertices)
{
    // This also keeps front() from being called on an empty list.
    if (vertices.size() < 3)
        return 0.0;
    // Relative to the first vertex: the products of raw survey coordinates
    // (millions) would lose the decimals that the area keeps.
    const QPointF origin = vertices.front();
    double twiceArea = 0.0;
    for (qsizetype i = 0; i < vertices.size(); ++i) {
        const QPointF a = vertices[i] - origin;
        const QPointF b = vertices[(i + 1) % vertices.size()] - origin;
        twiceArea += a.x() * b.y() - b.x() * a.y();
    }
    // The sum's sign depends on the drawing direction. For (0,0), (2,0), (2,1) it is 2, giving
    // area 1.
    return std::abs(twiceArea) / 2.0;
}

double openLength(const QList<QPointF>& vertices)
{
    double length = 0.0;
    // Starting at 1 makes an empty or single-vertex list yield 0.
    for (qsizetype i = 1; i < vertices.size(); ++i) {
        const QPointF step = vertices[i] - vertices[i - 1];
        length += std::hypot(step.x(), step.y());
    }
    return length;
}
