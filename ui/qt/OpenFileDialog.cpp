#include "OpenFileDialog.h"

#include <QDir>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLineEdit>

namespace {

const QString kPattern = u"*.ztq"_qs;

bool IsPattern(const QString& name) {
  return name.contains(u'*') || name.contains(u'?');
}

} // namespace

OpenFileDialog::OpenFileDialog(QWidget* parent) : QFileDialog(parent) {
  // Windows' own dialog treats a pattern in its name box as a filter; the
  // dialogs of other desktops would open a file of that name, so there this
  // one does the filtering itself.
  setOption(QFileDialog::DontUseNativeDialog, QGuiApplication::platformName() != u"windows"_qs);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::AnyFile);
  setDirectory(QDir::currentPath());
  selectFile(kPattern);
  Filter(kPattern);
  // No list of file types: the name box's pattern is the filter.
  for (const QString& name : {u"fileTypeCombo"_qs, u"fileTypeLabel"_qs}) {
    if (auto* part = findChild<QWidget*>(name)) part->hide();
  }
}

QLineEdit* OpenFileDialog::NameBox() const {
  return findChild<QLineEdit*>(u"fileNameEdit"_qs);
}

void OpenFileDialog::accept() {
  const QLineEdit* box = NameBox();
  if (box && IsPattern(box->text())) {
    Filter(box->text());
    return;
  }
  QFileDialog::accept();
}

void OpenFileDialog::Filter(const QString& patterns) {
  auto* files = findChild<QFileSystemModel*>();
  if (!files) return;
  QStringList each;
  for (const QString& pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
    each.append(pattern.trimmed());
  }
  files->setNameFilterDisables(false);
  files->setNameFilters(each);
}
