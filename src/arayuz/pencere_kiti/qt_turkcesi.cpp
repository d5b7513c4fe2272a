/*
 * Installs Qt's Turkish qtbase catalog at most once. The loaded file's path, kept in a
 * function-local static, serves both as the already-loaded flag and as the answer of
 * qt_turkcesi_dosyasi.
 */
#include "arayuz/pencere_kiti/qt_turkcesi.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <iostream>

namespace kit {

namespace {
QString& yuklenen() {
    static QString yol;
    return yol;
}
}  // namespace

bool qt_turkcesini_yukle() {
    if (!yuklenen().isEmpty()) return true;
    auto* uygulama = QCoreApplication::instance();
    if (!uygulama) return false;
    // Parented to the application object; it is deleted again if either loading or installing
    // fails.
    auto* ceviri = new QTranslator(uygulama);
    if (ceviri->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(ceviri)) {
        yuklenen() = ceviri->filePath();
        return true;
    }
    delete ceviri;
    std::cout << "Qt'nin Türkçe çevirisi (qtbase_tr.qm) bulunamadı; dosya seçici ve menüler İngilizce kalır."
              << std::endl;
    return false;
}

QString qt_turkcesi_dosyasi() { return yuklenen(); }

}  // namespace kit
