// What an HDC stands for in this layer: the painter of a paint in progress.
#pragma once

class QPainter;

struct DeviceContext {
    QPainter* painter = nullptr;
};
