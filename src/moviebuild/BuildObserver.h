#pragma once

#include <QByteArray>
#include <QString>

// What a movie build tells whoever runs it, and what it asks: the progress texts of
// the sheet, whether the user has cancelled, and the audio export settings to keep in
// the project after a sound conversion. Called on the build's own thread; every
// function does nothing by default, so a headless caller overrides only what it needs.
class BuildObserver {
public:
    virtual ~BuildObserver() = default;

    // The headline, the counter line and the detail line.
    virtual void buildMessage(const QString& /*text*/) { }
    virtual void buildStatus(const QString& /*text*/) { }
    virtual void buildMiniStatus(const QString& /*text*/) { }
    // The bar; a maximum of 0 shows a bar that only says "busy".
    virtual void buildProgressValue(int /*value*/) { }
    virtual void buildProgressMaximum(int /*maximum*/) { }

    // Polled at the start of every row, after every transition picture, while a sound
    // is converted and while the finished sound track is awaited.
    [[nodiscard]] virtual bool buildCancelled() { return false; }

    // The export settings in force after a sound conversion changed them (the choice
    // made in the settings dialog when the project had none); the project keeps them,
    // and a real change marks it modified.
    virtual void soundSettingsChanged(const QByteArray& /*mySoundBinSettings*/) { }
};
