/*
 * Runs requests through Qt's network access manager and turns the reply's signals into calls of
 * the virtual Event_ methods. Get and Post go through start, which drops the previous reply,
 * resets the per-request state and connects the new one; onHeaders, onReadyRead and onFinished
 * then carry it to its end. reply_ marks the current request and is cleared before the final
 * event. A handler may start another request or delete the socket, so code that goes on after an
 * event checks for both.
 */
#include "services/HTTPSocket.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

std::int32_t clampedInt32(qint64 value)
{
    return static_cast<std::int32_t>(
        std::clamp<qint64>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// Failures that the network library reports for a reply that did arrive whole: the
// reply is a page with its HTTP status here.
bool isHttpStatusError(QNetworkReply::NetworkError error)
{
    // A 404 comes as a content error, a 400 as ProtocolInvalidOperationError and a 500 as
    // InternalServerError, so all three are pages. A proxy's 407 lies outside these ranges and
    // ends as an error.
    const int value = error;
    return (value >= QNetworkReply::ContentAccessDenied
               && value <= QNetworkReply::UnknownContentError)
        || error == QNetworkReply::ProtocolInvalidOperationError
        || (value >= QNetworkReply::InternalServerError
            && value <= QNetworkReply::UnknownServerError);
}

std::int32_t socketCode(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return HTTPSocket::kNameResolution;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
        return HTTPSocket::kLostConnection;
    default:
        // A failed TLS handshake is number 6 in Qt, which gives 1006.
        return HTTPSocket::kOtherErrorBase + static_cast<std::int32_t>(error);
    }
}

InternetHeaders headersOf(const QNetworkReply& reply)
{
    return InternetHeaders(reply.rawHeaderPairs());
}

std::int32_t statusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

HTTPSocket::HTTPSocket(QObject* parent)
    : QObject(parent)
    , manager_(new QNetworkAccessManager(this))
{
    // The system's proxy is what the caller sets; the library's own lookup is never asked.
    manager_->setProxy(QNetworkProxy::NoProxy);
    idleTimer_.setSingleShot(true);
    connect(&idleTimer_, &QTimer::timeout, this, [this] { failWith(kLostConnection); });
    connect(manager_, &QNetworkAccessManager::authenticationRequired, this,
        &HTTPSocket::onAuthenticationRequired);
}

HTTPSocket::~HTTPSocket()
{
    dropReply();
}

bool HTTPSocket::Event_AuthenticationRequired(const InternetHeaders&, QString&, QString&)
{
    return false;
}

void HTTPSocket::Event_DownloadComplete(
    const QString&, std::int32_t, const InternetHeaders&, const QFileInfo&)
{ }

void HTTPSocket::Event_Error(std::int32_t) { }

void HTTPSocket::Event_HeadersReceived(const InternetHeaders&, std::int32_t) { }

void HTTPSocket::Event_PageReceived(
    const QString&, std::int32_t, const InternetHeaders&, const QByteArray&)
{ }

void HTTPSocket::Event_ReceiveProgress(std::int32_t, std::int32_t, const QByteArray&) { }

bool HTTPSocket::Event_SendProgress(std::int32_t, std::int32_t)
{
    return false;
}

void HTTPSocket::Get(const QUrl& url)
{
    start(url, QByteArrayLiteral("GET"), {}, {});
}

void HTTPSocket::Post(const QUrl& url, const QByteArray& contentType, const QByteArray& body)
{
    start(url, QByteArrayLiteral("POST"), body, contentType);
}

bool HTTPSocket::IsConnected() const
{
    return connected_;
}

void HTTPSocket::Disconnect()
{
    if (reply_) {
        failWith(kLostConnection);
    }
}

void HTTPSocket::Close()
{
    dropReply();
    manager_->clearConnectionCache();
}

void HTTPSocket::start(
    const QUrl& url, const QByteArray& verb, const QByteArray& body, const QByteArray& contentType)
{
    // This comes before the resets because it clears connected_. A pendingFailure_ left from the
    // previous request would turn the new reply into an error.
    dropReply();
    connected_ = true;
    headersRaised_ = false;
    body_.clear();
    totalBytes_ = 0;
    pendingFailure_ = 0;

    // The library would also read local files and other schemes; a request only ever
    // goes to a web server.
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        // The error waits for the event loop so that it does not arrive inside Get or Post. After
        // a Close connected_ is false, and after a new valid request reply_ is set, so the stale
        // error stays silent.
        QTimer::singleShot(0, this, [this, self = QPointer<HTTPSocket>(this)] {
            if (self && connected_ && !reply_) {
                connected_ = false;
                raiseError(kOtherErrorBase + QNetworkReply::ProtocolUnknownError);
            }
        });
        return;
    }

    applyProxy();
    QNetworkRequest request(url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!contentType.isEmpty()) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    }
    QNetworkReply* reply = verb == "POST" ? manager_->post(request, body) : manager_->get(request);
    reply_ = reply;
    // These connections compare their own reply with reply_, so a late signal of a replaced reply
    // cannot act on its successor.
    connect(reply, &QNetworkReply::requestSent, this, [this, reply] {
        if (reply == reply_) {
            Event_Connected();
        }
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        if (reply == reply_) {
            onHeaders();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply == reply_) {
            onReadyRead();
        }
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this, reply](qint64 sent, qint64 total) {
        if (reply == reply_) {
            onUploadProgress(sent, total);
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (reply == reply_) {
            onFinished();
        }
    });
    // The wait starts here and not at the first byte, so a server that never answers also ends in
    // kLostConnection, after 30000 ms by default.
    idleTimer_.start(transferTimeoutMs_);
}

void HTTPSocket::applyProxy()
{
    if (!HTTPProxyAddress.isEmpty() && HTTPProxyPort >= 1 && HTTPProxyPort <= 65535) {
        manager_->setProxy(QNetworkProxy(
            QNetworkProxy::HttpProxy, HTTPProxyAddress, static_cast<quint16>(HTTPProxyPort)));
    } else {
        manager_->setProxy(QNetworkProxy::NoProxy);
    }
}

void HTTPSocket::onHeaders()
{
    QNetworkReply* const reply = reply_;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The signal can come before there is a status, and onReadyRead calls this too; the flag keeps
    // HeadersReceived to one per request.
    if (headersRaised_ || !status.isValid()) {
        return;
    }
    headersRaised_ = true;
    idleTimer_.start(transferTimeoutMs_);
    bool hasLength = false;
    const qint64 length
        = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&hasLength);
    // An announced length of 1048577 fails here, without HeadersReceived; 1048576 still passes.
    if (hasLength && length > kMaxBodyBytes) {
        failWith(kReplyTooLarge);
        return;
    }
    totalBytes_ = hasLength ? clampedInt32(length) : 0;
    Event_HeadersReceived(headersOf(*reply), status.toInt());
}

void HTTPSocket::onReadyRead()
{
    const QPointer<HTTPSocket> self(this);
    QNetworkReply* const reply = reply_;
    if (!headersRaised_) {
        onHeaders();
        // The HeadersReceived handler may have deleted the socket, so self is tested before the
        // member is read.
        if (!self || reply_ != reply) {
            return;
        }
    }
    idleTimer_.start(transferTimeoutMs_);
    // This also limits replies that announce no length: with 1000000 bytes held there is room for
    // 48576, and 50000 waiting bytes fail unread.
    const qint64 room = kMaxBodyBytes - body_.size();
    if (reply->bytesAvailable() > room) {
        failWith(kReplyTooLarge);
        return;
    }
    const QByteArray data = reply->readAll();
    if (data.isEmpty()) {
        return;
    }
    body_.append(data);
    Event_ReceiveProgress(clampedInt32(body_.size()), totalBytes_, data);
}

void HTTPSocket::onUploadProgress(qint64 sent, qint64 total)
{
    if (total <= 0) {
        return;
    }
    idleTimer_.start(transferTimeoutMs_);
    // What the handler answers does not change the request.
    static_cast<void>(Event_SendProgress(clampedInt32(sent), clampedInt32(total - sent)));
}

void HTTPSocket::onAuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator)
{
    // This signal comes from the manager, so dropReply's disconnect does not cut it off.
    if (reply != reply_) {
        return;
    }
    QString name;
    QString password;
    // Qt uses the authenticator as soon as this returns, so the handler must answer at once; left
    // untouched, the 401 reply ends as a page.
    if (Event_AuthenticationRequired(headersOf(*reply), name, password)) {
        authenticator->setUser(name);
        authenticator->setPassword(password);
    }
}

void HTTPSocket::onFinished()
{
    QNetworkReply* const reply = reply_;
    idleTimer_.stop();
    const QNetworkReply::NetworkError error = reply->error();
    // A status alone is not enough: a 200 reply cut short has RemoteHostClosedError and ends in
    // kLostConnection.
    const bool isPage = error == QNetworkReply::NoError
        || (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()
            && isHttpStatusError(error));
    if (pendingFailure_ == 0 && isPage) {
        // What is still unread: the last piece, or an error page's body, which the
        // library does not always announce.
        const QPointer<HTTPSocket> self(this);
        onReadyRead();
        if (!self || reply_ != reply) {
            return;
        }
    }
    // Cleared before the events so that a handler can start the next request at once. deleteLater
    // keeps the reply alive for the reads below and for the signal still being emitted.
    reply_ = nullptr;
    connected_ = false;
    reply->disconnect(this);
    reply->deleteLater();

    // Tested again because the last onReadyRead may have set it: aborting a reply that has already
    // finished raises nothing, so an oversized last piece is reported here.
    if (pendingFailure_ != 0) {
        raiseError(pendingFailure_);
    } else if (isPage) {
        const QByteArray content = std::exchange(body_, {});
        Event_PageReceived(reply->url().toString(QUrl::FullyEncoded), statusOf(*reply),
            headersOf(*reply), content);
    } else {
        raiseError(socketCode(error));
    }
}

void HTTPSocket::failWith(std::int32_t code)
{
    // The last read in onFinished restarts the idle timer, which can then fire with no request
    // left and must do nothing.
    if (!reply_) {
        return;
    }
    // Set before the abort, because onFinished runs inside it; otherwise Qt's cancel error, number
    // 5, would come out as 1005.
    pendingFailure_ = code;
    // Aborting finishes the reply before it returns, which raises the Error.
    reply_->abort();
}

void HTTPSocket::dropReply()
{
    idleTimer_.stop();
    connected_ = false;
    if (QNetworkReply* const reply = reply_) {
        // Cleared and disconnected before the abort, whose finished signal would otherwise run
        // onFinished and raise an error.
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void HTTPSocket::raiseError(std::int32_t code)
{
    lastErrorCode_ = code;
    body_.clear();
    Event_Error(code);
}
