/*
 * Keeps the installation settings in an INI file, outside the database, read and written through
 * QSettings. hazirla creates the file, adds a random database key if none is set, and adds any
 * missing default entries; oku and yaz call it first. hazirla, oku, yaz and anahtar_eksik lock one
 * recursive mutex, which must be recursive because oku and yaz call hazirla while already holding
 * it.
 */
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"

#include "veritabani/kayit_merkezi/yollar.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <fstream>
#include <mutex>
#include <sys/stat.h>

namespace kurulum {

namespace {

std::recursive_mutex kilit;

void izinleri_daralt(const std::string& yol) { ::chmod(yol.c_str(), S_IRUSR | S_IWUSR); }

struct Varsayilan {
    const char* anahtar;
    const char* deger;
};

// Yeni bir kurulumda yazılan açık değerler. Güncelleme adresi ve API
// anahtarı boş kalır: adres verilmemişse güncelleme denetimi "yeni sürüm
// yok" der.
constexpr Varsayilan VARSAYILANLAR[] = {
    {GUNCELLEME_ADRESI, ""},
    {GUNCELLEME_API_ANAHTARI, ""},
    {BAGLANTI_TEST_SUNUCUSU, "www.google.com"},
    {DESTEK_EPOSTA, "destek@zelvotovalin.com"},
    {REHBER_ADRESI, "https://www.zelvotovalin.com/rehber"},
    {MAGAZA_UYGULAMA_LINKI, "ms-windows-store://pdp/?ProductId=9NZELVOTOVALIN"},
    {MAGAZA_WEB_LINKI, "https://apps.microsoft.com/detail/9NZELVOTOVALIN"},
};

// Veritabanı dosyası şifreli mi: var, boş değil ve düz SQLite başlığıyla
// başlamıyor (bozuk bir dosya da böyle görünür; anahtarsız ikisi ayırt
// edilemez). Dosyayı kendi tanıtıcısıyla açıp kapatır.
bool sifreli_veritabani_var() {
    std::ifstream f(DB_NAME(), std::ios::binary);
    if (!f) return false;
    char bas[15] = {};
    f.read(bas, sizeof bas);
    const auto n = f.gcount();
    // Only the bytes actually read are compared, against the same-length prefix of the 15-byte
    // SQLite header. An empty file gives n = 0 and counts as not encrypted, and so does a 5-byte
    // file holding the first five header bytes.
    return n > 0 && std::string_view(bas, static_cast<size_t>(n)) != std::string_view("SQLite format 3", 15).substr(0, n);
}

// A key made only of whitespace counts as missing, so hazirla replaces it.
bool anahtar_tanimli(const QSettings& s) { return !s.value(VERITABANI_ANAHTARI).toString().trimmed().isEmpty(); }

}  // namespace

std::string dosya_yolu() {
    QString kok = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (kok.isEmpty()) kok = QDir::homePath() + "/.config";
    return (kok + "/ZelvoTovalin/kurulum.ini").toStdString();
}

std::string yeni_fernet_anahtari() {
    QByteArray ham(32, '\0');
    QRandomGenerator::system()->generate(ham.begin(), ham.end());
    // 32 bytes form 11 three-byte groups, the last one short, and each group is written as 4
    // characters, giving 44 characters with '=' padding at the end.
    return ham.toBase64(QByteArray::Base64UrlEncoding).toStdString();
}

void hazirla() {
    std::lock_guard<std::recursive_mutex> k(kilit);
    const std::string yol = dosya_yolu();
    QDir().mkpath(QFileInfo(QString::fromStdString(yol)).absolutePath());
    if (!QFile::exists(QString::fromStdString(yol))) {
        // Dosyayı önce 0600 ile boş oluştur, sonra doldur.
        QFile f(QString::fromStdString(yol));
        if (f.open(QIODevice::WriteOnly)) f.close();
        // The empty file is set to 0600 before QSettings writes the key into it.
        izinleri_daralt(yol);
    }
    QSettings s(QString::fromStdString(yol), QSettings::IniFormat);
    bool degisti = false;
    if (!anahtar_tanimli(s)) {
        s.setValue(VERITABANI_ANAHTARI, QString::fromStdString(yeni_fernet_anahtari()));
        degisti = true;
    }
    for (const auto& v : VARSAYILANLAR) {
        if (!s.contains(v.anahtar)) {
            s.setValue(v.anahtar, QString::fromUtf8(v.deger));
            degisti = true;
        }
    }
    // The file is written only when something was added, but permissions are narrowed again every
    // time, for existing files too.
    if (degisti) s.sync();
    izinleri_daralt(yol);
}

std::string oku(const std::string& anahtar, const std::string& varsayilan) {
    std::lock_guard<std::recursive_mutex> k(kilit);
    hazirla();
    QSettings s(QString::fromStdString(dosya_yolu()), QSettings::IniFormat);
    QVariant v = s.value(QString::fromStdString(anahtar));
    // The value is invalid only when the key is absent, so a key stored with an empty value
    // returns "" rather than the default.
    if (!v.isValid()) return varsayilan;
    return v.toString().toStdString();
}

void yaz(const std::string& anahtar, const std::string& deger) {
    std::lock_guard<std::recursive_mutex> k(kilit);
    hazirla();
    {
        QSettings s(QString::fromStdString(dosya_yolu()), QSettings::IniFormat);
        s.setValue(QString::fromStdString(anahtar), QString::fromStdString(deger));
        s.sync();
    }
    izinleri_daralt(dosya_yolu());
}

std::string veritabani_anahtari() { return oku(VERITABANI_ANAHTARI); }

bool anahtar_eksik() {
    std::lock_guard<std::recursive_mutex> k(kilit);
    // This does not call hazirla, so nothing is created. The database file is examined only when
    // no key is found.
    return !anahtar_tanimli(QSettings(QString::fromStdString(dosya_yolu()), QSettings::IniFormat)) &&
           sifreli_veritabani_var();
}

}  // namespace kurulum
