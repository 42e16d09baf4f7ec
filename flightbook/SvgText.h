// What both drawings of the report write: coordinates rounded to a tenth of a
// unit (finer than any screen or printer shows them at the page's sizes, and
// a page of a thousand flights stays a few megabytes), and the ticks of an
// axis or a scale bar.
#pragma once

#include "flightbook/Html.h"

namespace ventrix {

// x rounded to a tenth, without a trailing ".0"; the caller holds a CLocaleScope.
Html SvgNumber(double x);

// "x,y": a point of a path or a polyline.
Html SvgPoint(double x, double y);

// The step of about span / ticks that is 1, 2 or 5 times a power of ten: where
// an axis puts its labelled ticks. span above 0.
double NiceStep(double span, int ticks);

}  // namespace ventrix
