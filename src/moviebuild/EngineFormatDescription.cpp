#include "moviebuild/Engine.h"

#include <cmath>

namespace Engine {

namespace {

QString stereoField(bool stereo)
{
    return stereo ? QStringLiteral("Stereo: True") : QStringLiteral("Stereo: False");
}

// Whole numbers print without a fraction, others with the digits they need.
QString plainNumber(double value)
{
    QString text = QString::number(value, 'f', 6);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
    }
    return text;
}

// Sample rates in the target and actual descriptions are whole numbers; a rate
// out of the integer range saturates and NaN gives 0.
qint64 wholeRate(double rateHz)
{
    if (std::isnan(rateHz)) {
        return 0;
    }
    if (rateHz >= 9.0e18) {
        return INT64_MAX;
    }
    if (rateHz <= -9.0e18) {
        return INT64_MIN;
    }
    return static_cast<qint64>(rateHz);
}

QString joinFields(const QString& codec, const QString& rate, int sampleSizeBits, bool stereo)
{
    return codec + QLatin1Char('/') + rate + QLatin1Char('/') + QString::number(sampleSizeBits)
        + QLatin1Char('/') + stereoField(stereo);
}

} // namespace

QString SourceFormatDescription(const media::AudioStreamFormat& format)
{
    return joinFields(format.codecVendor + QLatin1Char('-') + format.codecType,
        plainNumber(format.sampleRateHz), format.sampleSizeBits, format.channelCount != 1);
}

QString TargetFormatDescription(const media::AudioStreamFormat& format)
{
    return joinFields(format.codecType, QString::number(wholeRate(format.sampleRateHz)),
        format.sampleSizeBits, format.channelCount != 1);
}

QString ActualFormatDescription(const media::AudioStreamFormat& format)
{
    return joinFields(format.codecType, QString::number(wholeRate(format.sampleRateHz)),
        format.sampleSizeBits, format.channelCount >= 2);
}

} // namespace Engine
