/*
 * Puts two layers behind the socket's events: the Event_ methods are a gate that looks at
 * WillBeDestroyed, and behind it a virtual method of the plain name calls the attached handler. A
 * subclass that overrides the plain method takes the handler's place unless it calls the base
 * version. CloseTVQ shuts the gate and nothing opens it again, so a socket closed this way reports
 * nothing about a later request.
 */
#include "services/HTTPSocketTVQ.h"

HTTPSocketTVQ::HTTPSocketTVQ(QObject* parent)
    : HTTPSocket(parent)
{ }

HTTPSocketTVQ::~HTTPSocketTVQ()
{
    // A subclass's part is already gone here, so the gate must be shut before the request is
    // ended.
    if (!WillBeDestroyed) {
        CloseTVQ();
    }
}

void HTTPSocketTVQ::CloseTVQ()
{
    // First, because dropping the connection finishes the request at once, and its
    // events must find the socket torn down.
    WillBeDestroyed = true;
    if (IsConnected()) {
        // With a reply under way this runs Event_Error before it returns; the event stops at the
        // gate, but LastErrorCode still becomes kLostConnection.
        Disconnect();
    }
    Close();
}

bool HTTPSocketTVQ::Event_AuthenticationRequired(
    const InternetHeaders& headers, QString& name, QString& password)
{
    // After teardown name and password stay untouched, and false makes the socket offer no
    // credentials.
    return !WillBeDestroyed && AuthenticationRequired(headers, name, password);
}

void HTTPSocketTVQ::Event_Connected()
{
    if (!WillBeDestroyed) {
        Connected();
    }
}

void HTTPSocketTVQ::Event_DownloadComplete(const QString& url, std::int32_t httpStatus,
    const InternetHeaders& headers, const QFileInfo& file)
{
    if (!WillBeDestroyed) {
        DownloadComplete(url, httpStatus, headers, file);
    }
}

void HTTPSocketTVQ::Event_Error(std::int32_t code)
{
    if (!WillBeDestroyed) {
        Error(code);
    }
}

void HTTPSocketTVQ::Event_HeadersReceived(const InternetHeaders& headers, std::int32_t httpStatus)
{
    if (!WillBeDestroyed) {
        HeadersReceived(headers, httpStatus);
    }
}

void HTTPSocketTVQ::Event_PageReceived(const QString& url, std::int32_t httpStatus,
    const InternetHeaders& headers, const QByteArray& content)
{
    if (!WillBeDestroyed) {
        PageReceived(url, httpStatus, headers, content);
    }
}

void HTTPSocketTVQ::Event_ReceiveProgress(
    std::int32_t bytesReceived, std::int32_t totalBytes, const QByteArray& data)
{
    if (!WillBeDestroyed) {
        ReceiveProgress(bytesReceived, totalBytes, data);
    }
}

bool HTTPSocketTVQ::Event_SendProgress(std::int32_t bytesSent, std::int32_t bytesLeft)
{
    return !WillBeDestroyed && SendProgress(bytesSent, bytesLeft);
}

bool HTTPSocketTVQ::AuthenticationRequired(
    const InternetHeaders& headers, QString& name, QString& password)
{
    // Calling an empty std::function throws, so the attachment is tested first.
    return handlers.AuthenticationRequired
        && handlers.AuthenticationRequired(headers, name, password);
}

void HTTPSocketTVQ::Connected()
{
    if (handlers.Connected) {
        handlers.Connected();
    }
}

void HTTPSocketTVQ::DownloadComplete(const QString& url, std::int32_t httpStatus,
    const InternetHeaders& headers, const QFileInfo& file)
{
    if (handlers.DownloadComplete) {
        handlers.DownloadComplete(url, httpStatus, headers, file);
    }
}

void HTTPSocketTVQ::Error(std::int32_t code)
{
    if (handlers.Error) {
        handlers.Error(code);
    }
}

void HTTPSocketTVQ::HeadersReceived(const InternetHeaders& headers, std::int32_t httpStatus)
{
    if (handlers.HeadersReceived) {
        handlers.HeadersReceived(headers, httpStatus);
    }
}

void HTTPSocketTVQ::PageReceived(const QString& url, std::int32_t httpStatus,
    const InternetHeaders& headers, const QByteArray& content)
{
    if (handlers.PageReceived) {
        handlers.PageReceived(url, httpStatus, headers, content);
    }
}

// data is only the newest piece while bytesReceived counts the body so far: pieces of 400 and 600
// bytes give 400, then 1000.
void HTTPSocketTVQ::ReceiveProgress(
    std::int32_t bytesReceived, std::int32_t totalBytes, const QByteArray& data)
{
    if (handlers.ReceiveProgress) {
        handlers.ReceiveProgress(bytesReceived, totalBytes, data);
    }
}

bool HTTPSocketTVQ::SendProgress(std::int32_t bytesSent, std::int32_t bytesLeft)
{
    return handlers.SendProgress && handlers.SendProgress(bytesSent, bytesLeft);
}
