#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <utility>

// The header lines of an HTTP reply, in the order the server sent them.
class InternetHeaders {
public:
    InternetHeaders() = default;
    explicit InternetHeaders(QList<QPair<QByteArray, QByteArray>> lines)
        : lines_(std::move(lines))
    { }

    [[nodiscard]] std::int32_t Count() const { return static_cast<std::int32_t>(lines_.size()); }
    // The name and the value of the line at index, counted from 0; "" past the end.
    [[nodiscard]] QString Name(std::int32_t index) const;
    [[nodiscard]] QString Value(std::int32_t index) const;
    // The value of the first line of that name, letter case ignored; "" when none.
    [[nodiscard]] QString Value(const QString& name) const;

private:
    QList<QPair<QByteArray, QByteArray>> lines_;
};
