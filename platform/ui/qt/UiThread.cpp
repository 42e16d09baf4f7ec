#include "platform/ui/qt/UiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace ventrix {

LRESULT RunOnUiThread(const std::function<LRESULT()>& operation) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) return operation();
    LRESULT result = 0;
    QMetaObject::invokeMethod(
        app, [&result, &operation] { result = operation(); }, Qt::BlockingQueuedConnection);
    return result;
}

}  // namespace ventrix
