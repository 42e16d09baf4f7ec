// The view from above that the report's drawings share: over a region of a
// few hundred kilometres an equirectangular projection with x scaled by the
// cosine of the mean latitude keeps the shapes a pilot recognises, and one
// scale for both axes, fitting the places' box into the canvas, keeps the
// aspect.
#pragma once

#include <vector>

namespace ventrix {

struct PlanePlace {
    double longitude;  // continuous over the places: no jump of 360 degrees between them
    double latitude;
};

class PlaneFit {
  public:
    // No places: everything at the canvas's centre.
    PlaneFit(const std::vector<PlanePlace>& places, double width, double height, double margin);

    double X(double longitude) const;
    double Y(double latitude) const;
    // 0 when the places have no extent (one place, or all at one).
    double UnitsPerDegree() const { return unitsPerDegree_; }

  private:
    double width_, height_;
    double centreLongitude_ = 0, centreLatitude_ = 0, xFactor_ = 1, unitsPerDegree_ = 0;
};

}  // namespace ventrix
