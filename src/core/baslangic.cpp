#include "core/baslangic.h"

#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/qt_turkcesi.h"
#include "arayuz/pencere_kiti/tema.h"
#include "core/kapatma_istegi.h"
#include "platform/okuma_sureci/okuma_sureci.h"
#include "platform/windows_uyum/windows_uyum.h"
#include "servisler/guvenlik/guvenlik.h"
#include "servisler/surum_denetcisi/surum_denetcisi.h"
#include "servisler/yedekleme_servisi/yedekleme_servisi.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/program_kilidi.h"
#include "veritabani/kayit_merkezi/veri_klasoru.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryFile>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::atomic<bool> _kapanis_yapildi{false};
std::mutex guven_kilidi;
QString birlesik_yol;

// Tek kopya kilidi: açılışta alınır, kapanış adımları bitince bırakılır.
std::unique_ptr<tek_kopya::ProgramKilidi> program_kilidi;
// Bu çalışmada açılışta şifreli dosya çözüldü mü (açılış yarıda kalırsa
// dosya yeniden şifrelenir).
bool bu_calismada_cozuldu = false;

std::function<void()>& ara_kancasi_ref() {
    static std::function<void()> k;
    return k;
}

std::function<void(acilis::Adim)>& adim_kancasi_ref() {
    static std::function<void(acilis::Adim)> k;
    return k;
}

void adim_bitti(acilis::Adim adim) {
    if (auto& k = adim_kancasi_ref()) k(adim);
}

void guven_dosyasini_sil() {
    std::lock_guard<std::mutex> k(guven_kilidi);
    if (!birlesik_yol.isEmpty()) QFile::remove(birlesik_yol);
}

// Birleşik güven listesi süreç bitince silinsin (bir kez kaydedilir).
void guven_dosyasi_cikista_silinsin() {
    static std::once_flag bayrak;
    std::call_once(bayrak, [] { std::atexit(guven_dosyasini_sil); });
}

void cikista_kapanis() { guvenli_kapanis(); }

// ---- Kapanış sinyalleri
//
// SIGTERM (oturumun kapanması, sistemin kapanması), SIGHUP ve SIGINT süreci
// hemen bitirmez: işleyici yalnız bir bayrak kurar ve bir boruya bir bayt
// yazar (ikisi de sinyal işleyicisinde güvenlidir); olay döngüsü baytı
// okuyunca "Programı Kapat" ile aynı yol izlenir: olay döngüsü biter,
// kapanış adımları (yedek, şifreleme, kilidin bırakılması) bir kez çalışır,
// süreç 0 ile biter. Kapanış adımları sürerken gelen sinyal onları kesmez.
int sinyal_borusu[2] = {-1, -1};
volatile std::sig_atomic_t sinyal_geldi = 0;

extern "C" void kapanis_sinyali(int) {
    const int eski_errno = errno;
    sinyal_geldi = 1;
    if (sinyal_borusu[1] >= 0) {
        const char bayt = 1;
        [[maybe_unused]] const ssize_t n = ::write(sinyal_borusu[1], &bayt, 1);
    }
    errno = eski_errno;
}

void kapanis_sinyallerini_kur() {
    if (sinyal_borusu[0] >= 0) return;
    if (::pipe2(sinyal_borusu, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::cout << "Kapanış sinyalleri için boru kurulamadı: " << ariza::errno_metni(errno) << std::endl;
        return;
    }
    struct sigaction sa {};
    sa.sa_handler = kapanis_sinyali;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(s, &sa, nullptr);
}

// Kapanış istendi (ana pencere kapandı ya da sinyal geldi): açık kalan
// bütün pencereler (bildirimler, açılır pencereler, kutular, ilerleme
// pencereleri) gizlenir, olay döngüsü (iç içe döngüleriyle) biter. Olay
// döngüsü henüz çalışmıyorsa açılış onu hiç başlatmaz.
bool kapanis_istendi = false;

void kapanisi_baslat() {
    if (kapanis_istendi) return;
    kapanis_istendi = true;
    // Bu sırada açılan yeni kopya reddedilmez, kapanışın bitmesini bekler.
    if (program_kilidi) program_kilidi->kapaniyor();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->hide();
    QCoreApplication::exit(0);
}

// Kapanış adımları başladıktan sonra gelen sinyal (olay döngüsü bitmiştir,
// QCoreApplication::exit artık kutunun döngüsünü bitirmez): açık bir mesaj
// kutusu (kapanışın "Veritabanı Kilitlenemedi" ya da "Yedek Alınamadı" kutusu,
// yarıda kalan açılışın kutusu) cevabı beklenmeden, butonsuz kapatılmış gibi
// kapanır; oturum kapanırken kutuyu cevaplayacak kimse yok. Bu kutular yalnız
// bilgi verir: ne olduysa olmuştur (ör. dosya düz kaldı, hiçbir şey
// kaybolmadı).
void acik_kutulari_kapat() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* kutu = qobject_cast<OzelMesajKutusu*>(w)) kutu->kapat(false);
}

// Olay döngüsünde sinyal borusunu okur.
class SinyalDinleyici {
public:
    SinyalDinleyici() {
        if (sinyal_borusu[0] < 0) return;
        notifier_ = std::make_unique<QSocketNotifier>(sinyal_borusu[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [] {
            char tampon[16];
            while (::read(sinyal_borusu[0], tampon, sizeof tampon) > 0) {
            }
            std::cout << "Kapanış sinyali alındı; program kapanış adımlarıyla kapanıyor." << std::endl;
            if (_kapanis_yapildi.load()) acik_kutulari_kapat();
            kapanisi_baslat();
        });
    }

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

// Ana pencere yalnız kapanırken gizlenir (kapatma kutusu, "Programı Kapat",
// programı bitiren işlemler): gizlendiği an kapanış başlar. Başka üst düzey
// pencerelerin açık olup olmadığına bakılmaz ("son pencere kapandı" kuralına
// güvenilmez: kendiliğinden silinen bir bildirim o kuralı bir daha
// tetiklemez).
class AnaPencereKapanisi : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override {
        if (olay->type() == QEvent::Hide && !olay->spontaneous()) kapanisi_baslat();
        return QObject::eventFilter(nesne, olay);
    }
};

// Hata kutusu: temalı mesaj kutusu; araç takımı yoksa (süreç sonundaki
// çıkış işleyicisi) ya da oturum kapanırken (kapanış sinyali: kutuyu
// cevaplayacak kimse yok) hata akışına yazılır.
void kutu_goster(const guvenlik::KutuMetni& k) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && !sinyal_geldi) {
        hata_goster(QString::fromStdString(k.baslik), QString::fromStdString(k.metin));
    } else {
        std::cerr << k.baslik << ": " << k.metin << std::endl;
    }
}

// Açılışı durduran arıza: kutusu ve konsol ayrıntısıyla.
struct AcilisHatasi {
    guvenlik::KutuMetni kutu;
    std::string ayrinti;
};

AcilisHatasi acilis_hatasi(ariza::Tur tur, const std::string& ayrinti) {
    return {acilis::hata_kutusu(tur, ayrinti), ayrinti};
}

AcilisHatasi acilis_hatasi(const std::exception& e) {
    // Bellek yetmezliğinin metni İngilizcedir ("std::bad_alloc"): kullanıcı Türkçe nedeni okur.
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return acilis_hatasi(ariza::Tur::GirisCikis,
                             "veritabanı denetlenirken bellek yetmedi (bilgisayarın boş belleği yetersiz); dosyalara "
                             "dokunulmadı");
    return acilis_hatasi(ariza::hata_turu(e), e.what());
}

bool veritabani_var() {
    std::error_code ec;
    return fs::exists(DB_NAME(), ec);
}

// Tek kopya kilidi. Başka bir kopya açıksa reddedilir; kapanıyorsa kilidi
// bırakması beklenir.
void program_kilidini_al() {
    try {
        program_kilidi = tek_kopya::ProgramKilidi::al(std::chrono::milliseconds(KAPANIS_BEKLEME_MS), [] {
            std::cout << "Programın önceki kopyası kapanıyor; kapanışın bitmesi bekleniyor..." << std::endl;
        });
    } catch (const std::exception& e) {
        throw acilis_hatasi(e);
    }
    if (!program_kilidi) throw AcilisHatasi{acilis::zaten_acik_kutusu(), "programın başka bir kopyası açık"};
}

// Veri klasörüne ve veritabanı dosyasına yazılabiliyor mu.
void erisimi_denetle() {
    for (const std::string& yol : {ANA_KLASOR(), DB_NAME()}) {
        const bool klasor = yol == ANA_KLASOR();
        if (!klasor && !veritabani_var()) continue;
        if (::access(yol.c_str(), R_OK | W_OK | (klasor ? X_OK : 0)) != 0) {
            const int hata = errno;
            if (ariza::errno_turu(hata) == ariza::Tur::IzinYok)
                throw acilis_hatasi(ariza::Tur::IzinYok, yol + ": " + ariza::errno_metni(hata));
        }
    }
}

// Veritabanı dosyası sağlam mı (SQLite'ın hızlı bütünlük denetimi), bu
// programın mı, başka bir program kilitli tutmuyor mu. Bu denetim dosyaya da
// yanındaki -wal, -shm ve -journal dosyalarına da yazmaz (salt okunur
// bağlantı): başka bir programın dosyası olduğu gibi kalır. Yarıda kalmış
// işlem denetimde yalnız okunurken geri alınmış sayılır; bizim dosyamızda
// onu diskte olağan açılış (kurulum) geri alır.
void dosyayi_denetle(const std::string& yol) {
    try {
        vt::Baglanti db(yol, vt::Baglanti::Kip::SaltOkunur);
        // Sayfalar dosya eşlemesinden okunur (her sayfa için ayrı okuma
        // çağrısı ve kopya yok).
        (void)db.sorgula("PRAGMA mmap_size=268435456");
        const auto satirlar = db.sorgula("PRAGMA quick_check");
        if (satirlar.size() != 1 || satirlar[0].at(0).metin() != "ok")
            throw acilis_hatasi(ariza::Tur::Bozuk,
                                "bütünlük denetimi: " + (satirlar.empty() ? std::string("sonuç yok") : satirlar[0].at(0).metin()));
        // Başka bir programın SQLite dosyası benimsenmez (tablolarımız
        // eklenmez): her tablosu ve sütunu bu programın olmalı.
        std::string neden;
        if (sema_kimligi(db, &neden) == SemaKimligi::Yabanci)
            throw acilis_hatasi(ariza::Tur::Yabanci, "veritabanı bu programın değil (" + neden + ")");
    } catch (const vt::VeritabaniHatasi& e) {
        throw acilis_hatasi(e);
    }
}

// Denetimden geçen (bu programın) düz veritabanı, olağan açılıştan önce:
// yanında düz dosya olmayan bir yan dosya (adlandırılmış boru gibi; SQLite
// onu açarken takılırdı) kenara alınır; dosya WAL kipindeyse (başka bir
// program geçirmiş) geri dönüş günlüğü kipine döndürülür. Dosyayı başka bir
// program WAL kipinde açık tutuyorsa beklenmez: program WAL kipinde açılır,
// kapanış yeniden dener.
void denetlenen_dosyayi_hazirla() {
    try {
        duz_olmayan_yan_dosyalari_kenara_al(DB_NAME());
    } catch (const std::exception& e) {
        throw acilis_hatasi(e);
    }
    if (std::string neden; !wal_i_asil_dosyaya_aktar(DB_NAME(), &neden))
        std::cout << "Veritabanı WAL kipinde ve başka bir program onu açık tutuyor; geri dönüş kipine kapanışta "
                     "yeniden geçirilecek: "
                  << neden << std::endl;
}

// Açılış yarıda kaldı: yedek alınmaz; bu çalışmada çözülen dosya yeniden
// şifrelenir (başka bir program kullanmıyorsa); tek kopya kilidi ve geçici
// güven listesi bırakılır. Çıkış işleyicisi artık hiçbir şey yapmaz.
void acilis_yarida_kaldi() {
    if (_kapanis_yapildi.exchange(true)) return;
    if (bu_calismada_cozuldu && veritabani_var()) {
        bool sifrelendi = false, bozuk = false;
        try {
            vt::KilitliDosya kilit(DB_NAME(), vt::KilitliDosya::Kip::Ozel);
            sifrelendi = veritabanini_sifrele(DB_NAME(), &kilit).basarili();
        } catch (const vt::VeritabaniHatasi& e) {
            // Bozuk (veritabanı olarak açılamayan) dosyayı SQLite ile yazan
            // olamaz; başka bir programın kullandığı dosyaya dokunulmaz.
            if (ariza::vt_turu(e) == ariza::Tur::Bozuk) bozuk = veritabanini_sifrele(DB_NAME()).basarili();
            else std::cout << "Veritabanı yeniden kilitlenemedi: " << e.what() << std::endl;
        }
        // -wal ve -shm yalnız kilit dosyayı kimsenin WAL kipinde tutmadığını
        // kanıtladıysa silinir.
        if (sifrelendi || bozuk) sifreli_veritabaninin_yan_dosyalarini_sil(DB_NAME(), sifrelendi);
    }
    program_kilidi.reset();
    guven_dosyasini_sil();
}

// DER baytlarından PEM bloğu: 64 karakterlik satırlar, her satır "\n" ile biter.
QString pem_blogu(const QByteArray& der) {
    const QByteArray b64 = der.toBase64();
    QString s = QStringLiteral("-----BEGIN CERTIFICATE-----\n");
    for (qsizetype i = 0; i < b64.size(); i += 64) s += QString::fromLatin1(b64.mid(i, 64)) + QLatin1Char('\n');
    s += QStringLiteral("-----END CERTIFICATE-----\n");
    return s;
}

}  // namespace

bool guven_listesi_uygula(const QString& pem_yolu) {
    const auto sertifikalar = QSslCertificate::fromPath(pem_yolu, QSsl::Pem);
    if (sertifikalar.isEmpty()) return false;
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setCaCertificates(sertifikalar);
    QSslConfiguration::setDefaultConfiguration(c);
    return true;
}

QString birlesik_guven_listesi_yolu() {
    std::lock_guard<std::mutex> k(guven_kilidi);
    return birlesik_yol;
}

void fatih_sertifikasi_uygula() {
    // Süreçte bir kez: liste kurulduysa yeniden kurulmaz.
    if (!birlesik_guven_listesi_yolu().isEmpty()) return;
    try {
        // 1. İstemcinin kendi güven listesi (sistemin kök sertifikaları).
        QString metin;
        for (const auto& s : QSslConfiguration::systemCaCertificates()) metin += QString::fromUtf8(s.toPem());
        // 2. "ROOT" ve "CA" depoları.
        QStringList bloklar;
        for (const char* depo : {"ROOT", "CA"}) {
            for (const auto& s : windows_uyum::sertifika_deposu(depo)) {
                if (!s.x509_asn) continue;
                bloklar << pem_blogu(QByteArray::fromStdString(s.der));
            }
        }
        // 3. Birleşik metin.
        const QString birlesik = metin + QLatin1Char('\n') + bloklar.join(QLatin1Char('\n'));
        // 4. Geçici dosya.
        QTemporaryFile dosya(QDir::tempPath() + QStringLiteral("/tovalin_guven_XXXXXX.pem"));
        dosya.setAutoRemove(false);
        if (!dosya.open()) throw std::runtime_error(dosya.errorString().toStdString());
        dosya.write(birlesik.toUtf8());
        dosya.close();
        {
            std::lock_guard<std::mutex> k(guven_kilidi);
            birlesik_yol = dosya.fileName();
        }
        // 6. Çıkışta silinsin.
        guven_dosyasi_cikista_silinsin();
        // 5. Sonraki bütün HTTPS isteklerinin güven listesi.
        if (!guven_listesi_uygula(dosya.fileName()))
            throw std::runtime_error("birleşik güven listesinde sertifika yok");
        std::cout << "Sertifika listesi hazırlandı (" << bloklar.size() << " depo sertifikası eklendi)." << std::endl;
    } catch (const std::exception& e) {
        std::cout << "Sertifika birleştirme hatası: " << e.what() << std::endl;
    }
}

namespace acilis {

guvenlik::KutuMetni hata_kutusu(ariza::Tur tur, const std::string& ayrinti) {
    using ariza::Tur;
    const std::string korundu =
        veritabani_var() ? "\n\nVeritabanı dosyası olduğu gibi korundu; hiçbir kayıt silinmedi ya da değiştirilmedi."
                         : std::string();
    std::string metin;
    switch (tur) {
        case Tur::Bozuk:
            metin = "Veritabanı dosyası bozuk olduğu için açılamadı." + korundu +
                    "\n\nSon sağlam yedekleriniz şu klasördedir:\n" + YEDEK_KLASORU() + "\n\nAyrıntı: " + ayrinti;
            break;
        case Tur::Kullanimda:
            metin = std::string(ariza::KULLANIMDA_NEDENI) +
                    " açılamadı.\n\nVeritabanını açık tutan programı kapatıp programı yeniden başlatın." + korundu;
            break;
        case Tur::Yabanci:
            metin = "Veritabanı dosyası bu programın veritabanı değil (başka bir programın SQLite dosyası); program "
                    "onu açmadı ve içine tablo eklemedi.\n\nDosya: " + DB_NAME() + korundu +
                    "\n\nBu dosyayı veri klasöründen çıkarıp programı yeniden başlatın. Son yedekleriniz şu "
                    "klasördedir:\n" + YEDEK_KLASORU();
            break;
        case Tur::DiskDolu:
            metin = "Diskte yeterli boş yer olmadığı için veritabanı açılamadı.\n\nDiskte yer açıp programı yeniden "
                    "başlatın." + korundu;
            break;
        case Tur::IzinYok:
            metin = "Veri klasörüne ya da veritabanı dosyasına erişim (yazma) izni olmadığı için program "
                    "başlatılamadı.\n\nKlasör: " + ANA_KLASOR() + "\n\nİzinleri düzeltip programı yeniden başlatın." +
                    korundu;
            break;
        case Tur::AdlarDolu:
            metin = "Veritabanı açılamadı: " + ariza::neden(tur) + "." + korundu + "\n\n" +
                    guvenlik::yan_dosyalari_tasiyin_metni();
            break;
        default:
            metin = "Veritabanı açılırken bir okuma/yazma hatası oluştu; program başlatılamadı." + korundu +
                    "\n\nAyrıntı: " + ayrinti;
            break;
    }
    return {"Program Başlatılamadı", metin};
}

void adim_kancasi_ayarla(std::function<void(Adim)> kanca) { adim_kancasi_ref() = std::move(kanca); }

guvenlik::KutuMetni sembolik_bag_kutusu() {
    return {"Program Başlatılamadı",
            "Veritabanı dosyasının yerinde bir sembolik bağ (kısayol) var:\n" + DB_NAME() +
                "\n\nProgram okulun verisini yalnız veri klasöründeki gerçek bir dosyada tutar; bağın gösterdiği "
                "yere ne okur ne yazar. Bağı kaldırıp yerine veritabanı dosyasının kendisini koyun ve programı "
                "yeniden başlatın.\n\nBağa ve gösterdiği dosyaya dokunulmadı."};
}

guvenlik::KutuMetni dosya_olmayan_girdi_kutusu() {
    return {"Program Başlatılamadı",
            "Veritabanı dosyasının yerinde bir dosya değil, başka türde bir girdi (klasör, adlandırılmış boru ya da "
            "aygıt) var:\n" +
                DB_NAME() +
                "\n\nProgram okulun verisini yalnız veri klasöründeki gerçek bir dosyada tutar. O girdiyi kaldırıp "
                "yerine veritabanı dosyasının kendisini koyun ve programı yeniden başlatın.\n\nO girdiye dokunulmadı."};
}

guvenlik::KutuMetni anahtar_yok_kutusu() {
    return {"Program Başlatılamadı",
            "Veritabanı dosyası şifreli, ancak onu açacak kurulum anahtarı bulunamadı: kurulum ayarları dosyası "
            "eksik, boş ya da veritabanı anahtarını içermiyor.\n\nBu kurulumun anahtarını şu dosyanın [guvenlik] "
            "bölümüne \"veritabani_anahtari=\" satırı olarak yazıp programı yeniden başlatın:\n" +
                kurulum::dosya_yolu() +
                "\n\nYeni bir anahtar yazılmadı; veritabanı dosyası olduğu gibi korundu, hiçbir kayıt silinmedi ya "
                "da değiştirilmedi."};
}

guvenlik::KutuMetni zaten_acik_kutusu() {
    return {"Program Zaten Açık",
            "Zelvo Tovalin Sınav Dağıtım Sistemi zaten açık.\n\nAynı anda yalnızca bir pencere çalışabilir; açık olan "
            "pencereyi kullanın. Programı az önce kapattıysanız kapanışın bitmesini bekleyip yeniden açın.\n\nHiçbir "
            "dosyaya dokunulmadı."};
}

}  // namespace acilis

namespace kapanis {

void ara_kancasi_ayarla(std::function<void()> kanca) { ara_kancasi_ref() = std::move(kanca); }

Sonuc adimlari_calistir() {
    Sonuc s;
    if (!veritabani_var()) return s;
    // Özel kilit geri dönüş günlüğü kipinde alınır (vt::KilitliDosya): WAL
    // kipindeki veritabanı önce o kipe döndürülür, WAL'daki değişiklikler
    // asıl dosyaya tam aktarılır. Bu ancak veritabanını başka hiçbir bağlantı
    // açık tutmuyorken olur; başka bir program onu WAL kipinde açık tutuyorsa
    // (işlemde olsun olmasın) kilit alınamaz: veritabanı şifrelenmez, yedeği
    // alınmaz, -wal ve -shm silinmez. O programın sonraki yazmaları düz
    // dosyaya gider ve kaybolmaz; sonraki açılış dosyayı olduğu gibi açar.
    // (Düz SQLite dosyası olmayan veritabanına -yanındaki WAL onu bozmasın
    // diye- hiç bağlanılmaz.)
    std::unique_ptr<vt::KilitliDosya> kilit;
    try {
        kilit = std::make_unique<vt::KilitliDosya>(DB_NAME(), vt::KilitliDosya::Kip::Ozel);
    } catch (const vt::VeritabaniHatasi& e) {
        if (ariza::vt_turu(e) == ariza::Tur::Bozuk) {
            // Düz bir veritabanı değil (ör. zaten şifreli): SQLite ile yazan
            // kimse olamaz. Yedek bunu reddeder; şifreleme yalnız düz dosyayı
            // şifreler. Dosyayı kimsenin WAL kipinde tutmadığı kanıtlanmadı:
            // -wal ve -shm silinmez (sonraki açılış kenara alır).
            otomatik_yedek_al();
            s.sifreleme = veritabanini_sifrele(DB_NAME());
            if (s.sifreleme.basarili()) sifreli_veritabaninin_yan_dosyalarini_sil(DB_NAME(), false);
            s.yapildi = true;
            return s;
        }
        s.kilit_arizasi = ariza::vt_turu(e);
        s.kilit_ayrintisi = e.what();
        if (const auto yanlar = vt::duz_olmayan_yan_dosyalar(DB_NAME()); !yanlar.empty())
            s.duz_olmayan_yan_dosya = yanlar.front();
        std::cout << "Kapanışta veritabanı kilitlenemedi: " << e.what() << std::endl;
        return s;
    }
    // Dosyanın başka bir adı (sert bağı) varsa yerine şifrelisi konmaz: o
    // addan yazan bir program (günlük kipi ne olursa olsun) eski dosyaya
    // yazmayı sürdürürdü, onayladıkları ne şifreli dosyada ne yedekte
    // olurdu. Kilitlenemeyen dosya gibi düz ve bütün kalır, yedek alınmaz;
    // kutu nedenini söyler.
    if (kilit->baska_adi_var()) {
        s.kilit_arizasi = ariza::Tur::Kullanimda;
        s.sert_bagli = true;
        s.kilit_ayrintisi = "veritabanı dosyasının başka bir adı (sert bağı) var";
        std::cout << "Kapanışta veritabanı şifrelenmedi: veritabanı dosyasının başka bir adı (sert bağı) var."
                  << std::endl;
        return s;
    }
    s.yapildi = true;
    const KapanisYedegi yedek = kapanis_yedegi_al(*kilit);
    s.yedek = yedek.sonuc;
    s.yedek_arizasi = yedek.tur;
    s.yedek_yer_yok = yedek.yer_yok;
    s.yedek_yarim_silindi = yedek.yarim_kopya_silindi;
    s.yedek_diski_ayri = yedek.ayri_disk;
    if (auto& k = ara_kancasi_ref()) k();
    s.sifreleme = veritabanini_sifrele(DB_NAME(), kilit.get());
    // Son bağlantı kapandı: şifreli dosyanın yanında düz metin taşıyan bir
    // yan dosya (yarıda kesilmiş bir yazmanın günlüğü) kalmasın.
    kilit.reset();
    if (s.sifreleme.basarili()) sifreli_veritabaninin_yan_dosyalarini_sil(DB_NAME());
    return s;
}

namespace {

// Veritabanı şifrelendi ama çıkış yedeği alınamadı.
guvenlik::KutuMetni yedek_kutusu(const Sonuc& s) {
    using ariza::Tur;
    std::string neden = s.yedek.second;
    if (!neden.empty() && neden.back() != '.') neden += '.';
    std::string metin = "Veritabanı kapanışta şifrelendi (kilitlendi); verileriniz yerinde ve güvende.\n\nAncak bu "
                        "kapanışın yedeği alınamadı: " + neden + "\n\n";
    // Yedek Yedekler klasörünün diskine yazılır; o disk veritabanınınkinden
    // ayrıysa yer orada açılmalıdır.
    const std::string yer_acin = s.yedek_diski_ayri
                                     ? "Yedekler klasörünün bulunduğu diskte yer açın (veritabanının diskinden ayrı bir "
                                       "disk); program bir sonraki kapanışta yedeği yeniden alır."
                                     : "Diskte yer açın; program bir sonraki kapanışta yedeği yeniden alır.";
    if (s.yedek_yer_yok) {
        if (s.yedek_diski_ayri)
            metin += "Yedekler klasörünün diskindeki boş yer yedeğe yetmiyordu; yedek atlandı, veritabanı yine "
                     "şifrelendi. " + yer_acin;
        else
            metin += "Diskteki boş yer şifreli veritabanına yetiyordu, yedeğe de yetmiyordu; önce veritabanı "
                     "şifrelendi, yedek atlandı. " + yer_acin;
    } else {
        switch (s.yedek_arizasi) {
            case Tur::DiskDolu:
                if (s.yedek_yarim_silindi) metin += "Yarım kalan kopya silindi. ";
                metin += yer_acin;
                break;
            case Tur::IzinYok:
                metin += "Yedekler klasörüne yazma izni verin; program bir sonraki kapanışta yedeği yeniden alır.";
                break;
            default:
                metin += "Yedekler klasörünün yazılabilir bir klasör olduğunu (yerinde aynı adlı bir dosya "
                         "bulunmadığını) denetleyin; sorun giderilince program bir sonraki kapanışta yedeği yeniden "
                         "alır.";
                break;
        }
    }
    metin += " Önceki yedekleriniz silinmedi.\n\nYedekler klasörü: " + YEDEK_KLASORU();
    return {"Yedek Alınamadı", metin};
}

}  // namespace

std::optional<guvenlik::KutuMetni> kutu_metni(const Sonuc& s) {
    using ariza::Tur;
    if (s.kilit_arizasi == Tur::Yok && s.sifreleme.basarili()) {
        if (s.yapildi && !s.yedek.first) return yedek_kutusu(s);
        return std::nullopt;
    }
    const Tur tur = s.kilit_arizasi != Tur::Yok ? s.kilit_arizasi : s.sifreleme.tur;
    // Yanındaki düz dosya olmayan bir yan dosya: neden disk hatası değil, o dosyadır.
    const bool yan_dosya = s.kilit_arizasi != Tur::Yok && !s.duz_olmayan_yan_dosya.empty();
    const std::string neden = s.sert_bagli ? "veritabanı dosyasının başka bir adı (sert bağı) var, başka bir program "
                                             "o addan dosyaya yazmayı sürdürebilir"
                            : yan_dosya ? "veritabanının yanındaki " + fs::path(s.duz_olmayan_yan_dosya).filename().string() +
                                              " düz bir dosya değil (adlandırılmış boru, aygıt ya da klasör), SQLite onu "
                                              "açamaz"
                                        : ariza::neden(tur);
    std::string metin = "Veritabanı dosyası kapanışta kilitlenemedi (şifrelenemedi): " + neden + ".\n\n" +
                        "Verileriniz kaybolmadı: dosya şifresiz olarak yerinde duruyor ve program bir sonraki açılışta "
                        "onu olduğu gibi kullanır.";
    if (s.kilit_arizasi != Tur::Yok) metin += " Bu kapanışta yedek de alınmadı.";
    if (s.sert_bagli)
        return guvenlik::KutuMetni{
            "Veritabanı Kilitlenemedi",
            metin + "\n\nDosyanın öteki adını (sert bağı) kaldırdıktan sonra programı bir kez açıp kapatın; dosya "
                    "yeniden kilitlenir.\nDosya: " +
                DB_NAME()};
    if (yan_dosya)
        return guvenlik::KutuMetni{
            "Veritabanı Kilitlenemedi",
            metin + "\n\nProgram bir sonraki açılışta o girdiyi silmeden, uygulanmadığını söyleyen bir adla kenara "
                    "alır; programı bir kez açıp kapattığınızda dosya yeniden kilitlenir.\nGirdi: " +
                s.duz_olmayan_yan_dosya};
    switch (tur) {
        case Tur::DiskDolu: metin += "\n\nDiskte yer açtıktan sonra programı bir kez açıp kapatın; dosya yeniden kilitlenir."; break;
        case Tur::IzinYok:
            metin += "\n\nVeri klasörünün izinlerini düzelttikten sonra programı bir kez açıp kapatın; dosya yeniden "
                     "kilitlenir.\nKlasör: " + ANA_KLASOR();
            break;
        case Tur::Kullanimda:
            metin += "\n\nVeritabanını açık tutan programı kapattıktan sonra programı bir kez açıp kapatın; dosya "
                     "yeniden kilitlenir.";
            break;
        case Tur::AnahtarGecersiz:
            metin += "\n\nKurulum ayarları dosyasının [guvenlik] bölümündeki \"veritabani_anahtari\" satırı bir "
                     "veritabanı anahtarı değil (44 karakterlik anahtar olmalı). Bu kurulumun anahtarını oraya "
                     "yazın; satırı silerseniz program bir sonraki açılışta yeni bir anahtar yazar. Dosya ancak "
                     "anahtar düzeldikten sonraki kapanışta yeniden kilitlenir.\nDosya: " + kurulum::dosya_yolu();
            break;
        default:
            metin += "\n\nProgramı bir kez açıp kapattığınızda dosya yeniden kilitlenir.\nAyrıntı: " +
                     (s.kilit_arizasi != Tur::Yok ? s.kilit_ayrintisi : s.sifreleme.ayrinti);
            break;
    }
    if (s.kilit_arizasi == Tur::Yok && !s.yedek.first)
        metin += "\n\nÇıkış yedeği de alınamadı: " + s.yedek.second + "\nYedekler klasörü: " + YEDEK_KLASORU();
    return guvenlik::KutuMetni{"Veritabanı Kilitlenemedi", metin};
}

}  // namespace kapanis

bool kapanis_yapildi() { return _kapanis_yapildi.load(); }

void guvenli_kapanis() {
    if (_kapanis_yapildi.exchange(true)) return;
    // Bu sırada açılan yeni kopya reddedilmez, kilidin bırakılmasını bekler.
    if (program_kilidi) program_kilidi->kapaniyor();
    // Dışarıdan gelen dosyaları okuyan okuyucular durdurulur: süren içe
    // aktarmalar veritabanına bir şey yazmadan biter.
    okuma_sureci::hepsini_durdur();
    // Süren güncelleme denetimi cevap vermeyen sunucuyu beklemez: istek
    // kesilir, denetim "güncelleme yok" diye biter; sonradan başlayan denetim
    // istek yapmaz.
    surum_denetcisi::durdur();
    // Hâlâ çalışan bir işçi veritabanına yazarken kopyalanmasın / şifrelenmesin.
    if (!arka_plan::isleri_bekle(30000))
        std::cout << "Uyarı: bazı arka plan işleri 30 saniyede bitmedi; kapanışa devam ediliyor." << std::endl;
    const kapanis::Sonuc sonuc = kapanis::adimlari_calistir();
    program_kilidi.reset();
    if (auto kutu = kapanis::kutu_metni(sonuc)) kutu_goster(*kutu);
}

namespace {

// Tek kopya kilidi ve veri klasörü: modüller yüklenir (veri yöneticisi
// klasörleri kurar, kurulum ayarları hazırlanır), kilit alınır; ancak kilidi
// tutan kopya klasörü düzenler (izinler daraltılır, çökmüş çalışmaların
// geçici dosyaları silinir). Araç takımına dokunmaz.
void veri_klasorunu_hazirla() {
    try {
        kayit_merkezi_yukle();
    } catch (const std::exception& e) {
        throw acilis_hatasi(e);
    }
    // Veritabanı yolunda sembolik bağ: bağın gösterdiği yere (veri
    // klasörünün dışına, şifresiz) yazılmaz, bağ bir dosyayla da değiştirilmez.
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(DB_NAME(), ec)))
        throw AcilisHatasi{acilis::sembolik_bag_kutusu(), "veritabanı yolu sembolik bağ: " + DB_NAME()};
    // Dosya olmayan girdi (adlandırılmış boru, aygıt, klasör): açmaya çalışmak
    // açılışı bekletebilir (boruya yazan yoksa), okunan bir şey de okulun
    // verisi olamaz. Türüne bağ izlenmeden bakılır.
    if (const fs::file_status st = fs::symlink_status(DB_NAME(), ec);
        fs::exists(st) && !fs::is_regular_file(st))
        throw AcilisHatasi{acilis::dosya_olmayan_girdi_kutusu(), "veritabanı yolu dosya değil: " + DB_NAME()};
    // Şifreli veritabanı ama kurulum anahtarı yok: yeni anahtar yazılmaz,
    // hiçbir şey değişmez. (Henüz hiçbir SQLite bağlantısı yok.)
    if (kurulum::anahtar_eksik())
        throw AcilisHatasi{acilis::anahtar_yok_kutusu(), "kurulum anahtarı yok: " + kurulum::dosya_yolu()};
    try {
        kurulum::hazirla();
    } catch (const std::exception& e) {
        throw acilis_hatasi(e);
    }
    program_kilidini_al();
    veri_klasoru_izinlerini_daralt();
    bayat_gecicileri_temizle();
}

// Veritabanının kilidinin açılması ve denetimi kendi iş parçacığında,
// QApplication'ın ve ilk ekranın veritabanından bağımsız hazırlığıyla aynı
// anda yürür; pencere kurulmadan önce beklenir. Bu iş parçacığı yalnız
// dosyaya ve kendi SQLite bağlantısına dokunur.
class VeritabaniHazirligi {
public:
    VeritabaniHazirligi() = default;
    VeritabaniHazirligi(const VeritabaniHazirligi&) = delete;
    VeritabaniHazirligi& operator=(const VeritabaniHazirligi&) = delete;
    ~VeritabaniHazirligi() { bitmesini_bekle(); }

    void baslat() {
        is_ = std::thread([this] {
            try {
                // Şifreli dosya: çözülen içerik, asıl dosyanın yerine
                // geçmeden önce, diske inerken denetlenir; sağlam değilse
                // şifreli dosya olduğu gibi kalır.
                std::optional<AcilisHatasi> denetim_hatasi;
                bool denetlendi = false;
                const guvenlik::Sonuc cozme = veritabanini_coz(DB_NAME(), [&](const std::string& gecici) {
                    adim_bitti(acilis::Adim::Cozuldu);
                    try {
                        dosyayi_denetle(gecici);
                        denetlendi = true;
                    } catch (const AcilisHatasi& h) {
                        denetim_hatasi = h;
                    } catch (const std::exception& e) {
                        denetim_hatasi = acilis_hatasi(e);
                    }
                    return denetlendi;
                });
                if (denetim_hatasi) throw *denetim_hatasi;
                if (!cozme.basarili()) throw AcilisHatasi{guvenlik::cozme_hatasi_kutusu(cozme), cozme.ayrinti};
                bu_calismada_cozuldu = cozme.degisti;
                if (!denetlendi) adim_bitti(acilis::Adim::Cozuldu);
                erisimi_denetle();
                // Düz dosya (ya da ilk açılış): yerinde denetlenir.
                if (!denetlendi && veritabani_var()) dosyayi_denetle(DB_NAME());
                if (veritabani_var()) denetlenen_dosyayi_hazirla();
                adim_bitti(acilis::Adim::Denetlendi);
            } catch (const AcilisHatasi& h) {
                hata_ = h;
            } catch (const std::exception& e) {
                hata_ = acilis_hatasi(e);
            } catch (...) {
                hata_ = acilis_hatasi(ariza::Tur::GirisCikis, "bilinmeyen hata");
            }
        });
    }
    void bitmesini_bekle() {
        if (is_.joinable()) is_.join();
    }
    // Bitmesini bekler; arıza olduysa onu fırlatır.
    void sonucu_al() {
        bitmesini_bekle();
        if (hata_) throw *hata_;
    }

private:
    std::thread is_;
    std::optional<AcilisHatasi> hata_;
};

// Veritabanı dosyası yok ya da boş (0 bayt) ama okulun verisini taşıyan bir
// yedek var: kullanıcıya söylenir ve en yeni dolu yedek önerilir; kabul
// edilirse "Yedekten Geri Yükle" ile aynı denetimli yoldan geri yüklenir.
// Reddedilirse (ya da geri yükleme başarısız olursa) program boş bir okulla
// açılır; yedeklere dokunulmaz (döndürme onları verisiz yedeklere karşı
// korur). Soru açıkken kapanış istendiyse (oturum kapandı, sinyal geldi)
// soru cevaplanmamıştır, "Hayır" sayılmaz: false döner, açılış boş bir okul
// kurmadan biter ve sonraki açılış yedeği yeniden önerir.
bool bos_veritabani_icin_yedek_oner() {
    std::error_code ec;
    const bool yok = !fs::exists(DB_NAME(), ec);
    // Boyu okunamayan dosya (file_size hatada -1 döner) boş sayılmaz.
    if (!yok && fs::file_size(DB_NAME(), ec) != 0) return true;
    const std::optional<DoluYedek> yedek = en_yeni_dolu_yedek();
    if (!yedek) return true;
    const std::string ad = fs::path(yedek->yol).filename().string();
    const QString soru = QString::fromStdString(
        (yok ? "Veritabanı dosyası bulunamadı (silinmiş ya da taşınmış olabilir):\n"
             : "Veritabanı dosyası boş (0 bayt): içindeki bütün kayıtlar silinmiş görünüyor:\n") +
        DB_NAME() + "\n\nYedekler klasöründe okulunuzun kayıtlarını içeren bir yedek var:\n" + ad + " (" +
        yedek->zaman + ")\n\nBu yedek geri yüklensin mi?\n\n\"Hayır\" derseniz program boş bir okulla açılır; "
        "yedekleriniz silinmez.");
    const QString baslik = yok ? QStringLiteral("Veritabanı Bulunamadı") : QStringLiteral("Veritabanı Boş");
    const bool evet = evet_hayir_sor(baslik, soru, QStringLiteral("left"));
    if (sinyal_geldi || kapanis_istendi) {
        std::cout << "Kapanış istendi; yedekten geri yükleme önerisi cevaplanmadı. Boş bir okul kurulmadan "
                     "kapanılıyor; sonraki açılışta yedek yeniden önerilir."
                  << std::endl;
        return false;
    }
    if (!evet) {
        std::cout << "Yedekten geri yükleme önerisi reddedildi; boş bir okulla açılıyor." << std::endl;
        return true;
    }
    const auto [basarili, mesaj] = yedekten_geri_yukle(yedek->yol);
    if (basarili) {
        std::cout << "Veritabanı yedekten geri yüklendi: " << yedek->yol << std::endl;
        return true;
    }
    std::cout << "Yedek geri yüklenemedi: " << mesaj << std::endl;
    hata_goster(QStringLiteral("Yedek Geri Yüklenemedi"),
                QString::fromStdString(mesaj + "\n\nProgram boş bir okulla açılıyor; yedekleriniz silinmedi."));
    return true;
}

int acilisi_ve_dongusu(QApplication& uygulama, VeritabaniHazirligi& veritabani) {
    // 3. Koyu görünüm.
    kit::temayi_uygula(kit::Gorunum::Koyu);
    // Veritabanı çözülürken ilk ekranın veritabanından bağımsız parçaları
    // (yazı tipleri, simgeler, logo) hazırlanır.
    TovalinArayuz::onceden_hazirla();

    // Veritabanı yok ya da boş olabilir (çözülünce boş çıkan şifreli dosya da
    // 4 KB'tan küçüktür): pencere kurulmadan önce çözme beklenir ve en yeni
    // dolu yedek önerilir; soru açıkken ekranların zamanlayıcıları henüz
    // hazırlanmamış veritabanına dokunmasın. Sıradan bir veritabanında açılış
    // çözmeyi beklemeden sürer.
    {
        std::error_code ec;
        const auto boy = fs::file_size(DB_NAME(), ec);
        if (ec || boy < 4096) {
            veritabani.sonucu_al();
            if (!bos_veritabani_icin_yedek_oner()) {
                // Okul kurulmaz, yedek alınmaz; bu çalışmada çözülen (boş)
                // dosya yeniden şifrelenir, kilitler bırakılır.
                acilis_yarida_kaldi();
                return 0;
            }
        }
    }

    int kod = 0;
    {
        // 6. Ana pencere (gizli kurulur): veritabanından bağımsız kısmı
        // kilit açılırken kurulur, sonra veritabanı beklenir ve hazırlanır.
        std::unique_ptr<TovalinArayuz> pencere;
        try {
            pencere = std::make_unique<TovalinArayuz>([&veritabani] {
                // 4. Veritabanının kilidi açıldı ve dosya denetlendi mi
                // (arızası AcilisHatasi olarak açılışa gider).
                veritabani.sonucu_al();
                adim_bitti(acilis::Adim::VeritabaniHazir);
                // 5. Kapanış adımı çıkışta da çalışsın.
                std::atexit(cikista_kapanis);
            });
        } catch (const std::exception& e) {
            throw acilis_hatasi(e);
        }
        adim_bitti(acilis::Adim::PencereKuruldu);
        // Pencere yöneticisinin kapatma isteği, ana pencereyi modal bir
        // pencere engellerken de kapanışı başlatır (Qt onu düşürürdü).
        AnaPencereKapatmaIstegi kapatma_istegi(pencere.get(), kapanisi_baslat);
        // 7. Tanımlamalar ekranının alanlarını pencere, veritabanı hazır olunca
        // ayarlardan doldurdu; pencere büyütülmüş açılır.
        if (!kapanis_istendi && !sinyal_geldi) pencere->deiconify();
        adim_bitti(acilis::Adim::PencereGosterildi);
        // 8. Olay döngüsü: ana pencere kapanınca (ya da kapanış sinyaliyle)
        // biter, başka pencereler açık olsa da.
        uygulama.setQuitOnLastWindowClosed(false);
        AnaPencereKapanisi kapanis_gozcusu;
        pencere->installEventFilter(&kapanis_gozcusu);
        // Açılış sürerken kapanış istendiyse döngü hiç başlamaz.
        if (!kapanis_istendi && !sinyal_geldi) kod = uygulama.exec();
        pencere->removeEventFilter(&kapanis_gozcusu);
        adim_bitti(acilis::Adim::DonguBitti);
    }
    // 9. Kapanış: pencere kapatılırken gizlendi (pencere sistemi onu hemen
    // kaldırır); yedek ve şifreleme pencere olmadan sürer, tek kopya kilidi
    // şifreleme bitene dek tutulur.
    guvenli_kapanis();
    adim_bitti(acilis::Adim::KapanisBitti);
    return kod;
}

}  // namespace

int programi_calistir(int argc, char** argv) {
    // 0. Oturumun kapanması ve benzeri sinyaller kapanış adımlarını atlamasın.
    kapanis_sinyallerini_kur();
    // 1. Sertifikalar: Windows depolarının güven listesine katılması pahalıdır
    // (sistemin bütün sertifikaları okunur); ilk HTTPS isteği (güncelleme
    // denetimi) kendi iş parçacığında yapar. Liste çıkışta silinir.
    guven_dosyasi_cikista_silinsin();
    windows_uyum::https_hazirligi_kur(fatih_sertifikasi_uygula);

    // 2. Modüller, tek kopya kilidi ve veri klasörü; veritabanının kilidi
    // QApplication kurulurken açılmaya başlar. Buradaki arızanın kutusu
    // QApplication kurulunca gösterilir.
    std::optional<AcilisHatasi> on_hata;
    VeritabaniHazirligi veritabani;
    try {
        veri_klasorunu_hazirla();
        adim_bitti(acilis::Adim::Hazirlandi);
        veritabani.baslat();
    } catch (const AcilisHatasi& h) {
        on_hata = h;
    } catch (const std::exception& e) {
        on_hata = acilis_hatasi(e);
    }

    QApplication uygulama(argc, argv);
    SinyalDinleyici sinyal_dinleyici;
    // QApplication sistemin yerel ayarını C kütüphanesine de uygular; tr_TR'de
    // ondalık ayırıcı virgüldür. Sayı metinleri (saklanan kutular, PDF
    // işaretleri) her makinede noktalı kalsın: sayı biçimi C'ye döner (ekranda
    // gösterilen sayılar QLocale ile biçimlenir, bundan etkilenmez).
    std::setlocale(LC_NUMERIC, "C");
    kit::qt_turkcesini_yukle();
    adim_bitti(acilis::Adim::UygulamaKuruldu);

    AcilisHatasi hata;
    try {
        if (on_hata) throw *on_hata;
        return acilisi_ve_dongusu(uygulama, veritabani);
    } catch (const AcilisHatasi& h) {
        hata = h;
    } catch (const std::exception& e) {
        hata = acilis_hatasi(e);
    }
    // Yarıda kalan açılış, çözme bitmeden dosyaya dokunmaz.
    veritabani.bitmesini_bekle();
    std::cout << "Açılış hatası: " << hata.ayrinti << std::endl;
    acilis_yarida_kaldi();
    kutu_goster(hata.kutu);
    return 1;
}
