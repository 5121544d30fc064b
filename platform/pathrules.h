#pragma once

#include <QString>

namespace tsuzuri::platform {

/// The two path rules that depend on the system: the separator that Finish
/// completes the destination folder with, and the destination offered at
/// start. A value, so that either system's rules can be tested anywhere.
struct PathRules
{
    QString separator;
    QString defaultDestination;

    /// "\" and "C:\".
    static PathRules windows();
    /// "/" and @p homeFolder with a closing "/".
    static PathRules posix(const QString &homeFolder);
    /// The rules of the system this program runs on.
    static PathRules native();

    /// The device that Windows opens for a file or folder named @p name
    /// ("CON", "COM1", ...), whatever extension follows it, in any case and
    /// with spaces before the dot; empty when @p name makes a file there.
    static QString windowsDeviceName(const QString &name);
    /// windowsDeviceName() under Windows rules; empty under POSIX ones,
    /// where such names are plain file names.
    QString deviceName(const QString &name) const;

    bool operator==(const PathRules &o) const
    {
        return separator == o.separator && defaultDestination == o.defaultDestination;
    }
};

} // namespace tsuzuri::platform
