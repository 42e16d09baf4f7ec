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
#include "platform/ui/qt/Icons.h"
#include "tests/app/AppFixture.h"
#include "tests/ui/ModalRun.h"

namespace {

struct ControlRow {
    const char* name;
    int id;  // IDC_STATIC rows are found by text
    const char* text;
    const char* qtClass;
    int x, y, cx, cy;  // dialog units
    bool tabStop;
};

QRect pixels(const CDialog& dlg, int x, int y, int cx, int cy) {
    RECT r{x, y, x + cx, y + cy};
    dlg.MapDialogRect(&r);
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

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
        QRect expected = pixels(dlg, row.x, row.y, row.cx, row.cy);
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
        checkControls(dlg, window,
                      {{"Download", IDC_DOWNLOAD, "Download", "QPushButton", 193, 28, 53, 14, true},
                       {"Exit", IDCANCEL, "Exit", "QPushButton", 250, 28, 50, 14, true},
                       {"PortList", IDC_PORT_LIST, nullptr, "QComboBox", 43, 30, 63, 54, true},
                       {"Label", IDC_STATIC, "COM Port", "QLabel", 7, 34, 31, 8, false},
                       {"Progress", IDC_PROGRESS, nullptr, "QProgressBar", 7, 7, 293, 14, false}});
        EXPECT_EQ(window.size(), pixels(dlg, 0, 0, 307, 49).size());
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
        checkControls(
            about, window,
            {{"Icon", IDC_STATIC, nullptr, "QLabel", 11, 17, 20, 20, false},
             {"Version", IDC_STATIC, "Ventrix Version 1.0", "QLabel", 40, 10, 119, 8, false},
             {"SecondLine", IDC_STATIC, "Flight tracks from your logger", "QLabel", 40, 25, 119, 8,
              false},
             {"OK", IDOK, "OK", "QPushButton", 178, 7, 50, 14, true}});
        EXPECT_EQ(window.size(), pixels(about, 0, 0, 235, 55).size());
        EXPECT_TRUE(qobject_cast<QPushButton*>(WidgetOf(about, IDOK))->isDefault());
        EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    });
}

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
