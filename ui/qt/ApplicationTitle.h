// The title a program goes by when it sets none: its executable's name.
#pragma once

#include <QString>

namespace vorlo {

// The file name of executablePath without its folder, cut before its first
// ".", every character after the first in lower case: ".../VorloFix" gives
// "Vorlofix".
QString ApplicationTitle(const QString& executablePath);

} // namespace vorlo
