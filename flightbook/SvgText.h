// What both drawings of the report write: coordinates rounded to a tenth of a
// unit (finer than any screen or printer shows them at the page's sizes, and
// a page of a thousand flights stays a few megabytes), and the ticks of an
// axis or a scale bar.
#pragma once

#include <string>

namespace ventrix {

// x rounded to a tenth, without a trailing ".0"; the caller holds a CLocaleScope.
std::string SvgNumber(double x);

// Appends "x,y " to out.
void AppendSvgPoint(std::string& out, double x, double y);

// The step of about span / ticks that is 1, 2 or 5 times a power of ten: where
// an axis puts its labelled ticks. span above 0.
double NiceStep(double span, int ticks);

}  // namespace ventrix
