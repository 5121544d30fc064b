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

    bool operator==(const PathRules &o) const
    {
        return separator == o.separator && defaultDestination == o.defaultDestination;
    }
};

} // namespace tsuzuri::platform
