// The error report's caption comes from the executable's name.
#include "ApplicationTitle.h"

#include <QTest>

class ApplicationTitleTest : public QObject {
  Q_OBJECT

private slots:
  void title_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed program") << u"/usr/bin/VorloFix"_qs << u"Vorlofix"_qs;
    QTest::newRow("Windows executable") << u"C:/Programs/VorloFix.exe"_qs << u"Vorlofix"_qs;
    // Cut at the first full stop, not at the extension.
    QTest::newRow("several full stops") << u"/opt/VORLO.FIX.exe"_qs << u"Vorlo"_qs;
    // The first character keeps its case, whichever it is.
    QTest::newRow("lower-case first") << u"/opt/vorloFix"_qs << u"vorlofix"_qs;
    QTest::newRow("single character") << u"/opt/X.exe"_qs << u"X"_qs;
    QTest::newRow("leading full stop") << u"/opt/.VorloFix"_qs << QString();
    QTest::newRow("beyond ASCII") << u"/opt/ÄRGER.bin"_qs << u"Ärger"_qs;
    QTest::newRow("no folder") << u"VorloFix.exe"_qs << u"Vorlofix"_qs;
  }
  void title() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(vorlo::ApplicationTitle(path), title);
  }
};

QTEST_APPLESS_MAIN(ApplicationTitleTest)
#include "ApplicationTitleTest.moc"
