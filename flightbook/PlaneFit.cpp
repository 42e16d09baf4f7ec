#include "flightbook/PlaneFit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ventrix {

PlaneFit::PlaneFit(const std::vector<PlanePlace>& places, double width, double height,
                   double margin)
    : width_(width), height_(height) {
    if (places.empty()) return;
    double minLon = INFINITY, maxLon = -INFINITY, minLat = INFINITY, maxLat = -INFINITY;
    double meanLat = 0;
    int n = 0;
    for (const PlanePlace& place : places) {
        minLon = std::min(minLon, place.longitude), maxLon = std::max(maxLon, place.longitude);
        minLat = std::min(minLat, place.latitude), maxLat = std::max(maxLat, place.latitude);
        meanLat += (place.latitude - meanLat) / ++n;
    }
    centreLongitude_ = minLon / 2 + maxLon / 2;
    centreLatitude_ = minLat / 2 + maxLat / 2;
    xFactor_ = std::fabs(std::cos(meanLat * std::numbers::pi / 180.0));
    const double extentX = (maxLon - minLon) * xFactor_, extentY = maxLat - minLat;
    double scale = INFINITY;
    if (extentX > 0) scale = std::min(scale, (width - 2 * margin) / extentX);
    if (extentY > 0) scale = std::min(scale, (height - 2 * margin) / extentY);
    unitsPerDegree_ = std::isfinite(scale) ? scale : 0;
}

double PlaneFit::X(double longitude) const {
    return width_ / 2 + (longitude - centreLongitude_) * xFactor_ * unitsPerDegree_;
}

double PlaneFit::Y(double latitude) const {
    return height_ / 2 - (latitude - centreLatitude_) * unitsPerDegree_;
}

}  // namespace ventrix
