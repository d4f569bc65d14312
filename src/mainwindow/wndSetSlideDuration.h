#pragma once

#include "mainwindow/BulkEditSheet.h"

class TimeField;

// Asks for the duration of the selected slides, as hours, minutes, seconds and
// hundredths.
class wndSetSlideDuration : public BulkEditSheet {
    Q_OBJECT

public:
    explicit wndSetSlideDuration(QWidget* parent = nullptr);
    ~wndSetSlideDuration() override;

    // Seconds; -1.0 for none (Cancel, a duration that is not above 0, or any other
    // close, so that a sheet closed with its window never sets 0).
    double dNewDuration = -1.0;

    TimeField* txtDuration = nullptr;

    void btnSet_Action() override;
    void btnCancel_Action() override;

    // The seconds of a time text "hh:mm:ss.ff": hours, minutes and seconds before the
    // point, the digits after it a fraction ("50" is 0.5); a missing part counts 0.
    [[nodiscard]] static double SecondsOf(const QString& timeText);
};
