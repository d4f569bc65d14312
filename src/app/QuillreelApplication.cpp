/*
 * Sets the divider style at construction and runs notify's deliveries inside the exception
 * reporter, whose answer becomes notify's result.
 */
#include "app/QuillreelApplication.h"

#include "app/ExceptionHandling.h"
#include "app/MenuDividerStyle.h"

QuillreelApplication::QuillreelApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // QApplication takes ownership of the style.
    setStyle(new MenuDividerStyle());
}

QuillreelApplication::~QuillreelApplication() = default;

bool QuillreelApplication::notify(QObject* receiver, QEvent* event)
{
    return GlobalMethods::DeliverReportingExceptions(
        [&] { return QApplication::notify(receiver, event); });
}
