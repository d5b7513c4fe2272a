/*
 * Finds the folder holding assets/ and resimler/: the environment override first, then the
 * program's own folder if it holds either subfolder, and otherwise the working directory; paths
 * are joined onto that root.
 */
#include "platform/kaynak_yolu/kaynak_yolu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString kaynak_koku() {
    const QByteArray ortam = qgetenv("TOVALIN_KAYNAK_KOKU");
    if (!ortam.isEmpty()) return QDir(QString::fromLocal8Bit(ortam)).absolutePath();
    if (QCoreApplication::instance()) {
        const QDir program(QCoreApplication::applicationDirPath());
        if (program.exists(QStringLiteral("assets")) || program.exists(QStringLiteral("resimler")))
            return program.absolutePath();
    }
    return QDir::currentPath();
}

QString kaynak_yolunu_bul(const QString& goreceli_yol) {
    return QDir(kaynak_koku()).filePath(goreceli_yol);
}
