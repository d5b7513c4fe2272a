/*
 * Builds every working path from the user's home folder on each call, joining parts with
 * std::filesystem, and defines the default vt::Baglanti constructor here so that only this library
 * knows where the database file lives; kayit_merkezi_yukle then makes sure both archive folders
 * exist.
 */
#include "veritabani/kayit_merkezi/yollar.h"

#include "veritabani/kayit_merkezi/veri_klasoru.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QDir>
#include <filesystem>

namespace {
std::string birlestir(const std::string& a, const std::string& b) {
    return (std::filesystem::path(a) / b).string();
}
}  // namespace

std::string BELGELER_YOLU() { return birlestir(QDir::homePath().toStdString(), "Documents"); }
std::string ANA_KLASOR() { return birlestir(BELGELER_YOLU(), "Zelvo Tovalin Sistemi"); }
std::string ARSIV_GENEL() { return birlestir(ANA_KLASOR(), "Arsiv"); }
std::string ARSIV_KAGITLAR() { return birlestir(ANA_KLASOR(), "Arsiv_Sinav_Kagitlari"); }
std::string DB_NAME() { return birlestir(ANA_KLASOR(), "tovalin_veritabani.sqlite3"); }

// Programın veritabanına açılan bağlantı: yolu bu kitaplık bilir, ham SQLite
// katmanı (vt_baglanti) çalışma klasörlerini bilmez.
vt::Baglanti::Baglanti() : Baglanti(DB_NAME()) {}
std::string YEDEK_KLASORU() { return birlestir(ANA_KLASOR(), "Yedekler"); }

void kayit_merkezi_yukle() {
    for (const auto& k : {ARSIV_GENEL(), ARSIV_KAGITLAR()}) {
        // Existing folders are skipped, so veri_klasoru_olustur runs only for the ones that are
        // missing.
        if (!std::filesystem::exists(k)) veri_klasoru_olustur(k);
    }
}
