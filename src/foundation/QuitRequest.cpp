#include "foundation/QuitRequest.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace {

class ApplicationQuitRequester final : public QuitRequester {
public:
    void requestQuit() override
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr) {
            return;
        }
        QMetaObject::invokeMethod(
            app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    }
};

QuitRequester*& installedRequester()
{
    static QuitRequester* requester = nullptr;
    return requester;
}

} // namespace

QuitRequester& QuitRequester::current()
{
    static ApplicationQuitRequester application;
    QuitRequester* installed = installedRequester();
    return installed != nullptr ? *installed : application;
}

QuitRequester* QuitRequester::install(QuitRequester* requester)
{
    return std::exchange(installedRequester(), requester);
}

void requestApplicationQuit()
{
    QuitRequester::current().requestQuit();
}
