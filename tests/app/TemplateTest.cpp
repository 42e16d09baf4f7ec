// Templates 102 and 100 as the layer builds them, the About box's keys, and
// the minimized window's icon.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <string>
#include <vector>

#include "app/VentrixDlg.h"
#include "platform/ui/qt/DialogFont.h"
#include "platform/ui/qt/Icons.h"
#include "tests/app/AppFixture.h"
#include "tests/ui/ModalRun.h"

using namespace ventrix;

namespace {

// Where each control must be, in pixels, for the dialog font: DejaVu Sans at
// 11 pixels (8 points at 96 per inch), whose base units are 7 x 13. The
// rectangles are the template's dialog units worked out by hand at that size.
struct ControlRow {
    const char* name;
    int id;  // IDC_STATIC rows are found by text
    const char* text;
    const char* qtClass;
    QRect pixels;
    bool tabStop;
};

QWidget* findControl(const CDialog& dlg, QDialog& window, const ControlRow& row) {
    if (row.id != IDC_STATIC) return WidgetOf(dlg, row.id);
    for (auto* label : window.findChildren<QLabel*>()) {
        if (row.text == nullptr ? !label->pixmap().isNull() : label->text() == row.text)
            return label;
    }
    return nullptr;
}

// The controls of a template in the order Tab visits them, from the first tab stop.
std::vector<QWidget*> tabOrder(QWidget* first) {
    std::vector<QWidget*> order{first};
    for (QWidget* w = first->nextInFocusChain(); w != first && order.size() < 10;
         w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus && w->isWindow() == false) order.push_back(w);
    }
    return order;
}

void expectTextFits(QWidget* widget, const QString& text) {
    int margin = qobject_cast<QPushButton*>(widget) ? 8 : 0;
    EXPECT_LE(QFontMetrics(widget->font()).horizontalAdvance(text) + margin, widget->width())
        << text.toStdString();
    EXPECT_LE(QFontMetrics(widget->font()).height(), widget->height()) << text.toStdString();
}

void checkControls(const CDialog& dlg, QDialog& window, const std::vector<ControlRow>& rows) {
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* widget = findControl(dlg, window, row);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(row.qtClass));
        const QRect& expected = row.pixels;
        EXPECT_EQ(widget->pos(), expected.topLeft());
        if (row.id == IDC_PORT_LIST) {
            EXPECT_EQ(widget->width(), expected.width());  // the height given includes the list
            EXPECT_LE(widget->height(), expected.height());
        } else if (row.text == nullptr && qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(widget->size(), QSize(32, 32));  // an icon control takes its icon's size
        } else {
            EXPECT_EQ(widget->size(), expected.size());
        }
        EXPECT_EQ((widget->focusPolicy() & Qt::TabFocus) != 0, row.tabStop);
        if (auto* button = qobject_cast<QPushButton*>(widget))
            expectTextFits(button, button->text());
        if (auto* label = qobject_cast<QLabel*>(widget); label && row.text)
            expectTextFits(label, label->text());
    }
}

class TemplateTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        mapRemainingPortsToNothing();
    }
};

}  // namespace

TEST_F(TemplateTest, MainDialogIsLaidOutFromTemplate102) {
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    RunModalWith(dlg, [&](QDialog& window) {
        // clang-format off
        checkControls(dlg, window,
            {{"Download", IDC_DOWNLOAD,  "Download", "QPushButton",  {338, 46, 93, 23},  true},
             {"Exit",     IDCANCEL,      "Exit",     "QPushButton",  {438, 46, 88, 23},  true},
             {"PortList", IDC_PORT_LIST, nullptr,    "QComboBox",    {75, 49, 110, 88},  true},
             {"Label",    IDC_STATIC,    "COM Port", "QLabel",       {12, 55, 54, 13},   false},
             {"Progress", IDC_PROGRESS,  nullptr,    "QProgressBar", {12, 11, 513, 23},  false}});
        // clang-format on
        EXPECT_EQ(window.size(), QSize(537, 80));
        EXPECT_EQ(window.minimumSize(), window.maximumSize());  // no sizing border
        EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);

        auto* download = qobject_cast<QPushButton*>(WidgetOf(dlg, IDC_DOWNLOAD));
        EXPECT_TRUE(download->isDefault());
        EXPECT_FALSE(qobject_cast<QPushButton*>(WidgetOf(dlg, IDCANCEL))->isDefault());
        auto* ports = qobject_cast<QComboBox*>(WidgetOf(dlg, IDC_PORT_LIST));
        EXPECT_FALSE(ports->isEditable());
        EXPECT_FALSE(qobject_cast<QProgressBar*>(WidgetOf(dlg, IDC_PROGRESS))->isTextVisible());
        EXPECT_EQ(tabOrder(download),
                  (std::vector<QWidget*>{download, WidgetOf(dlg, IDCANCEL), ports}));
    });
}

TEST_F(TemplateTest, AboutBoxIsLaidOutFromTemplate100WithFocusOnOk) {
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    RunModalWith(dlg, [&](QDialog& mainWindow) {
        QTimer::singleShot(0, [&] {
            QDialog* about = ActiveModal();
            ASSERT_NE(about, nullptr);
            ASSERT_NE(about, &mainWindow);
            EXPECT_EQ(about->windowTitle().toStdString(), "About Ventrix");
            EXPECT_EQ(about->parentWidget(), &mainWindow);
            EXPECT_TRUE(qobject_cast<QPushButton*>(about->focusWidget()) != nullptr);
            EXPECT_EQ(about->focusWidget()->property("text").toString().toStdString(), "OK");
            std::vector<std::string> texts;
            for (auto* label : about->findChildren<QLabel*>())
                texts.push_back(label->text().toStdString());
            EXPECT_NE(std::find(texts.begin(), texts.end(), "Ventrix Version 1.0"), texts.end());
            EXPECT_EQ(texts.size(), 3u);  // icon, version line, second line
            QTest::keyClick(about->focusWidget(), Qt::Key_Escape);
        });
        dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    });
}

TEST_F(TemplateTest, AboutBoxControlsFollowTemplate100) {
    CAboutBox about;
    RunModalWith(about, [&](QDialog& window) {
        // clang-format off
        checkControls(about, window,
            {{"Icon",       IDC_STATIC, nullptr,                          "QLabel",      {19, 28, 35, 33},  false},
             {"Version",    IDC_STATIC, "Ventrix Version 1.0",            "QLabel",      {70, 16, 208, 13}, false},
             {"SecondLine", IDC_STATIC, "Flight tracks from your logger", "QLabel",      {70, 41, 208, 13}, false},
             {"OK",         IDOK,       "OK",                             "QPushButton", {312, 11, 88, 23}, true}});
        // clang-format on
        EXPECT_EQ(window.size(), QSize(411, 89));
        EXPECT_TRUE(qobject_cast<QPushButton*>(WidgetOf(about, IDOK))->isDefault());
        EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    });
}

// Dialog units to pixels: a quarter of the base width across, an eighth of the
// base height down, each rounded half away from zero as Windows' MulDiv does.
struct ConversionCase {
    const char* name;
    int baseX, baseY;
    int x, y, cx, cy;  // dialog units
    QRect pixels;
};

// Names the row in test output.
inline void PrintTo(const ConversionCase& row, std::ostream* os) { *os << row.name; }

class DialogUnitsTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(DialogUnitsTest, ConvertsByTheFontsBaseUnits) {
    const ConversionCase& c = GetParam();
    DialogFont font;
    font.baseX = c.baseX;
    font.baseY = c.baseY;
    EXPECT_EQ(DialogUnitsToPixels(font, c.x, c.y, c.cx, c.cy), c.pixels);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fonts, DialogUnitsTest, testing::Values(
    // 193 * 6 / 4 = 289.5, 28 * 13 / 8 = 45.5, 53 * 6 / 4 = 79.5, 14 * 13 / 8 = 22.75
    ConversionCase{"Windows6By13",       6, 13, 193, 28, 53, 14,  QRect(290, 46, 80, 23)},
    // 307 * 7 / 4 = 537.25, 49 * 13 / 8 = 79.625
    ConversionCase{"DejaVu7By13",        7, 13, 0, 0, 307, 49,    QRect(0, 0, 537, 80)},
    // 2 * 7 / 4 = 3.5, 4 * 13 / 8 = 6.5, 6 * 7 / 4 = 10.5, 12 * 13 / 8 = 19.5
    ConversionCase{"HalvesRoundUp",      7, 13, 2, 4, 6, 12,      QRect(4, 7, 11, 20)},
    // -2 * 7 / 4 = -3.5, -4 * 13 / 8 = -6.5
    ConversionCase{"NegativeHalvesDown", 7, 13, -2, -4, 0, 0,     QRect(-4, -7, 0, 0)},
    // 1 * 5 / 4 = 1.25, 1 * 11 / 8 = 1.375
    ConversionCase{"BelowHalfRoundsDown", 5, 11, 1, 1, 1, 1,      QRect(1, 1, 1, 1)},
    // 307 * 9 / 4 = 690.75, 49 * 18 / 8 = 110.25
    ConversionCase{"Large9By18",         9, 18, 0, 0, 307, 49,    QRect(0, 0, 691, 110)}),
    [](const testing::TestParamInfo<ConversionCase>& row) { return std::string(row.param.name); });
// clang-format on

TEST_F(TemplateTest, AboutBoxClosesOnEnterAndOnEscAndOpensFreshEachTime) {
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    std::vector<QDialog*> boxes;
    RunModalWith(dlg, [&](QDialog&) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Enter}) {
            QTimer::singleShot(0, [&boxes, key] {
                QDialog* about = ActiveModal();
                boxes.push_back(about);
                if (about) QTest::keyClick(about->focusWidget(), key);
            });
            dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX, 0);  // returns once the box closed
        }
    });
    ASSERT_EQ(boxes.size(), 3u);
    for (QDialog* box : boxes) EXPECT_NE(box, nullptr);
}

struct PaintCase {
    const char* name;
    int width, height;
    int x, y;  // where the icon's top left lands
};

// Names the row in test output.
inline void PrintTo(const PaintCase& row, std::ostream* os) { *os << row.name; }

class MinimizedPaintTest : public TemplateTest, public testing::WithParamInterface<PaintCase> {};

// The minimized branch draws the 32 x 32 icon at ((w - 32 + 1) / 2, (h - 32 + 1) / 2),
// the division rounding toward zero.
TEST_P(MinimizedPaintTest, DrawsTheIconCentredInTheClientArea) {
    const PaintCase& c = GetParam();
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    RunModalWith(dlg, [&](QDialog& window) {
        window.setMinimumSize(0, 0);
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window.resize(c.width, c.height);
        window.setWindowState(Qt::WindowMinimized);
        ASSERT_TRUE(dlg.IsIconic());
        QPixmap shot(c.width, c.height);
        shot.fill(Qt::magenta);
        window.render(&shot, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        QImage painted = shot.toImage().convertToFormat(QImage::Format_RGB32);
        QImage icon = IconPixmap(theApp.LoadIcon(IDR_MAINFRAME), 32)
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
        int mismatches = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                int ix = x - c.x, iy = y - c.y;
                if (ix < 0 || iy < 0 || ix >= 32 || iy >= 32) continue;
                if (painted.pixel(x, y) != icon.pixel(ix, iy)) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0);
        window.setWindowState(Qt::WindowNoState);
    });
}

INSTANTIATE_TEST_SUITE_P(
    ClientSizes, MinimizedPaintTest,
    testing::Values(PaintCase{"Square36", 36, 36, 2, 2}, PaintCase{"Small20", 20, 20, -5, -5},
                    PaintCase{"Wide40By30", 40, 30, 4, 0}, PaintCase{"Large64By50", 64, 50, 16, 9}),
    [](const testing::TestParamInfo<PaintCase>& row) { return std::string(row.param.name); });

TEST_F(TemplateTest, DragIconIsTheApplicationIcon) {
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    RunModalWith(dlg, [&](QDialog&) {
        EXPECT_EQ(reinterpret_cast<HICON>(dlg.SendMessage(WM_QUERYDRAGICON)),
                  theApp.LoadIcon(IDR_MAINFRAME));
    });
}

TEST(IconResource, HasOpaque32And16PixelImagesIn16Colours) {
    RegisterResources(AfxGetResourceTable());
    HICON icon = FindIconResource(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    // The .ico directory: two entries, each 16 colours, 1 plane, 4 bits per pixel.
    ASSERT_GE(icon->size, 6u + 2 * 16u);
    EXPECT_EQ(icon->data[4], 2);
    for (int i = 0; i < 2; ++i) {
        const BYTE* entry = icon->data + 6 + 16 * i;
        SCOPED_TRACE(i);
        EXPECT_EQ(entry[0], i == 0 ? 32 : 16);
        EXPECT_EQ(entry[2], 16);
        EXPECT_EQ(entry[4] | entry[5] << 8, 1);
        EXPECT_EQ(entry[6] | entry[7] << 8, 4);
    }
    for (int size : {32, 16}) {
        QImage image = IconPixmap(icon, size).toImage();
        ASSERT_EQ(image.width(), size);
        bool opaque = true;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) opaque = opaque && qAlpha(image.pixel(x, y)) == 255;
        EXPECT_TRUE(opaque) << size;
    }
}

TEST(VersionResource, CarriesTheProjectVersion) {
    const VersionInfo* version = AfxGetResourceTable()->version;
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::vector<int>(version->fileVersion, version->fileVersion + 4),
              (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(std::vector<int>(version->productVersion, version->productVersion + 4),
              (std::vector<int>{1, 0, 0, 1}));
    std::vector<std::string> strings;
    for (int i = 0; i < version->stringCount; ++i) strings.emplace_back(version->strings[i].text);
    EXPECT_NE(std::find(strings.begin(), strings.end(), "FileVersion=1, 0, 0, 1"), strings.end());
    EXPECT_NE(std::find(strings.begin(), strings.end(), "ProductVersion=1, 0, 0, 1"),
              strings.end());
}
