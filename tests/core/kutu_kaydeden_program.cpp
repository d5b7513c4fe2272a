// Programın alt süreç testlerine özel derlemesi: açılış sırası gerçek
// programınkidir (programi_calistir); yalnız her mesaj kutusu, gösterildiği
// anda TOVALIN_TEST_KUTU_KAYDI dosyasına bir JSON satırı olarak eklenir ve
// "Tamam" (sorularda "Evet"; TOVALIN_TEST_SORU_CEVABI=hayir ise "Hayır") ile
// kapatılır. Satırda kutunun başlığı, metni ve türünün yanında uygulamanın adı
// ve görünen adı da vardır (görünen ad ayarlanırsa pencere yöneticisi her
// başlığın sonuna onu ekler).
//
// Kapanış testleri için (hepsi isteğe bağlı):
//   TOVALIN_TEST_ADIM_KAYDI   açılış ve kapanışın her adımı bu dosyaya bir satır
//                             olarak eklenir; olay döngüsü çalışmaya başlayınca
//                             önce "AnaPencere <kimlik>" (ana pencerenin yerel
//                             pencere kimliği, X11'de X pencere numarası; testler
//                             pencere yöneticisinin kapatma isteğini ona
//                             gönderir), sonra "DonguCalisiyor", aşağıdaki
//                             pencereler açıkken "Kutu <kimlik>" (cevapsız
//                             kutunun kimliği) ve "PencerelerAcik", kutu
//                             kapanıp program sürerse "KutuKapandi" yazılır.
//   TOVALIN_TEST_PENCERELER=1 pencere gösterilince programın gerçek pencereleri
//                             açılır: belge bildirimi, ekranın kendiliğinden
//                             kapanan uyarısı, modal ilerleme penceresi,
//                             gizlilik penceresi ve cevapsız bir mesaj kutusu.
//   TOVALIN_TEST_KAPAT=1      (varsa pencereler açıkken) "Programı Kapat"a basılır.
//   TOVALIN_TEST_ICE_AKTAR    bu dosya "Öğrenci Yükle" ile içe aktarılmaya
//                             başlanır; okuyucu süreci çalışırken
//                             "IceAktarmaSuruyor" yazılır (TOVALIN_TEST_KAPAT=1
//                             ise ardından "Programı Kapat"a basılır).
//   TOVALIN_TEST_OKUYUCU      PDF okuyucusu programının yerine geçen program.
//   TOVALIN_TEST_GUNCELLEME_ZAMAN_ASIMI_MS
//                             güncelleme denetiminin zaman aşımı (ms).
//   TOVALIN_TEST_CEVAPSIZ_KUTU bu başlıklı kutu kaydedilir ama cevaplanmaz:
//                             adım kaydına "CevapsizKutu" yazılır ve kutu,
//                             kullanıcı henüz cevaplamamış gibi, başka bir yoldan
//                             kapanana kadar açık kalır.
//
// Dağıtılan program (sinav_masasi) hiçbir ortam değişkenine bakmaz ve
// kutularını yalnız kullanıcı kapatır.
#include "arayuz/ana_pencere/tovalin_arayuz.h"
#include "arayuz/ekran_kaydi/ekran_kaydi.h"
#include "arayuz/belge_gosterimi/belge_gosterimi.h"
#include "arayuz/pencere_kiti/ilerleme_penceresi.h"
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/otomatik_uyari.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "core/baslangic.h"
#include "platform/okuma_sureci/okuma_sureci.h"
#include "servisler/surum_denetcisi/surum_denetcisi.h"
#include "ui/bilgi_pencereleri/bilgi_pencereleri.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

namespace {

QString ortam(const char* ad) {
    const char* d = std::getenv(ad);
    return d ? QString::fromLocal8Bit(d) : QString();
}

void satir_ekle(const QString& dosya, const QByteArray& satir) {
    if (dosya.isEmpty()) return;
    QFile f(dosya);
    if (f.open(QIODevice::Append)) {
        f.write(satir + '\n');
        f.close();
    }
}

const char* adim_adi(acilis::Adim a) {
    switch (a) {
        case acilis::Adim::Hazirlandi: return "Hazirlandi";
        case acilis::Adim::UygulamaKuruldu: return "UygulamaKuruldu";
        case acilis::Adim::Cozuldu: return "Cozuldu";
        case acilis::Adim::Denetlendi: return "Denetlendi";
        case acilis::Adim::VeritabaniHazir: return "VeritabaniHazir";
        case acilis::Adim::PencereKuruldu: return "PencereKuruldu";
        case acilis::Adim::PencereGosterildi: return "PencereGosterildi";
        case acilis::Adim::DonguBitti: return "DonguBitti";
        case acilis::Adim::KapanisBitti: return "KapanisBitti";
    }
    return "?";
}

TovalinArayuz* ana_pencere() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<TovalinArayuz*>(w)) return a;
    return nullptr;
}

// Ana pencerenin üstünde programın gerçek pencereleri açılır; en sonda
// cevapsız bir mesaj kutusu kendi iç olay döngüsünde bekler (kullanıcı henüz
// cevaplamamış gibi; test kancası bu kutuya dokunmaz). Kutu açıkken
// "PencerelerAcik" yazılır ve istenirse "Programı Kapat"a basılır.
void pencereleri_ac(const QString& adim_kaydi, bool kapat) {
    TovalinArayuz* ana = ana_pencere();
    if (!ana) return;
    akilli_bildirim(QStringLiteral("Başarılı"), QStringLiteral("Boş salon şablonları oluşturuldu."), 600000);
    if (ana->mevcut_ekran)
        kit::otomatik_uyari_goster(ana->mevcut_ekran, kit::uyari_varyantlari::ANA_PANO, QStringLiteral("Bilgi"),
                                   QStringLiteral("Kendiliğinden kapanan uyarı."), 600000);
    kit::IlerlemeAyarlari ayar;
    ayar.baslik = QStringLiteral("Lütfen Bekleyin");
    ayar.metin = QStringLiteral("Ders Programı Çözümleniyor...");
    ayar.cerceve = kit::IlerlemeCercevesi::Duz;
    ayar.modal = true;
    kit::ilerleme_penceresi(ana, ayar);
    gizlilik_popup_ac(ana);

    auto* kutu = new OzelMesajKutusu(QStringLiteral("Cevapsız Kutu"), QStringLiteral("Kullanıcı henüz cevaplamadı."));
    QEventLoop dongu;
    QObject::connect(kutu, &QObject::destroyed, &dongu, &QEventLoop::quit);
    kutu->show();
    QPointer<TovalinArayuz> ana_p(ana);
    QTimer::singleShot(0, kutu, [adim_kaydi, kapat, ana_p, kutu] {
        satir_ekle(adim_kaydi, "Kutu " + QByteArray::number(static_cast<qulonglong>(kutu->winId())));
        satir_ekle(adim_kaydi, "PencerelerAcik");
        if (kapat && ana_p) ana_p->btn_kapat->click();
    });
    dongu.exec();
    // Kutu kapandı ve program sürüyor (kapanış başlasaydı olay döngüsü bu
    // çağrıya sıra gelmeden biterdi).
    QTimer::singleShot(0, [adim_kaydi] { satir_ekle(adim_kaydi, "KutuKapandi"); });
}

// "Öğrenci Yükle": dosya seçiciye `dosya` cevap verir; okuyucu süreci
// çalışmaya başlayınca adım kaydına "IceAktarmaSuruyor" yazılır.
void ice_aktarmayi_baslat(const QString& dosya, const QString& adim_kaydi, bool kapat) {
    TovalinArayuz* ana = ana_pencere();
    const AnaPencereKancasi kanca = kanca_bul("eokul_tetikle");
    if (!ana || !kanca) return;
    static auto* secici = new kit::test::DosyaSeciciYakalayici(dosya);
    (void)secici;
    kanca(ana->baglam());
    auto* gozcu = new QTimer(ana);
    QPointer<TovalinArayuz> ana_p(ana);
    QObject::connect(gozcu, &QTimer::timeout, gozcu, [gozcu, adim_kaydi, kapat, ana_p] {
        if (okuma_sureci::test::calisan_okuyucu_sayisi() == 0) return;
        satir_ekle(adim_kaydi, "IceAktarmaSuruyor");
        gozcu->deleteLater();
        if (kapat && ana_p) ana_p->btn_kapat->click();
    });
    gozcu->start(10);
}

}  // namespace

int main(int argc, char** argv) {
    const QString kayit = ortam("TOVALIN_TEST_KUTU_KAYDI");
    const bool hayir = ortam("TOVALIN_TEST_SORU_CEVABI") == QStringLiteral("hayir");
    const QString adim_kaydi = ortam("TOVALIN_TEST_ADIM_KAYDI");
    const QString cevapsiz = ortam("TOVALIN_TEST_CEVAPSIZ_KUTU");
    if (!kayit.isEmpty()) {
        kit::test::mesaj_kancasi_kur([kayit, hayir, adim_kaydi, cevapsiz](OzelMesajKutusu& k) {
            QJsonObject o;
            o.insert(QStringLiteral("baslik"), k.windowTitle());
            o.insert(QStringLiteral("mesaj"), k.property("ham_mesaj").toString());
            o.insert(QStringLiteral("tip"), k.tip());
            o.insert(QStringLiteral("uygulama_adi"), QCoreApplication::applicationName());
            o.insert(QStringLiteral("gorunen_ad"), QGuiApplication::applicationDisplayName());
            satir_ekle(kayit, QJsonDocument(o).toJson(QJsonDocument::Compact));
            if (!cevapsiz.isEmpty() && k.windowTitle() == cevapsiz) {
                // Kutu açık, kullanıcı cevaplamadı: kutu başka bir yoldan kapanana kadar beklenir.
                QEventLoop bekle;
                QObject::connect(&k, &OzelMesajKutusu::yanitlandi, &bekle, &QEventLoop::quit);
                QObject::connect(&k, &QObject::destroyed, &bekle, &QEventLoop::quit);
                satir_ekle(adim_kaydi, "CevapsizKutu");
                bekle.exec();
                return;
            }
            const QString buton = k.tip() != QStringLiteral("askyesno") ? QStringLiteral("Tamam")
                                  : hayir                               ? QStringLiteral("Hayır")
                                                                        : QStringLiteral("Evet");
            if (QPushButton* b = k.buton(buton)) b->click();
        });
    }
    const bool pencereler = ortam("TOVALIN_TEST_PENCERELER") == QStringLiteral("1");
    const bool kapat = ortam("TOVALIN_TEST_KAPAT") == QStringLiteral("1");
    const QString ice_aktar = ortam("TOVALIN_TEST_ICE_AKTAR");
    if (const QString okuyucu = ortam("TOVALIN_TEST_OKUYUCU"); !okuyucu.isEmpty())
        okuma_sureci::test::program_ayarla(okuyucu.toStdString());
    if (const QString ms = ortam("TOVALIN_TEST_GUNCELLEME_ZAMAN_ASIMI_MS"); !ms.isEmpty())
        surum_denetcisi::zaman_asimi_ayarla(ms.toInt());
    if (!adim_kaydi.isEmpty()) {
        acilis::adim_kancasi_ayarla([adim_kaydi, pencereler, kapat, ice_aktar](acilis::Adim a) {
            satir_ekle(adim_kaydi, adim_adi(a));
            if (a != acilis::Adim::PencereGosterildi) return;
            QTimer::singleShot(0, [adim_kaydi, pencereler, kapat, ice_aktar] {
                if (TovalinArayuz* ana = ana_pencere())
                    satir_ekle(adim_kaydi, "AnaPencere " + QByteArray::number(static_cast<qulonglong>(ana->winId())));
                satir_ekle(adim_kaydi, "DonguCalisiyor");
                if (!ice_aktar.isEmpty()) {
                    ice_aktarmayi_baslat(ice_aktar, adim_kaydi, kapat);
                } else if (pencereler) {
                    pencereleri_ac(adim_kaydi, kapat);
                } else if (kapat) {
                    if (TovalinArayuz* ana = ana_pencere()) ana->btn_kapat->click();
                }
            });
        });
    }
    return programi_calistir(argc, argv);
}
