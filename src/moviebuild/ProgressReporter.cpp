/*
 * Passes each setter's argument straight on as a signal and stores none of it, so a receiver
 * connected later misses earlier values.
 */
#include "moviebuild/ProgressReporter.h"

ProgressReporter::ProgressReporter(QObject* parent)
    : QObject(parent)
{ }

void ProgressReporter::setMessage(const QString& text)
{
    emit messageChanged(text);
}

void ProgressReporter::setStatus(const QString& text)
{
    emit statusChanged(text);
}

void ProgressReporter::setMiniStatus(const QString& text)
{
    emit miniStatusChanged(text);
}

void ProgressReporter::setValue(int value)
{
    // Emitted even when unchanged, and not checked against the maximum.
    emit valueChanged(value);
}

void ProgressReporter::setMaximum(int maximum)
{
    emit maximumChanged(maximum);
}
