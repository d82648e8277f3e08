#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

// The texts of the peers' translation harness: Slovene sources with Central European
// characters and their Croatian translations, numbered.
inline QString PeerSource(int i) {
    return QStringLiteral("Poišči poštno številko št. %1").arg(i);
}
inline QString PeerTranslation(int i) {
    return QStringLiteral("Pronađi poštanski broj br. %1").arg(i);
}

// The .qm that lrelease makes of the texts first..last in context Form2, written in folder, as
// the peer harness makes its own; empty with error set when it cannot be made.
inline QString MakePeerQm(const QString& folder, int first, int last, const char*& error) {
    QFile ts(QDir(folder).filePath(QStringLiteral("peer.ts")));
    if (!ts.open(QIODevice::WriteOnly)) {
        error = "cannot write the .ts";
        return QString();
    }
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                     "<TS version=\"2.1\" language=\"hr\"><context><name>Form2</name>\n";
    for (int i = first; i <= last; ++i)
        xml += "<message><source>" + PeerSource(i).toUtf8() + "</source><translation>" +
               PeerTranslation(i).toUtf8() + "</translation></message>\n";
    ts.write(xml + "</context></TS>\n");
    ts.close();
    const QString qm = QDir(folder).filePath(QStringLiteral("peer.qm"));
    if (QProcess::execute(QStringLiteral("/usr/lib/qt6/bin/lrelease"),
                          {QStringLiteral("-silent"), ts.fileName(), QStringLiteral("-qm"), qm}) !=
        0) {
        error = "lrelease failed";
        return QString();
    }
    return qm;
}
