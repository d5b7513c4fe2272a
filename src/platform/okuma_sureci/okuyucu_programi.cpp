// tovalin_okuyucu: dışarıdan gelen bir PDF'i okuyan ayrı süreç (bkz.
// okuma_sureci.h). Program onu argüman listesiyle başlatır:
//
//   tovalin_okuyucu <kip> <dosya> <bellek sınırı, bayt> <süre sınırı, s> <ebeveyn pid>
//                   [pay çarpanı [aşama kanca]]
//
// (pay çarpanı, binde 1..1000: yalnız testler işlemci süresi paylarını
// küçültür. Aşama ve kanca da yalnız testler içindir: okuyucu o aşamaya
// gelince kanca adlı FIFO'yu okumak için açar ve test onu kapatana kadar
// bekler; test bu arada dosyayı değiştirir.)
//
// Dosya, programın denetlediği açık tanıtıcıdan (3) okunur; <dosya> yalnız
// iletilerde adı içindir, yol yeniden açılmaz (denetimden sonra yerine
// konan başka bir dosya okunmaz). Okuyucu dosyayı başta bir kez bütünüyle
// belleğe okur (en çok DOSYA_BOYUT_SINIRI): denetim, temiz kopya, metin ve
// çizim hep bu baytlardan gelir. Okurken değişen dosya (kimliği ya da boyu
// okumadan önce ve sonra farklı) hemen, okuma bittiğinde kimliği ya da
// baytları okunanlardan farklı olan dosya sonuç yerine reddedilir
// (dosyanın bir yazma sürerken okunmuş, iki sürümden karışık bir hali hiçbir
// zaman sonuç olmaz).
//
// Kipler: "metin" (her sayfanın akan metni), "metin_tablo" (metin ve
// çizgili tablolar), "sablon" (sınav kâğıdı şablonunun denetimi; denetlenen
// temiz kopya programa geri yazılır), "onizleme" (her sayfa 72 dpi'da,
// süre paylarıyla çizilir). Her kipte dosyayı pdf_okuma::PdfBelgesi açar:
// önce bütün sayfalar okuma sınırlarıyla denetlenir, PDF kütüphanesi
// (poppler) yalnız qpdf'in denetlenen nesnelerden yazdığı temiz kopyayı
// okur. Sonuç standart çıktıya ileti biçiminde (ileti.h) yazılır.
// Okuyucu kendi sınırlarını kendisi kurar: veri belleği, işlemci süresi,
// dosya yazma yok, çekirdek dökümü yok; ebeveyni ölürse o da ölür.
//
// İşlemci süresi payları (okuma_sureci.h) bir bekçi iş parçacığıyla
// tutulur: bekçi sürecin işlemci saatini o anki aşamanın (açılış, bir
// sayfanın denetimi ya da okunması, çizimi) son anıyla karşılaştırır; son an
// geçince yanıtı kendisi yazar (o ana kadar tamamlanan kayıtlar, sonra
// aşamanın son sözü: metinde sayfayı söyleyen Türkçe ret, önizlemede sayfanın
// çizilmiş kısmı yarım olarak) ve süreci bitirir. Süre böylece PDF'in ne
// tuttuğundan bağımsız olarak, kütüphanenin tek bir işleminin ya da
// ayrıştırıcısının içinde de sınırlıdır. Standart çıktıya yazan ve kayıt
// kuran her kod bekçinin kilidini tutar.
#include "platform/dosya_goruntusu/dosya_goruntusu.h"
#include "platform/okuma_sureci/ileti.h"
#include "platform/okuma_sureci/okuma_sureci.h"
#include "platform/pdf_okuma/pdf_okuma.h"

#include <poppler-qt6.h>
#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace il = okuma_iletisi;

// Çıktı: tamamlanan kayıtlar, tampon büyüdükçe standart çıktıya yazılır
// (önizleme resimleri bellekte birikmez). Yarıda kalan kayıt (hata o kayıt
// yazılırken geldi) atılır; ardından yalnız hata kaydı gelir.
class Cikti {
public:
    il::Yazici& y() { return y_; }
    // Son kayıt tamamlandı.
    void kayit_bitti() { tamam_ = y_.tampon().size(); }
    // Yarım kaydı atar.
    void yarimi_at() { y_.tampon().resize(tamam_); }
    void bosalt(bool hepsi = false) {
        std::string& t = y_.tampon();
        if (!hepsi && tamam_ < (std::size_t{4} << 20)) return;
        const std::size_t boy = hepsi ? t.size() : tamam_;
        yaz(t.data(), boy);
        t.erase(0, boy);
        tamam_ -= std::min(tamam_, boy);
    }
    // Hata kaydı: yarım kayıt atılır, yerine hatanın türü ve Türkçe metni yazılır.
    void hata_kaydi(std::uint8_t tur, const std::string& metin) {
        yarimi_at();
        y_.u8(il::HATA);
        y_.u8(tur);
        y_.metin(metin);
        kayit_bitti();
    }
    // Büyük bir bayt dizisinin kaydı (etiket, uzunluk, baytlar): baytlar
    // tampona kopyalanmadan doğrudan yazılır. Önceki kayıtlar tamamlanmış olmalı.
    void buyuk_kayit(std::uint8_t etiket, std::string_view baytlar) {
        y_.u8(etiket);
        y_.u64(baytlar.size());
        kayit_bitti();
        bosalt(true);
        yaz(baytlar.data(), baytlar.size());
    }

private:
    static void yaz(const char* veri, std::size_t boy) {
        std::size_t yazilan = 0;
        while (yazilan < boy) {
            const ssize_t n = ::write(1, veri + yazilan, boy - yazilan);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) std::_Exit(74);   // program boruyu kapattı
            yazilan += static_cast<std::size_t>(n);
        }
    }
    il::Yazici y_;
    std::size_t tamam_ = 0;
};

std::string dosya_adi(const std::string& yol) { return std::filesystem::path(yol).filename().string(); }

using okuma_sureci::OKUNAN_TANITICI;   // programın açıp denetlediği dosya

// Testlerin kancası (dosyanın baş yorumu): istenen aşama ve FIFO'nun yolu.
std::string kanca_asamasi, kanca_yolu;

// Test istediyse `asama`da testin FIFO'yu kapatmasını bekler.
void kanca(const char* asama) {
    if (kanca_yolu.empty() || kanca_asamasi != asama) return;
    const int fd = ::open(kanca_yolu.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::_Exit(76);
    char c;
    for (;;) {
        const ssize_t n = ::read(fd, &c, 1);
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        break;
    }
    ::close(fd);
}

// Okunan dosyanın tek bir anki hali (dosya_goruntusu): baytları ve kimliği
// (aygıt, düğüm, boy, içeriğin değişme zamanı).
struct Goruntu : dosya_goruntusu::Goruntu {
    Goruntu(dosya_goruntusu::Goruntu g) : dosya_goruntusu::Goruntu(std::move(g)) {}
    // Değişmediği denetlendi ve baytları bırakıldı (şablonun temiz kopyası
    // yazıldıktan sonra): okumanın sonucu o baytlardandır.
    bool birakildi = false;
};

// Dosya okunurken ya da okunduktan sonra değişti: Türkçe ret (türü
// YAZILAN_DOSYA: program ikinci bir okuyucu denemez).
okuma_sureci::YazilanDosya degisti(const std::string& yol) {
    return okuma_sureci::YazilanDosya(okuma_sureci::ic::degisti_metni(dosya_adi(yol)));
}

// Dosyayı baştan sona, 64 KB'lık parçalarla bir kez okur. Okumadan önceki
// ve sonraki kimliği farklıysa ya da okunan bayt sayısı boyundan farklıysa
// (okunurken kısaltılan ya da büyüyen dosya) dosya değişmiştir.
Goruntu goruntu_al(const std::string& yol) {
    using Tur = dosya_goruntusu::GoruntuHatasi::Tur;
    try {
        return Goruntu(dosya_goruntusu::al(OKUNAN_TANITICI, okuma_sureci::DOSYA_BOYUT_SINIRI, [] { kanca("okurken"); }));
    } catch (const dosya_goruntusu::GoruntuHatasi& e) {
        switch (e.tur()) {
            case Tur::DosyaDegil:
                throw pdf_okuma::PdfOkumaHatasi("PDF okuyucusuna okunacak dosya verilmedi: " + dosya_adi(yol));
            case Tur::Buyuk:
                throw pdf_okuma::OkumaSiniriAsildi("PDF dosyası okunmadı: " + dosya_adi(yol) +
                                                   "\n\nDosya okunurken büyüdü ve okunan en büyük dosya boyunu aştı.");
            case Tur::Okunamadi:
                throw pdf_okuma::PdfOkumaHatasi("PDF dosyası okunamadı: " + dosya_adi(yol) + " (sistem hata kodu " +
                                                std::to_string(e.hata_kodu()) + ")");
            case Tur::Yaziliyor:
                // Dosyanın yarım olduğu yalnız baytları gösteriyorsa söylenir
                // (son sürümün sonundan sonra nesneler, ardlarında kapanmış bir
                // sonluk yok: pdf_okuma::son_tam_surum); yoksa dosya yalnız o
                // programda açıktır.
                throw okuma_sureci::YazilanDosya(okuma_sureci::ic::yaziliyor_metni(
                    dosya_adi(yol), e.yazanlar(), pdf_okuma::son_tam_surum(e.okunan()).sonu_yarim));
            case Tur::Degisti: break;
        }
        throw degisti(yol);
    }
}

// Okumanın sonunda: dosyanın kimliği ve baytları görüntününkiyle aynı mı.
// Bekçinin kilidiyle çağrılır (tampon ortaktır).
bool degismedi(const Goruntu& g) {
    if (g.birakildi) return true;
    static char tampon[std::size_t{64} << 10];
    return dosya_goruntusu::degismedi(OKUNAN_TANITICI, g, tampon, sizeof tampon);
}

// Sürecin (bütün iş parçacıklarının) kullandığı işlemci süresi (ms).
double islemci_ms() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Bekçi (dosyanın baş yorumu). Aşamanın son sözü, süre dolunca yanıtın
// tamamlanmış kayıtlarından sonra yazılacak kayıtlardır (SON'dan önce);
// `dosya_payi` dosyanın toplam payı mı (yoksa aşamanınki mi) doldu.
class Bekci {
public:
    using SonSoz = std::function<void(Cikti&, bool dosya_payi)>;

    // Bekçinin küçük bir yığını vardır: okuyucunun bellek sınırından pay almaz.
    explicit Bekci(Cikti& c) : c_(c) {
        pthread_attr_t a;
        pthread_t t;
        ::pthread_attr_init(&a);
        ::pthread_attr_setstacksize(&a, std::size_t{256} << 10);
        ::pthread_attr_setdetachstate(&a, PTHREAD_CREATE_DETACHED);
        const int hata = ::pthread_create(
            &t, &a, [](void* b) -> void* { static_cast<Bekci*>(b)->bekle(); return nullptr; }, this);
        ::pthread_attr_destroy(&a);
        if (hata != 0) std::_Exit(71);
    }

    // Standart çıktıya yazan ve kayıt kuran kod bunu tutar.
    std::unique_lock<std::mutex> kilit() { return std::unique_lock<std::mutex>(kilit_); }

    // Okunan dosyanın görüntüsü (kilitle): süre dolduğunda da sonuçtan önce
    // dosyanın değişmediğine bakılır; değiştiyse sonuç yerine ret yazılır.
    void goruntu(const Goruntu* g, const std::string& yol) {
        std::lock_guard<std::mutex> k(kilit_);
        goruntu_ = g;
        yol_ = yol;
    }

    // Dosyanın toplam payı: okumanın başından `pay_ms` (işlemci).
    void dosya_payi(double pay_ms) {
        std::lock_guard<std::mutex> k(kilit_);
        dosya_son_ani_ = baslangic_ + pay_ms;
        son_an_ = std::min(asama_son_ani_, dosya_son_ani_);
    }
    double baslangic() const { return baslangic_; }
    // Yeni aşama: şu andan `pay_ms` (işlemci; dosyanın payıyla kırpılır) ve son sözü.
    void asama(double pay_ms, SonSoz son_soz) { asama_son_ani(islemci_ms() + pay_ms, std::move(son_soz)); }
    void asama_son_ani(double son_an, SonSoz son_soz) {
        std::lock_guard<std::mutex> k(kilit_);
        asama_son_ani_ = son_an;
        son_soz_ = std::move(son_soz);
        son_an_ = std::min(asama_son_ani_, dosya_son_ani_);
    }

private:
    void bekle() {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (islemci_ms() < son_an_.load()) continue;
            std::unique_lock<std::mutex> k(kilit_);
            const double simdi = islemci_ms();
            if (simdi < son_an_.load()) continue;   // aşama bu arada değişti
            try {
                c_.yarimi_at();
                if (goruntu_ && !degismedi(*goruntu_)) {
                    c_.hata_kaydi(okuma_iletisi::YAZILAN_DOSYA, okuma_sureci::ic::degisti_metni(dosya_adi(yol_)));
                } else if (son_soz_) {
                    son_soz_(c_, simdi >= dosya_son_ani_);
                }
                c_.y().u8(okuma_iletisi::SON);
                c_.bosalt(true);
            } catch (...) {
                std::_Exit(75);
            }
            std::_Exit(0);
        }
    }

    Cikti& c_;
    std::mutex kilit_;
    const double baslangic_ = islemci_ms();
    double dosya_son_ani_ = 1e300, asama_son_ani_ = 1e300;
    std::atomic<double> son_an_{1e300};
    SonSoz son_soz_;
    const Goruntu* goruntu_ = nullptr;
    std::string yol_;
};

// Süre, saniye olarak (10 saniyenin altında bir ondalıkla: "2,5 saniye").
std::string saniye_yazisi(double ms) {
    const long onda = std::lround(ms / 100.0);
    if (onda >= 100 || onda % 10 == 0)
        return pdf_okuma::sayi_yazisi(static_cast<std::size_t>(std::lround(ms / 1000.0))) + " saniye";
    return std::to_string(onda / 10) + "," + std::to_string(onda % 10) + " saniye";
}

// Süresi dolan okumanın aşaması: dosyanın açılışı (yapısının çözülmesi),
// sayfaların denetimi, denetimden sonra okumaya hazırlık (temiz kopya,
// kütüphanenin açılışı), sayfaların okunması.
enum class Asama { Acilis, Denetim, Hazirlik, Okuma };

// Süresi dolan okumanın Türkçe reddi (HATA kaydı). `sayfa`: aşamanın o anki
// sayfası (0'dan), `toplam`: dosyanın sayfa sayısı. Açılışta dolan pay
// bozuk ya da kasıtlı hazırlanmış bir yapıdır (olağan dosya bir saniyenin
// altında açılır); tek bir sayfanın payını aşan sayfa da öyle. Sayfalar
// denetlenir ya da okunurken dolan dosya payı ise geçerli bir dosyada da
// dolar (çok sayfalı liste, yavaş bir makine): dosya okunamayacak kadar büyük
// ya da karmaşık denir, nereye kadar gelindiği ve ne yapılacağı söylenir.
Bekci::SonSoz sure_reddi(const std::string& yol, Asama asama, int sayfa, int toplam, double sayfa_payi_ms,
                         double dosya_payi_ms) {
    return [=](Cikti& c, bool dosya_payi) {
        std::string neden;
        if (asama == Asama::Acilis) {
            neden = "Dosyanın açılması ve yapısının çözülmesi bütün dosya için izin verilen işlemci süresini (" +
                    saniye_yazisi(dosya_payi_ms) +
                    ") aştı. Dosyanın yapısı (çapraz başvuru tablosu) bozuk ya da dosya kasıtlı olarak hazırlanmış "
                    "olabilir; olağan bir sınıf listesi, ders programı ya da sınav kağıdı bir saniyenin altında açılır.";
        } else if (dosya_payi) {
            const std::string n = pdf_okuma::sayi_yazisi(static_cast<std::size_t>(std::max(0, toplam)));
            const std::string i = pdf_okuma::sayi_yazisi(static_cast<std::size_t>(std::max(0, sayfa)));
            std::string nereye;
            if (asama == Asama::Denetim)
                nereye = "dosyanın " + n + " sayfasından " + i + " sayfa denetlenmiş, hiçbiri okunmamıştı";
            else if (asama == Asama::Hazirlik)
                nereye = "dosyanın " + n + " sayfasının hepsi denetlenmiş, hiçbiri okunmamıştı";
            else
                nereye = "dosyanın " + n + " sayfasından " + i + " sayfa okunmuştu";
            neden = "Dosya, bir dosyanın okunmasına izin verilen işlemci süresi (" + saniye_yazisi(dosya_payi_ms) +
                    ") içinde okunamayacak kadar büyük ya da karmaşık: süre dolduğunda " + nereye +
                    ". Dosyayı daha küçük dosyalara bölüp (örneğin sınıf listesini e-Okul'dan birkaç sınıflık "
                    "dosyalar olarak alıp) dosyaları ayrı ayrı yükleyin.";
        } else {
            neden = std::to_string(sayfa + 1) + ". sayfanın okunması sayfa başına izin verilen işlemci süresini (" +
                    saniye_yazisi(sayfa_payi_ms) +
                    ") aştı. Sayfa bozuk ya da kasıtlı olarak hazırlanmış olabilir (örneğin çok büyük bir gölgelendirme "
                    "ya da resim); olağan bir sınıf listesi ya da ders programı sayfası saniyenin onda birinde okunur.";
        }
        c.hata_kaydi(il::SINIR_ASILDI, "PDF dosyası okunmadı: " + dosya_adi(yol) + "\n\n" + neden + " Hiçbir şey değişmedi.");
    };
}

// Testlerin verdiği pay çarpanı (olağan: 1).
double pay_carpani = 1;
// Okumanın payları (okuma_sureci.h), derlemenin hızıyla çarpılmış.
double carpilmis(double ms) { return ms * okuma_sureci::ISLEMCI_PAYI_CARPANI * pay_carpani; }
// Okunan dosyanın boyu (MB; dosyanın payı onunla da büyür).
double dosya_mb = 0;
double dosya_payi_ms(int sayfa_sayisi) {
    return carpilmis(std::min(okuma_sureci::DOSYA_TABAN_PAYI_MS +
                                  okuma_sureci::DOSYA_SAYFA_BASI_PAYI_MS * std::max(0, sayfa_sayisi) +
                                  okuma_sureci::DOSYA_MB_BASI_PAYI_MS * dosya_mb,
                              okuma_sureci::DOSYA_EN_COK_PAYI_MS));
}

// Dosyayı (görüntüsünün baytlarından) açar ve sayfalarını denetler: açılış
// dosyanın taban payında, her sayfanın denetimi kendi payında; sonra
// dosyanın payı sayfa sayısıyla büyür.
std::unique_ptr<pdf_okuma::PdfBelgesi> ac_ve_denetle(const std::string& yol, std::string_view baytlar,
                                                     const pdf_okuma::OkumaSinirlari& sinirlar, Bekci& b) {
    auto pdf = std::make_unique<pdf_okuma::PdfBelgesi>(baytlar, yol, sinirlar);
    const int n = pdf->sayfa_sayisi();
    const double dosya = dosya_payi_ms(n);
    const double sayfa = carpilmis(okuma_sureci::OKUMA_SAYFA_PAYI_MS);
    b.dosya_payi(dosya);
    pdf->butun_sayfalari_denetle(
        [&](int i) { b.asama(sayfa, sure_reddi(yol, Asama::Denetim, i, n, sayfa, dosya)); });
    b.asama(1e300, sure_reddi(yol, Asama::Hazirlik, n, n, sayfa, dosya));
    kanca("denetlendi");
    return pdf;
}

void sinir_koy(int kaynak, rlim_t deger) {
    rlimit r{deger, deger};
    ::setrlimit(kaynak, &r);
}

void sinirlari_kur(std::size_t bellek, long sure_sn, pid_t ebeveyn) {
    // Program ölürse okuyucu da ölür (yarım kalan okuma ortada kalmaz).
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != ebeveyn) std::_Exit(70);
    sinir_koy(RLIMIT_CORE, 0);
    // Okuyucu hiçbir dosyaya yazmaz. Bir kütüphanenin denediği yazma
    // (fontconfig, kullanıcının yeni kurduğu bir yazı tipi için önbelleğini
    // yazmak ister) süreci öldüren bir sinyal değil, başarısız bir yazmadır
    // (EFBIG): kütüphane önbelleksiz sürer, dosya okunur.
    sinir_koy(RLIMIT_FSIZE, 0);
    ::signal(SIGXFSZ, SIG_IGN);
    sinir_koy(RLIMIT_CPU, static_cast<rlim_t>(sure_sn + 5));
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer'ın gölge belleği bu sınırla kurulamaz: sanitizer
    // derlemesinde okuyucunun belleği sınırsızdır.
    sinir_koy(RLIMIT_DATA, static_cast<rlim_t>(bellek));
#else
    (void)bellek;
#endif
}

void tablo_yaz(il::Yazici& y, const std::vector<pdf_okuma::Tablo>& tablolar) {
    auto kutu = [&](const pdf_okuma::Kutu& k) {
        y.f64(k.x0);
        y.f64(k.ust);
        y.f64(k.x1);
        y.f64(k.alt);
    };
    y.u32(static_cast<std::uint32_t>(tablolar.size()));
    for (const pdf_okuma::Tablo& t : tablolar) {
        kutu(t.kutu);
        y.u32(static_cast<std::uint32_t>(t.satirlar.size()));
        for (size_t r = 0; r < t.satirlar.size(); ++r) {
            const auto& satir = t.satirlar[r];
            y.u32(static_cast<std::uint32_t>(satir.size()));
            for (size_t h = 0; h < satir.size(); ++h) {
                y.u8(satir[h] ? 1 : 0);
                if (satir[h]) y.metin(*satir[h]);
                const std::optional<pdf_okuma::Kutu> k =
                    r < t.hucre_kutulari.size() && h < t.hucre_kutulari[r].size() ? t.hucre_kutulari[r][h] : std::nullopt;
                y.u8(k ? 1 : 0);
                if (k) kutu(*k);
            }
        }
    }
}

std::uint8_t hata_turu(const pdf_okuma::PdfOkumaHatasi& e) {
    if (dynamic_cast<const okuma_sureci::YazilanDosya*>(&e)) return il::YAZILAN_DOSYA;
    if (dynamic_cast<const pdf_okuma::SayfaSiniriAsildi*>(&e)) return il::SAYFA_SINIRI;
    if (dynamic_cast<const pdf_okuma::OkumaSiniriAsildi*>(&e)) return il::SINIR_ASILDI;
    return il::OKUMA_HATASI;
}

// Metin (ve tablolar): sayfa sayfa; her sayfanın malzemesi işi bitince
// bırakılır. Her sayfa kendi payında okunur.
void metin_oku(const std::string& yol, std::string_view baytlar, bool tablolar, Cikti& c, Bekci& b) {
    const std::unique_ptr<pdf_okuma::PdfBelgesi> belge = ac_ve_denetle(yol, baytlar, pdf_okuma::OkumaSinirlari{}, b);
    pdf_okuma::PdfBelgesi& pdf = *belge;
    const int n = pdf.sayfa_sayisi();
    const double sayfa_payi = carpilmis(okuma_sureci::OKUMA_SAYFA_PAYI_MS);
    (void)pdf.kutuphane_belgesi();   // temiz kopya ve kütüphanenin açılışı: dosyanın payında
    il::Yazici& y = c.y();
    {
        auto k = b.kilit();
        y.u8(il::ACILIS);
        y.u32(static_cast<std::uint32_t>(n));
        c.kayit_bitti();
    }
    for (int i = 0; i < n; ++i) {
        b.asama(sayfa_payi, sure_reddi(yol, Asama::Okuma, i, n, sayfa_payi, dosya_payi_ms(n)));
        const std::optional<std::string> metin = pdf.sayfa_metni(i);
        std::optional<std::vector<pdf_okuma::Tablo>> t;
        std::optional<std::pair<std::uint8_t, std::string>> tablo_hatasi;
        if (tablolar) {
            try {
                t = pdf.sayfa_tablolari(i);
            } catch (const pdf_okuma::PdfOkumaHatasi& e) {
                tablo_hatasi.emplace(hata_turu(e), e.what());
            }
        }
        auto k = b.kilit();
        y.u8(il::METIN);
        y.u32(static_cast<std::uint32_t>(i));
        y.u8(metin ? 1 : 0);
        if (metin) y.metin(*metin);
        c.kayit_bitti();
        if (t) {
            y.u8(il::TABLOLAR);
            y.u32(static_cast<std::uint32_t>(i));
            tablo_yaz(y, *t);
            c.kayit_bitti();
        } else if (tablo_hatasi) {
            y.u8(il::TABLO_HATASI);
            y.u32(static_cast<std::uint32_t>(i));
            y.u8(tablo_hatasi->first);
            y.metin(tablo_hatasi->second);
            c.kayit_bitti();
        }
        pdf.sayfayi_birak(i);
        c.bosalt();
    }
}

// Sınav kâğıdı şablonu: sınırlar, sonra kâğıtlar basılırken yapılanlar
// denetlenen temiz kopyada denenir (qpdf ile bellekten açma, sayfaları yeni
// bir belgeye kopyalama ve akışları açmadan yazma). Program kâğıtları bu
// kopyanın baytlarından basar: dosya denetimden sonra değişse de basılan,
// denetlenendir.
void sablon_denetle(const std::string& yol, Goruntu& g, Cikti& c, Bekci& b) {
    const std::unique_ptr<pdf_okuma::PdfBelgesi> pdf = ac_ve_denetle(yol, g.baytlar(), pdf_okuma::OkumaSinirlari{}, b);
    const int n = pdf->sayfa_sayisi();
    const std::string& temiz = pdf->denetlenen_pdf();
    {
        // Kopya yazıldı: dosya değişmediyse baytları bırakılır (kâğıtların
        // denenmesi yalnız kopyayı okur; bellekte dosyanın iki kopyası kalmaz).
        auto k = b.kilit();
        if (!degismedi(g)) throw degisti(yol);
        pdf->temiz_kopyayla_kal();
        g.veri.reset();
        g.birakildi = true;
    }
    try {
        QPDF q;
        q.setSuppressWarnings(true);
        q.processMemoryFile(dosya_adi(yol).c_str(), temiz.data(), temiz.size());
        QPDFPageDocumentHelper(q).pushInheritedAttributesToPage();
        QPDF kopya;
        kopya.emptyPDF();
        QPDFPageDocumentHelper hedef(kopya);
        for (const QPDFPageObjectHelper& s : QPDFPageDocumentHelper(q).getAllPages())
            hedef.addPage(QPDFPageObjectHelper(s), false);
        Pl_Discard at;
        QPDFWriter w(kopya);
        w.setOutputPipeline(&at);
        w.setDecodeLevel(qpdf_dl_none);
        w.write();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        throw pdf_okuma::PdfOkumaHatasi(pdf_okuma::acilamadi_metni(dosya_adi(yol)));
    }
    auto k = b.kilit();
    c.y().u8(il::ACILIS);
    c.y().u32(static_cast<std::uint32_t>(n));
    c.kayit_bitti();
    c.buyuk_kayit(il::SABLON_PDF, temiz);
}

// Önizlemede çizim işlemci süresiyle paylaştırılır (okuma_sureci.h):
// poppler çizerken her birkaç işlemde cizimi_kes'e sorar; payını aşan
// sayfanın çizimi kesilir, çizilmiş kısmı kalır. Kütüphane tek bir işlemin
// içinde kalıp sormazsa bekçi payın ardından ÇIZIM_KESME_PAYI_MS sonra
// sayfayı (çizilmiş kısmıyla ya da boş) yarım olarak kendisi yazar.
struct CizimPayi {
    double son_an = 0;   // işlemci süresi (ms)
    bool kesildi = false;
    QImage cizilen;      // poppler'in son ara görüntüsü (kesilirse sayfanın çizilmiş kısmı; bekçinin kilidiyle)
    Bekci* bekci = nullptr;
};

CizimPayi& pay(const QVariant& v) { return *static_cast<CizimPayi*>(v.value<void*>()); }

bool cizimi_kes(const QVariant& v) {
    CizimPayi& p = pay(v);
    if (!p.kesildi && islemci_ms() >= p.son_an) p.kesildi = true;
    return p.kesildi;
}
bool ara_goruntu_iste(const QVariant&) { return true; }
void ara_goruntu(const QImage& resim, const QVariant& v) {
    CizimPayi& p = pay(v);
    QImage kopya = resim.copy();
    auto k = p.bekci->kilit();
    p.cizilen = std::move(kopya);
}

// Hiçbir şey çizilmeden kesilen sayfanın yerine boş (beyaz) sayfa; bellek
// yetmezse boş resim.
QImage bos_sayfa(int en, int yukseklik) {
    QImage resim(en, yukseklik, QImage::Format_ARGB32);
    if (!resim.isNull()) resim.fill(Qt::white);
    return resim;
}

// Önizleme resminin kaydı (RESIM ve kesildiyse YARIM). Sığmazsa (sayfa ya da
// toplam bayt sınırı) hiçbir şey yazmaz ve false verir.
bool resim_kaydi(Cikti& c, int sayfa, QImage resim, bool yarim, std::size_t& toplam) {
    if (resim.format() != QImage::Format_ARGB32) resim = resim.convertToFormat(QImage::Format_ARGB32);
    if (resim.isNull()) throw std::bad_alloc();   // dönüşüm için bellek yetmedi
    const std::size_t satir = static_cast<std::size_t>(resim.bytesPerLine());
    const std::size_t boyut = satir * static_cast<std::size_t>(resim.height());
    if (boyut > okuma_sureci::ONIZLEME_SAYFA_BAYT_SINIRI || toplam + boyut > okuma_sureci::ONIZLEME_BAYT_SINIRI)
        return false;
    toplam += boyut;
    il::Yazici& y = c.y();
    y.u8(il::RESIM);
    y.u32(static_cast<std::uint32_t>(sayfa));
    y.u32(static_cast<std::uint32_t>(resim.width()));
    y.u32(static_cast<std::uint32_t>(resim.height()));
    y.u32(static_cast<std::uint32_t>(satir));
    y.u64(boyut);
    y.ham(resim.constBits(), boyut);
    c.kayit_bitti();
    if (yarim) {
        y.u8(il::YARIM);
        y.u32(static_cast<std::uint32_t>(sayfa));
        c.kayit_bitti();
    }
    return true;
}

// Önizleme: resimler de sayılarak denetlenir, her sayfa 72 dpi'da (çok büyük
// sayfa daha düşük çözünürlükte) çizilir. Sayfa süre payını aşarsa çizimi
// kesilir, çizilen kısmı YARIM kaydıyla gönderilir; resimler toplam sınıra
// ya da önizlemenin süre payı sona gelince kalan sayfalar çizilmez.
void onizleme_ciz(const std::string& yol, std::string_view baytlar, Cikti& c, Bekci& b) {
    pdf_okuma::OkumaSinirlari sinirlar;
    sinirlar.resimler = true;
    const std::unique_ptr<pdf_okuma::PdfBelgesi> pdf = ac_ve_denetle(yol, baytlar, sinirlar, b);
    Poppler::Document& belge = pdf->kutuphane_belgesi();
    const int n = pdf->sayfa_sayisi();
    il::Yazici& y = c.y();
    {
        auto k = b.kilit();
        y.u8(il::ACILIS);
        y.u32(static_cast<std::uint32_t>(n));
        c.kayit_bitti();
    }
    std::size_t toplam = 0;   // yazılan resimlerin baytları (bekçinin kilidiyle)
    // Çizimin kendi payı (sayfa payları ve önizlemenin toplamı) dosyanın
    // payına eklenir, ama dosyanın en çok payını aşmaz: açılış uzun sürdüyse
    // çizime kalanı kadar sayfa çizilir (kalanlar önizlenmeyen sayfalardır).
    const double simdi = islemci_ms();
    const double kalan = carpilmis(okuma_sureci::DOSYA_EN_COK_PAYI_MS) - (simdi - b.baslangic());
    const double bitis = simdi + std::clamp(kalan, 0.0, okuma_sureci::ONIZLEME_CIZIM_PAYI_MS * pay_carpani);
    b.dosya_payi(std::max(dosya_payi_ms(n), bitis - b.baslangic() + carpilmis(okuma_sureci::CIZIM_KESME_PAYI_MS)));
    for (int i = 0; i < n; ++i) {
        const double baslangic = islemci_ms();
        if (baslangic >= bitis) break;
        CizimPayi p;
        p.bekci = &b;
        p.son_an = std::min(baslangic + okuma_sureci::ONIZLEME_SAYFA_PAYI_MS * pay_carpani, bitis);
        // Sayfanın boyu bilinmeden (açılışı da kütüphanenin işidir) süre
        // dolarsa sayfa çizilmemiş sayılır: önizleme orada biter.
        b.asama_son_ani(p.son_an + carpilmis(okuma_sureci::CIZIM_KESME_PAYI_MS), nullptr);
        std::unique_ptr<Poppler::Page> sayfa(belge.page(i));
        if (!sayfa)
            throw pdf_okuma::PdfOkumaHatasi("PDF dosyasının " + std::to_string(i + 1) + ". sayfası okunamadı: " +
                                            dosya_adi(yol));
        const QSizeF boy = sayfa->pageSizeF();
        double dpi = 72.0;
        const double bayt = std::max(1.0, boy.width()) * std::max(1.0, boy.height()) * 4.0;
        const double sayfa_siniri = static_cast<double>(okuma_sureci::ONIZLEME_SAYFA_BAYT_SINIRI) * 0.9;
        if (!std::isfinite(bayt) || bayt > sayfa_siniri)
            dpi = 72.0 * std::sqrt(sayfa_siniri / (std::isfinite(bayt) ? bayt : 1e30));
        // Kütüphane çizimin içinde kalırsa: son ara görüntü, yoksa boş sayfa, yarım olarak.
        const int en = std::max(1, static_cast<int>(std::ceil(std::max(1.0, boy.width()) * dpi / 72.0)));
        const int yukseklik = std::max(1, static_cast<int>(std::ceil(std::max(1.0, boy.height()) * dpi / 72.0)));
        b.asama_son_ani(p.son_an + carpilmis(okuma_sureci::CIZIM_KESME_PAYI_MS),
                        [&p, &toplam, i, en, yukseklik](Cikti& c, bool) {
                            QImage resim = p.cizilen.isNull() ? bos_sayfa(en, yukseklik) : p.cizilen;
                            if (!resim.isNull()) resim_kaydi(c, i, std::move(resim), true, toplam);
                        });
        QImage resim = sayfa->renderToImage(dpi, dpi, -1, -1, -1, -1, Poppler::Page::Rotate0, ara_goruntu,
                                            ara_goruntu_iste, cizimi_kes, QVariant::fromValue(static_cast<void*>(&p)));
        b.asama_son_ani(1e300, nullptr);
        auto k = b.kilit();
        // Kesilen çizimde poppler sonuç vermez: çizilmiş kısım son ara görüntüdedir.
        if (p.kesildi) resim = std::move(p.cizilen);
        if (resim.isNull() && p.kesildi) {
            // Pay doldu, sayfadan ara görüntü gelmemişti: sayfa boş ve yarım olarak kalır.
            resim = bos_sayfa(en, yukseklik);
            if (resim.isNull()) throw std::bad_alloc();
        }
        if (resim.isNull())
            throw pdf_okuma::PdfOkumaHatasi("PDF dosyasının " + std::to_string(i + 1) + ". sayfası çizilemedi: " +
                                            dosya_adi(yol));
        if (!resim_kaydi(c, i, std::move(resim), p.kesildi, toplam)) break;
        c.bosalt();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7 && argc != 9) return 64;
    if (argc >= 7) pay_carpani = static_cast<double>(std::clamp(std::strtol(argv[6], nullptr, 10), 1L, 1000L)) / 1000;
    if (argc == 9) {
        kanca_asamasi = argv[7];
        kanca_yolu = argv[8];
    }
    const std::string kip = argv[1], yol = argv[2];
    const std::size_t bellek = static_cast<std::size_t>(std::strtoull(argv[3], nullptr, 10));
    sinirlari_kur(bellek, std::strtol(argv[4], nullptr, 10), static_cast<pid_t>(std::strtol(argv[5], nullptr, 10)));
    if (kip != "metin" && kip != "metin_tablo" && kip != "sablon" && kip != "onizleme") return 64;
    Cikti c;
    Bekci b(c);
    il::Yazici& y = c.y();
    {
        auto k = b.kilit();
        y.ham(il::IMZA.data(), il::IMZA.size());
        y.u32(il::SURUM);
        c.kayit_bitti();
    }
    // Hata: yarım kayıt atılır, hata kaydı ve son yazılır (Cikti::hata_kaydi).
    std::optional<std::pair<std::uint8_t, std::string>> hatasi;
    std::optional<Goruntu> goruntu;
    try {
        // Açılış (dosyanın okunması, yapısının çözülmesi) dosyanın taban payındadır.
        struct stat st {};
        if (::fstat(OKUNAN_TANITICI, &st) == 0 && st.st_size > 0) {
            const auto boy = std::min(static_cast<std::uintmax_t>(st.st_size), okuma_sureci::DOSYA_BOYUT_SINIRI);
            dosya_mb = static_cast<double>(boy) / (1 << 20);
        }
        b.dosya_payi(dosya_payi_ms(0));
        b.asama(1e300, sure_reddi(yol, Asama::Acilis, 0, 0, 0, dosya_payi_ms(0)));
        // Program dosyayı açıp denetledikten sonra tanıtıcısını verir: okunan o
        // dosyadır, bir kez, bütünüyle.
        goruntu.emplace(goruntu_al(yol));
        b.goruntu(&*goruntu, yol);
        const std::string_view baytlar = goruntu->baytlar();
        if (kip == "metin" || kip == "metin_tablo")
            metin_oku(yol, baytlar, kip == "metin_tablo", c, b);
        else if (kip == "sablon")
            sablon_denetle(yol, *goruntu, c, b);
        else
            onizleme_ciz(yol, baytlar, c, b);
        kanca("bitti");
    } catch (const pdf_okuma::PdfOkumaHatasi& e) {
        hatasi.emplace(hata_turu(e), e.what());
        // Sonu yarım (henüz yazılan) dosya okunamadıysa nedeni o sayılır:
        // kullanıcı yazmanın bitmesini bekleyip yeniden seçer.
        if (hatasi->first == il::OKUMA_HATASI && goruntu && !goruntu->birakildi &&
            pdf_okuma::son_tam_surum(goruntu->baytlar()).sonu_yarim)
            hatasi.emplace(il::YAZILAN_DOSYA, okuma_sureci::ic::yarim_metni(dosya_adi(yol)));
    } catch (const std::bad_alloc&) {
        hatasi.emplace(il::SINIR_ASILDI, "PDF dosyası okunmadı: " + dosya_adi(yol) +
                                             "\n\nDosya okunurken PDF okuyucusunun bellek sınırı (" +
                                             std::to_string(bellek >> 20) +
                                             " MB) aşıldı. Dosya bozuk ya da kasıtlı olarak hazırlanmış olabilir; olağan "
                                             "bir sınıf listesi, ders programı ya da sınav kağıdı bu sınırın çok altında "
                                             "kalır.");
    } catch (const std::exception& e) {
        hatasi.emplace(il::OKUMA_HATASI, "PDF dosyası okunamadı: " + dosya_adi(yol) + " (" + e.what() + ")");
    }
    // Kilit bırakılmaz: bekçi artık yazmaz.
    auto k = b.kilit();
    // Okunan dosya bu arada değiştiyse (okurken değişen ama kimliği aynı
    // kalan dosya da: baytları okunanlardan farklıdır) sonuç gönderilmez;
    // okumanın kendi hatası da bu yüzden olabilir.
    if (goruntu && !degismedi(*goruntu))
        hatasi.emplace(il::YAZILAN_DOSYA, okuma_sureci::ic::degisti_metni(dosya_adi(yol)));
    if (hatasi) c.hata_kaydi(hatasi->first, hatasi->second);
    y.u8(il::SON);
    c.bosalt(true);
    // Yıkıcılar ve çıkış işleyicileri çalışmaz: sonuç yazıldı, süreç biter.
    std::_Exit(0);
}
