#pragma once

#include "services/InternetHeaders.h"

#include <QByteArray>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <cstdint>

class QAuthenticator;
class QNetworkAccessManager;
class QNetworkReply;

// An asynchronous HTTP client of one request at a time, whose progress and outcome
// arrive as the events below on the thread that owns it.
//
// A request ends either with PageReceived (whatever the HTTP status: a 404 page is a
// page) or with Error and one of the socket codes. Only http and https addresses are
// asked; TLS certificates are verified; redirects are not followed (a 3xx reply is a
// page). A reply body is limited in size and a transfer that stalls ends in an error,
// so a server can neither fill the memory nor hold a request open for ever.
class HTTPSocket : public QObject {
    Q_OBJECT

public:
    // Socket codes of the Error event.
    static constexpr std::int32_t kLostConnection = 102; // refused, cut short, timed out
    static constexpr std::int32_t kNameResolution = 103;
    static constexpr std::int32_t kReplyTooLarge = 109;
    // Any other failure (TLS, proxy, an address that cannot be asked): this plus the
    // network library's error number.
    static constexpr std::int32_t kOtherErrorBase = 1000;

    static constexpr qint64 kMaxBodyBytes = 1024 * 1024;
    static constexpr int kDefaultTransferTimeoutMs = 30000;

    explicit HTTPSocket(QObject* parent = nullptr);
    ~HTTPSocket() override;
    HTTPSocket(const HTTPSocket&) = delete;
    HTTPSocket& operator=(const HTTPSocket&) = delete;

    // The proxy of the next request: used when the address is not empty and the port is
    // 1 to 65535; otherwise the request goes straight to the server.
    QString HTTPProxyAddress;
    std::int32_t HTTPProxyPort = 0;
    // Whether waiting lets other work run; a request never blocks here, so it changes
    // nothing.
    bool Yield = false;

    // Starts a request and returns at once; a request still under way is dropped
    // without an event.
    void Get(const QUrl& url);
    void Post(const QUrl& url, const QByteArray& contentType, const QByteArray& body);

    // True from the start of a request until its page or its error.
    [[nodiscard]] virtual bool IsConnected() const;
    // Drops the request under way, which ends with Error kLostConnection.
    virtual void Disconnect();
    // Drops the request under way without an event, and the idle connections.
    virtual void Close();
    // The code of the last Error; 0 before any.
    [[nodiscard]] std::int32_t LastErrorCode() const { return lastErrorCode_; }

    // How long a request may go without receiving anything before it fails.
    void setTransferTimeoutMs(int timeoutMs) { transferTimeoutMs_ = timeoutMs; }

protected:
    // The events. The arguments are those of the reply; progress counts body bytes.
    virtual bool Event_AuthenticationRequired(
        const InternetHeaders& headers, QString& name, QString& password);
    virtual void Event_Connected() { }
    // Never raised: this socket offers no download into a file.
    virtual void Event_DownloadComplete(const QString& url, std::int32_t httpStatus,
        const InternetHeaders& headers, const QFileInfo& file);
    virtual void Event_Error(std::int32_t code);
    virtual void Event_HeadersReceived(const InternetHeaders& headers, std::int32_t httpStatus);
    virtual void Event_PageReceived(const QString& url, std::int32_t httpStatus,
        const InternetHeaders& headers, const QByteArray& content);
    // totalBytes is the reply's Content-Length, 0 when it gives none.
    virtual void Event_ReceiveProgress(
        std::int32_t bytesReceived, std::int32_t totalBytes, const QByteArray& data);
    virtual bool Event_SendProgress(std::int32_t bytesSent, std::int32_t bytesLeft);

private:
    void start(const QUrl& url, const QByteArray& verb, const QByteArray& body,
        const QByteArray& contentType);
    void applyProxy();
    void onHeaders();
    void onReadyRead();
    void onFinished();
    void onUploadProgress(qint64 sent, qint64 total);
    void onAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
    // Ends the request under way with the code: it aborts the reply, whose finish then
    // raises Error.
    void failWith(std::int32_t code);
    // Forgets the request under way without raising anything.
    void dropReply();
    void raiseError(std::int32_t code);

    QNetworkAccessManager* manager_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QTimer idleTimer_;
    int transferTimeoutMs_ = kDefaultTransferTimeoutMs;
    bool connected_ = false;
    bool headersRaised_ = false;
    QByteArray body_;
    std::int32_t totalBytes_ = 0;
    // The code a request that this socket ended itself fails with.
    std::int32_t pendingFailure_ = 0;
    std::int32_t lastErrorCode_ = 0;
};
