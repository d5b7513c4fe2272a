// Bellek sınırlı kâğıt işi, ekrandan başlatılarak (alt süreç testleri için).
//
//   kagit_ekran_bellek_programi <şablon.pdf> <öğrenci sayısı> <ek bellek KB>
//
// HOME'daki veritabanına bir dağıtım ve şablonunu yazar, kişisel sınav
// ekranını açar ve dağıtımı seçer; sonra sürecin adres alanını o anda
// eşlediği kadar + <ek bellek KB> ile sınırlar (RLIMIT_AS) ve kâğıt işini
// "Tüm Sınav Kağıtlarını PDF Olarak Hazırla" düğmesinin işiyle başlatır. İş
// bir kutuyla (başarı ya da hata) bitip düğme yeniden kullanılabilir olunca
// sınırı kaldırır, "KUTU<TAB>başlık<TAB>ileti" (satır sonları "\n" ile
// kaçışlı), ilerleme penceresi kapandıysa "PENCERE_KAPALI", süren arka plan
// işlerinin sayısını ("ISLER<TAB>n") yazar ve olağan biçimde çıkar (0).
#include "ui/kisisel_sinav/kisisel_sinav_ekrani.h"

#include "arayuz/ekran_kaydi/arka_plan.h"
#include "arayuz/pencere_kiti/ilerleme_penceresi.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "platform/masaustu/masaustu.h"
#include "servisler/belge_basimevi/belge_basimevi.h"
#include "servisler/yerlesim_kayitlari/kayit_json.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/veritabani.h"

#include "ortak/test_yardimci.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>

#include <fstream>
#include <iostream>
#include <string>

#include <malloc.h>
#include <sys/resource.h>

namespace {

unsigned long long eslenen_bellek() {
    std::ifstream f("/proc/self/status");
    std::string satir;
    while (std::getline(f, satir))
        if (satir.rfind("VmSize:", 0) == 0) return std::stoull(satir.substr(7)) * 1024ULL;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    // Tek bellek alanı: iş parçacıklarının ayrılmış (kullanılmayan) alanları
    // sınırın altında boş yer bırakmasın; ek bellek gerçekten işe kalsın.
    ::mallopt(M_ARENA_MAX, 1);
    QApplication app(argc, argv);
    kayit_merkezi_yukle();
    veritabanini_hazirla();
    const std::string kayit_adi = "12.01.2026 - 3. Ders";
    const int ogrenci = std::stoi(argv[2]);
    KayitJson k = KayitJson::object();
    for (int i = 0; i < ogrenci; ++i) {
        const std::string salon = "9-" + std::string(1, char('A' + i / 30));
        k[salon]["A" + std::to_string(i % 30 + 1)] =
            KayitJson{{"x", 0}, {"y", i % 30 + 1},
                      {"ogr", KayitJson{{"id", i + 1}, {"no", std::to_string(100 + i)}, {"ad", "Öğrenci " + std::to_string(i + 1)},
                                        {"cinsiyet", "Kız"}, {"sinif", salon}, {"ozel_durum", "Normal"}, {"ders", "MATEMATİK"}}}};
        k[salon]["_gozetmen"] = "AYŞE NUR KAYA";
    }
    {
        vt::Baglanti b;
        b.calistir("INSERT INTO gecmis_dagitimlar (kayit_adi, tarih, dagitim_verisi) VALUES (?, ?, ?)",
                   {kayit_adi, std::string("x"), json_yaz(k)});
        b.calistir("INSERT INTO kisisel_sinav_sablonlari (dagitim_adi, ders_adi, pdf_yolu, ogr_kutu, sinav_kutu) VALUES (?, ?, ?, ?, ?)",
                   {kayit_adi, std::string("9 MATEMATİK"), std::string(argv[1]),
                    std::string(R"({"x0": 0.05, "y0": 0.03, "x1": 0.45, "y1": 0.12})"),
                    std::string(R"({"x0": 0.55, "y0": 0.03, "x1": 0.95, "y1": 0.12})")});
    }
    kit::test::MesajYakalayici mesajlar(true);
    kit::test::IlerlemeYakalayici ilerlemeler;
    masaustu::acici_ayarla([](const QString&) { return true; });
    pdf_acici_kur([](const std::string&) {});

    KisiselSinavEkrani ekran;
    ekran.resize(1280, 800);
    ekran.show();
    ekran.dagitim_sec(QString::fromStdString(kayit_adi));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();

    struct rlimit r {};
    ::getrlimit(RLIMIT_AS, &r);
    const rlim_t eski = r.rlim_cur;
    r.rlim_cur = eslenen_bellek() + (std::stoull(argv[3]) << 10);
    ::setrlimit(RLIMIT_AS, &r);

    ekran.pdf_birlestir_baslat_ui();
    // İş bir kutuyla bitene ve düğme geri gelene kadar olay döngüsü döner;
    // sonra işçinin dönmesi beklenir (son geri çağrısından hemen sonra
    // döner; testlerin ortak bekleme sınırı yalnız bozuk bir sayacın emniyetidir).
    while (mesajlar.sayi() == 0 || !ekran.calistir_butonu()->isEnabled())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    QDeadlineTimer sinir(test::BEKLEME_SINIRI_MS);
    while (arka_plan::calisan_is_sayisi() > 0 && !sinir.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();

    r.rlim_cur = eski;
    ::setrlimit(RLIMIT_AS, &r);
    for (const auto& m : mesajlar.kayitlar()) {
        std::string metin = m.mesaj.toStdString();
        std::string kacisli;
        for (char c : metin) kacisli += c == '\n' ? std::string("\\n") : std::string(1, c);
        std::cout << "KUTU\t" << m.baslik.toStdString() << "\t" << kacisli << "\n";
    }
    if (ilerlemeler.acik_sayi() == 0) std::cout << "PENCERE_KAPALI\n";
    std::cout << "ISLER\t" << arka_plan::calisan_is_sayisi() << "\n";
    std::cout << "BITTI" << std::endl;
    return 0;
}
