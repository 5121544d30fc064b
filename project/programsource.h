#pragma once

#include "project/peversion.h"
#include "project/projectfacts.h"

#include <QString>

// A Windows program (.exe, .dll) as a source of facts: its version
// resource read from its bytes (peversion.h) and taken as the facts a
// read-me holds, so that a read-me can be checked against the program it
// ships with. The program is one the user names; readProject() never looks
// for one.

namespace tsuzuri::project {

/// The facts of @p resource as a source of kind Exe, each with @p file (the
/// program's path) and line 0: ProductName as the title, resourceVersion()
/// as the version, CompanyName as the author, or where the program names no
/// company, the holder that LegalCopyright names (copyrightHolder()). A
/// program names no mail or home page.
SourceReading programFacts(const VersionResource &resource, const QString &file);

/// Reads the program at @p path (platform::readWholeFile()) and its version
/// resource into a reading of kind Exe, its file the path made absolute. A
/// program that is not there is not present, with the reason; one that
/// cannot be read, is no PE image or has no version resource is present
/// with the reason as its problem and no facts.
SourceReading readProgram(const QString &path);

/// The holder a copyright notice names, where it can be told for certain:
/// "© 2026 綴り工房" and "Copyright (C) 2020-2026 Example Corp. All rights
/// reserved." give "綴り工房" and "Example Corp."; the mark (©, (C),
/// "Copyright"), the years before or after the name, "All rights reserved"
/// and a full stop that ends the sentence are dropped. Empty where there is no
/// mark, nothing after it, or more than one notice ("© 2020 A, © 2024 B"),
/// since then who the author is would be a guess.
QString copyrightHolder(QStringView notice);

} // namespace tsuzuri::project
