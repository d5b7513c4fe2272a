#include "arayuz/pencere_kiti/dosya_secici.h"

#include "arayuz/pencere_kiti/kanca_deposu.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>

namespace kit {

namespace {

// Anahtar -> bu oturumda en son seçilen dosyanın klasörü.
QHash<QString, QString>& bellek() {
    static QHash<QString, QString> b;
    return b;
}

bool klasor_var(const QString& yol) { return !yol.isEmpty() && QFileInfo(yol).isDir(); }

}  // namespace

QString belgeler_klasoru() {
    const QString belgeler = QDir::home().filePath(QStringLiteral("Documents"));
    return klasor_var(belgeler) ? belgeler : QDir::homePath();
}

QString dosya_secici_klasoru(const DosyaSecimi& secim) {
    const QString son = bellek().value(secim.anahtar);
    if (klasor_var(son)) return son;
    if (klasor_var(secim.baslangic)) return QDir(secim.baslangic).absolutePath();
    return belgeler_klasoru();
}

QString acilacak_dosyayi_sec(QWidget* ust, const DosyaSecimi& secim) {
    const QString klasor = dosya_secici_klasoru(secim);
    const QString yol = test::ic::dosya_secici()
                            ? test::ic::dosya_secici()(ust, secim, klasor)
                            : QFileDialog::getOpenFileName(ust, secim.baslik, klasor, secim.filtre);
    if (!yol.isEmpty()) bellek().insert(secim.anahtar, QFileInfo(yol).absolutePath());
    return yol;
}

namespace test {
void dosya_secici_bellegini_sil() { bellek().clear(); }
}  // namespace test

}  // namespace kit
