#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

// The base of the exceptions that the program's own layers raise: a message and an
// error number, empty and 0 unless the raiser sets them.
class RuntimeException : public std::exception {
public:
    RuntimeException() = default;
    explicit RuntimeException(QString message, std::int32_t errorNumber = 0)
        : Message(std::move(message))
        , ErrorNumber(errorNumber)
    { }

    // The message as UTF-8 text.
    [[nodiscard]] const char* what() const noexcept override
    {
        whatText_ = Message.toStdString();
        return whatText_.c_str();
    }

    QString Message;
    std::int32_t ErrorNumber = 0;

private:
    mutable std::string whatText_;
};
