#include "platform/ui/qt/Controls.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <algorithm>

#include "platform/ui/Resources.h"
#include "platform/ui/qt/AccessibleComboBox.h"
#include "platform/ui/qt/Icons.h"
#include "platform/ui/qt/UiThread.h"

namespace ventrix {

namespace {

constexpr int kIconSize = 32;

QString textOf(LPARAM lParam) { return QString::fromLatin1(reinterpret_cast<LPCTSTR>(lParam)); }

// A progress bar in the error state, drawn by a style sheet so that every
// style shows its red, not only those that take the palette's highlight.
QString errorBarStyle() {
    const QColor red(static_cast<int>(kErrorBarColour & 0xFF),
                     static_cast<int>((kErrorBarColour >> 8) & 0xFF),
                     static_cast<int>((kErrorBarColour >> 16) & 0xFF));
    return QStringLiteral(
               "QProgressBar { border: 1px solid #8a8a8a; background: #f0f0f0; }"
               "QProgressBar::chunk { background-color: %1; }")
        .arg(red.name());
}

class QtButton : public QtControl {
  public:
    using QtControl::QtControl;

  protected:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        auto* button = static_cast<QPushButton*>(widget());
        switch (message) {
            case WM_SETTEXT:
                button->setText(textOf(lParam));
                return TRUE;
            case BM_CLICK:
                button->click();
                return 0;
            default:
                return QtControl::handle(message, wParam, lParam);
        }
    }
};

class QtComboBox : public QtControl {
  public:
    using QtControl::QtControl;

  protected:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        auto* combo = static_cast<QComboBox*>(widget());
        int index = static_cast<int>(wParam);
        switch (message) {
            case CB_ADDSTRING:
                combo->addItem(textOf(lParam));
                if (combo->count() == 1) combo->setCurrentIndex(-1);  // adding selects nothing
                return combo->count() - 1;
            case CB_GETCOUNT:
                return combo->count();
            case CB_GETCURSEL:
                return combo->currentIndex() < 0 ? CB_ERR : combo->currentIndex();
            case CB_SETCURSEL:
                combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
                return combo->currentIndex() < 0 ? CB_ERR : index;
            case CB_GETLBTEXT:
                if (index < 0 || index >= combo->count()) return CB_ERR;
                *reinterpret_cast<CString*>(lParam) = CString(combo->itemText(index).toStdString());
                return combo->itemText(index).size();
            default:
                return QtControl::handle(message, wParam, lParam);
        }
    }
};

// Keeps the position as set, as the job sets it, and shows it within the range.
class QtProgress : public QtControl {
  public:
    using QtControl::QtControl;

  protected:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        auto* bar = static_cast<QProgressBar*>(widget());
        switch (message) {
            case PBM_SETRANGE: {
                auto range = static_cast<std::uint32_t>(lParam);
                lower_ = static_cast<short>(range & 0xFFFF);
                upper_ = static_cast<short>(range >> 16);
                bar->setRange(lower_, std::max<int>(lower_, upper_));
                show(bar);
                return 0;
            }
            case PBM_SETPOS: {
                int previous = position_;
                position_ = static_cast<int>(wParam);
                show(bar);
                return previous;
            }
            case PBM_GETPOS:
                return position_;
            case PBM_SETSTATE: {
                int previous = state_;
                state_ = static_cast<int>(wParam);
                bar->setStyleSheet(state_ == PBST_ERROR ? errorBarStyle() : QString());
                return previous;
            }
            case PBM_GETSTATE:
                return state_;
            default:
                return QtControl::handle(message, wParam, lParam);
        }
    }

  private:
    void show(QProgressBar* bar) const {
        bar->setValue(std::clamp(position_, bar->minimum(), bar->maximum()));
    }

    int lower_ = 0;
    int upper_ = 100;
    int position_ = 0;
    int state_ = PBST_NORMAL;
};

class QtStatic : public QtControl {
  public:
    using QtControl::QtControl;

  protected:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SETTEXT) {
            static_cast<QLabel*>(widget())->setText(textOf(lParam));
            return TRUE;
        }
        return QtControl::handle(message, wParam, lParam);
    }
};

Qt::FocusPolicy focusPolicy(const DialogItemTemplate& item) {
    return (item.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus;
}

QWidget* createButton(const DialogItemTemplate& item, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(item.text ? item.text : ""), parent);
    // The dialog manager, not Qt's dialog, decides which button Enter presses.
    button->setAutoDefault(false);
    button->setDefault((item.style & 0xF) == BS_DEFPUSHBUTTON);
    button->setFocusPolicy(focusPolicy(item));
    return button;
}

QWidget* createComboBox(const DialogItemTemplate& item, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    UseLabelNamedComboBox(combo);
    combo->setEditable(false);  // a drop-down list; entries stay in the order added
    combo->setFocusPolicy(focusPolicy(item));
    return combo;
}

QWidget* createStatic(const DialogItemTemplate& item, QWidget* parent) {
    auto* label = new QLabel(parent);
    if ((item.style & 0x1F) == SS_ICON) {
        label->setPixmap(IconPixmap(FindIconResource(item.iconId), kIconSize));
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setText(QString::fromLatin1(item.text ? item.text : ""));
    }
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

QWidget* createProgress(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);  // a progress bar shows no text
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
}

// An icon control sizes itself to its icon; a closed combo box is as tall as
// its text needs (the template's height includes the dropped-down list).
QRect placement(const DialogItemTemplate& item, QWidget* widget, QRect box) {
    if (item.windowClass == WindowClass::Static && (item.style & 0x1F) == SS_ICON) {
        box.setSize(QSize(kIconSize, kIconSize));
    } else if (item.windowClass == WindowClass::ComboBox) {
        auto* combo = static_cast<QComboBox*>(widget);
        int closedHeight = std::min(box.height(), combo->sizeHint().height());
        int rowHeight = std::max(1, combo->fontMetrics().height() + 2);
        combo->setMaxVisibleItems(std::max(1, (box.height() - closedHeight) / rowHeight));
        box.setHeight(closedHeight);
    }
    return box;
}

}  // namespace

QtControl::QtControl(const DialogItemTemplate& item, QWidget* widget)
    : windowClass_(item.windowClass), id_(item.id), style_(item.style), widget_(widget) {}

LRESULT QtControl::send(UINT message, WPARAM wParam, LPARAM lParam) {
    return RunOnUiThread([this, message, wParam, lParam]() -> LRESULT {
        return widget_ ? handle(message, wParam, lParam) : 0;
    });
}

LRESULT QtControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ENABLE: {
            BOOL wasDisabled = widget_->isEnabled() ? FALSE : TRUE;
            auto* keeper = dynamic_cast<FocusKeeper*>(widget_->window());
            bool focused = widget_->window()->focusWidget() == widget_;
            if (wParam == 0 && focused && keeper != nullptr) keeper->holdFocus(widget_);
            widget_->setEnabled(wParam != 0);
            if (wParam != 0 && keeper != nullptr) keeper->returnFocus(widget_);
            return wasDisabled;
        }
        case WM_USER_ISENABLED:
            return widget_->isEnabled() ? TRUE : FALSE;
        case WM_USER_SETACCNAME:
            widget_->setAccessibleName(QString::fromUtf8(reinterpret_cast<LPCTSTR>(lParam)));
            return 0;
        case WM_USER_SETDESCRIPTION: {
            // The text is plain: the tooltip gets it as rich text of its own,
            // so that markup in a name taken from the line stays text.
            QString text = QString::fromUtf8(reinterpret_cast<LPCTSTR>(lParam));
            widget_->setToolTip(text.isEmpty() ? QString() : Qt::convertFromPlainText(text));
            widget_->setAccessibleDescription(text);
            return 0;
        }
        default:
            return 0;
    }
}

std::unique_ptr<QtControl> CreateControl(const DialogItemTemplate& item, QWidget* parent,
                                         const DialogFont& font) {
    QRect box = DialogUnitsToPixels(font, item.x, item.y, item.cx, item.cy);
    QWidget* widget = nullptr;
    std::unique_ptr<QtControl> control;
    switch (item.windowClass) {
        case WindowClass::Button:
            widget = createButton(item, parent);
            control = std::make_unique<QtButton>(item, widget);
            break;
        case WindowClass::ComboBox:
            widget = createComboBox(item, parent);
            control = std::make_unique<QtComboBox>(item, widget);
            break;
        case WindowClass::Static:
            widget = createStatic(item, parent);
            control = std::make_unique<QtStatic>(item, widget);
            break;
        case WindowClass::Progress:
            widget = createProgress(parent);
            control = std::make_unique<QtProgress>(item, widget);
            break;
        case WindowClass::Window:
            return nullptr;
    }
    widget->setFont(font.textFont);
    widget->setGeometry(placement(item, widget, box));
    widget->setVisible((item.style & WS_VISIBLE) != 0);
    return control;
}

}  // namespace ventrix
