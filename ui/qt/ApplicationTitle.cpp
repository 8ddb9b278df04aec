/*
 * Makes a title from an executable's path by trimming the file name and lowering all but its first
 * character.
 */
#include "ApplicationTitle.h"

#include <QFileInfo>

namespace vorlo {

QString ApplicationTitle(const QString& executablePath) {
  QString title = QFileInfo(executablePath).fileName();
  if (const qsizetype dot = title.indexOf(u'.'); dot >= 0) title.truncate(dot);
  if (title.size() > 1) title = title.first(1) + title.sliced(1).toLower();
  return title;
}

} // namespace vorlo
