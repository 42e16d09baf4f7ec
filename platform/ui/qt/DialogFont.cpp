#include "platform/ui/qt/DialogFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <cstdlib>

namespace ventrix {

namespace {

// Windows sizes fonts at 96 pixels per inch; Qt scales logical pixels itself.
constexpr int kLogicalDpi = 96;
constexpr int kSmallestTextPixels = 7;

QFont templateFont(const DialogTemplate& tmpl) {
    QFont font;
    if (tmpl.typeface != nullptr && QFontDatabase::hasFamily(tmpl.typeface)) {
        font.setFamily(tmpl.typeface);
    } else {
        font.setStyleHint(QFont::SansSerif);
        font.setFamilies(QStringList{QStringLiteral("Sans Serif"), QStringLiteral("DejaVu Sans")});
    }
    font.setPixelSize(MulDiv(tmpl.pointSize ? tmpl.pointSize : 8, kLogicalDpi, 72));
    font.setWeight(tmpl.weight >= 700 ? QFont::Bold : QFont::Normal);
    font.setItalic(tmpl.italic != 0);
    return font;
}

// The average width as Windows measures it: the letters a-z and A-Z.
int averageCharWidth(const QFont& font) {
    int width = QFontMetrics(font).horizontalAdvance(
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    return (width / 26 + 1) / 2;
}

bool textFits(const DialogItemTemplate& item, const QFontMetrics& metrics, const QRect& box) {
    if (item.text == nullptr || item.iconId != 0) return true;
    int width = metrics.horizontalAdvance(QString::fromLatin1(item.text));
    switch (item.windowClass) {
        case WindowClass::Button:
            return width + kButtonTextMargin <= box.width() && metrics.height() < box.height();
        case WindowClass::Static:
            return width <= box.width() && metrics.height() <= box.height();
        default:
            return true;
    }
}

bool allTextsFit(const DialogTemplate& tmpl, const DialogFont& font, const QFont& textFont) {
    QFontMetrics metrics(textFont);
    for (int i = 0; i < tmpl.itemCount; ++i) {
        const DialogItemTemplate& item = tmpl.items[i];
        if (!textFits(item, metrics, DialogUnitsToPixels(font, item.x, item.y, item.cx, item.cy)))
            return false;
    }
    return true;
}

}  // namespace

}  // namespace ventrix

int MulDiv(int a, int b, int c) {
    long long product = static_cast<long long>(a) * b;
    long long divisor = c;
    long long magnitude = (std::llabs(product) + std::llabs(divisor) / 2) / std::llabs(divisor);
    return static_cast<int>(((product < 0) != (divisor < 0)) ? -magnitude : magnitude);
}

namespace ventrix {

DialogFont ChooseDialogFont(const DialogTemplate& tmpl) {
    DialogFont font;
    font.layoutFont = templateFont(tmpl);
    font.baseX = averageCharWidth(font.layoutFont);
    font.baseY = QFontMetrics(font.layoutFont).height();
    font.textFont = font.layoutFont;
    while (!allTextsFit(tmpl, font, font.textFont) &&
           font.textFont.pixelSize() > kSmallestTextPixels) {
        font.textFont.setPixelSize(font.textFont.pixelSize() - 1);
    }
    return font;
}

QRect DialogUnitsToPixels(const DialogFont& font, int x, int y, int cx, int cy) {
    return QRect(MulDiv(x, font.baseX, 4), MulDiv(y, font.baseY, 8), MulDiv(cx, font.baseX, 4),
                 MulDiv(cy, font.baseY, 8));
}

}  // namespace ventrix
