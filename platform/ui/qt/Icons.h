// Icon resources (.ico bytes) as Qt images, decoded once per icon.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "platform/ui/Handles.h"

namespace ventrix {

// Every image of the icon; an empty icon for nullptr or undecodable data.
QIcon IconOf(HICON hIcon);
// The image of the icon closest to size x size pixels, scaled to it if none matches.
QPixmap IconPixmap(HICON hIcon, int size);

}  // namespace ventrix
