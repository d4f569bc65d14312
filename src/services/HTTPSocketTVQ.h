#pragma once

#include "services/HTTPSocket.h"

#include <functional>

// The base of the program's HTTP clients. It passes each event of the socket on, with
// the same arguments, to the same-named event below, which a subclass overrides or the
// window that holds the socket attaches a handler to, until CloseTVQ tears the socket
// down for good: from then on nothing reaches a handler, so a reply that arrives while
// its window closes, or after its owner let it go, has no effect.
class HTTPSocketTVQ : public HTTPSocket {
    Q_OBJECT

public:
    // What the holding window attaches to the events; an empty handler is not attached.
    struct Handlers {
        std::function<bool(const InternetHeaders& headers, QString& name, QString& password)>
            AuthenticationRequired;
        std::function<void()> Connected;
        std::function<void(const QString& url, std::int32_t httpStatus,
            const InternetHeaders& headers, const QFileInfo& file)>
            DownloadComplete;
        std::function<void(std::int32_t code)> Error;
        std::function<void(const InternetHeaders& headers, std::int32_t httpStatus)>
            HeadersReceived;
        std::function<void(const QString& url, std::int32_t httpStatus,
            const InternetHeaders& headers, const QByteArray& content)>
            PageReceived;
        std::function<void(
            std::int32_t bytesReceived, std::int32_t totalBytes, const QByteArray& data)>
            ReceiveProgress;
        std::function<bool(std::int32_t bytesSent, std::int32_t bytesLeft)> SendProgress;
    };

    explicit HTTPSocketTVQ(QObject* parent = nullptr);
    ~HTTPSocketTVQ() override;

    Handlers handlers;

    // Tears the socket down: no event is passed on from here on, a request under way is
    // dropped and the socket is closed.
    void CloseTVQ();

protected:
    // The socket's events, as handlers of the socket; each passes its event on while the
    // socket is live. AuthenticationRequired and SendProgress answer false otherwise.
    bool Event_AuthenticationRequired(
        const InternetHeaders& headers, QString& name, QString& password) final;
    void Event_Connected() final;
    void Event_DownloadComplete(const QString& url, std::int32_t httpStatus,
        const InternetHeaders& headers, const QFileInfo& file) final;
    void Event_Error(std::int32_t code) final;
    void Event_HeadersReceived(const InternetHeaders& headers, std::int32_t httpStatus) final;
    void Event_PageReceived(const QString& url, std::int32_t httpStatus,
        const InternetHeaders& headers, const QByteArray& content) final;
    void Event_ReceiveProgress(
        std::int32_t bytesReceived, std::int32_t totalBytes, const QByteArray& data) final;
    bool Event_SendProgress(std::int32_t bytesSent, std::int32_t bytesLeft) final;

    // The events passed on, for subclasses; each calls the attached handler, if any.
    virtual bool AuthenticationRequired(
        const InternetHeaders& headers, QString& name, QString& password);
    virtual void Connected();
    virtual void DownloadComplete(const QString& url, std::int32_t httpStatus,
        const InternetHeaders& headers, const QFileInfo& file);
    virtual void Error(std::int32_t code);
    virtual void HeadersReceived(const InternetHeaders& headers, std::int32_t httpStatus);
    virtual void PageReceived(const QString& url, std::int32_t httpStatus,
        const InternetHeaders& headers, const QByteArray& content);
    virtual void ReceiveProgress(
        std::int32_t bytesReceived, std::int32_t totalBytes, const QByteArray& data);
    virtual bool SendProgress(std::int32_t bytesSent, std::int32_t bytesLeft);

private:
    bool WillBeDestroyed = false;
};
