#pragma once

// The application's orderly quit: every window is asked to close, then the event loop
// ends with status 0. Requests go through the installed requester, so a test can record
// them instead of ending its own run.
class QuitRequester {
public:
    virtual ~QuitRequester() = default;
    virtual void requestQuit() = 0;

    // The installed requester, else the application's own.
    [[nodiscard]] static QuitRequester& current();
    // Installs a requester (not owned; nullptr restores the application's own) and
    // returns the one installed before (nullptr for the application's own).
    static QuitRequester* install(QuitRequester* requester);
};

// Asks the application to quit. The request is queued, so it also takes effect when it
// is made before the event loop runs (Qt ignores a quit outside a running loop); the
// caller goes on with its work when this returns.
void requestApplicationQuit();
