// Driving a modal dialog from a test: the test's steps run inside the
// dialog's own modal run (as a user's input would), and whatever they leave
// open is closed afterwards so the run always ends.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Thread.h"
#include "platform/ui/qt/DialogWindow.h"

namespace ventrix {

inline QWidget* WidgetOf(const CDialog& dialog, int id) {
    CWnd* item = dialog.GetDlgItem(id);
    return item ? AfxWidgetOf(item->m_hWnd) : nullptr;
}

inline QDialog* DialogWidgetOf(const CDialog& dialog) {
    return qobject_cast<QDialog*>(AfxWidgetOf(dialog.m_hWnd));
}

// Processes events until done() holds or timeout passes; returns done().
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return QTest::qWaitFor(done, static_cast<int>(timeout.count()));
}

// The modal dialog above the one given, e.g. an About box opened from it.
inline QDialog* ActiveModal() { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }

// Runs dialog modally with steps running inside the run; ends the run with
// IDCANCEL if the steps left it open. Worker threads must be done first: a
// main dialog that closes with a job running ends the process.
inline INT_PTR RunModalWith(CDialog& dialog, const std::function<void(QDialog&)>& steps) {
    QTimer::singleShot(0, [&dialog, &steps] {
        QDialog* widget = DialogWidgetOf(dialog);
        if (widget != nullptr) steps(*widget);
        WaitFor([] { return AfxRunningThreadCount() == 0; });
        if (AfxRunningThreadCount() != 0) {
            ADD_FAILURE() << "a worker thread still runs; ending the test program";
            std::abort();
        }
        dialog.EndDialog(IDCANCEL);
    });
    return dialog.DoModal();
}

}  // namespace ventrix
