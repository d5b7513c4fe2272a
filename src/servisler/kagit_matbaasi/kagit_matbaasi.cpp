// Sınav kâğıdı işi: hazırlık, korumalı üretim, tek yazma ve geri çağrılar.
#include "servisler/kagit_matbaasi/ic.h"

#include "platform/okuma_sureci/okuma_sureci.h"
#include "veritabani/kayit_merkezi/veritabani.h"
#include "veritabani/kayit_merkezi/yollar.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cxxabi.h>
#include <map>
#include <new>
#include <system_error>
#include <typeinfo>

namespace kagit {

// Returns 0 when the output file can be opened, otherwise an errno-style code, which is classified
// by pdf::yazma_hatasi_turu and printed with strerror below.
int dosyayi_yokla(const std::string& yol);   // kurallar.cpp

namespace {

// Holds one course's template: its path, the checked bytes, and optional box positions as page
// fractions; a missing box means nothing is printed there.
struct SablonKaydi {
    std::string yol;
    QByteArray pdf;   // okuyucunun denetleyip yeniden yazdığı baytlar: kâğıtlar bundan basılır
    std::optional<SablonKutusu> ogr;
    std::optional<SablonKutusu> sinav;
};

// Demangles the type name for the technical detail. When demangling fails, the raw name from
// type_info is kept, and free accepts the null pointer returned in that case.
std::string tur_adi(const std::type_info& t) {
    int durum = 0;
    char* ad = abi::__cxa_demangle(t.name(), nullptr, nullptr, &durum);
    std::string s = (durum == 0 && ad) ? ad : t.name();
    std::free(ad);
    return s;
}

std::string kritik_mesaj(const std::string& metin, const std::string& detay) {
    return "PDF üretilirken kritik bir hata oluştu:\n" + metin + "\n\nTeknik Detay:\n" + detay;
}

// Compared with the low byte of the code, because SQLite extended result codes keep the primary
// code there.
constexpr int SQLITE_BELLEK_YOK = 7;   // SQLITE_NOMEM
const std::string BELLEK_YETMEDI = "İşlem için bilgisayarın belleği yetmedi. Başka programları kapatıp yeniden deneyin.";
// Bellek tükenmişken ileti bile kurulamayabilir: hazır kurulmuş hali.
const std::string BELLEK_YETMEDI_ILETISI = kritik_mesaj(BELLEK_YETMEDI, "std::bad_alloc");

// Yakalanan hatanın (metin, teknik detay) çifti.
std::pair<std::string, std::string> hata_coz(std::exception_ptr h) {
    // Rethrowing lets the handlers sort the error by type: the specific handlers come first,
    // std::exception takes the rest of the standard hierarchy, and the last handler takes anything
    // else.
    try {
        std::rethrow_exception(h);
    } catch (const pdf::PdfYazmaHatasi& e) {
        return {e.what(), tur_adi(typeid(e)) + ": " + e.what() + " (yol: " + e.yol() + ", sistem kodu " +
                              std::to_string(e.sistem_kodu()) + ")"};
    } catch (const vt::VeritabaniHatasi& e) {
        // SQLite'ın bellek yetmezliği (SQLITE_NOMEM) metni İngilizce: Türkçe nedeni.
        return {(e.kod() & 0xff) == SQLITE_BELLEK_YOK ? BELLEK_YETMEDI : e.what(),
                tur_adi(typeid(e)) + " (SQLite kodu " + std::to_string(e.kod()) + "): " + e.what()};
    } catch (const std::bad_alloc& e) {
        // Metni İngilizce ("std::bad_alloc"): kullanıcıya Türkçe nedeni.
        return {BELLEK_YETMEDI, tur_adi(typeid(e)) + ": " + e.what()};
    } catch (const std::system_error& e) {
        // Başlatılamayan iş parçacığı ya da süreç (EAGAIN/ENOMEM) bellek yetmezliğidir.
        const bool bellek = e.code() == std::errc::resource_unavailable_try_again || e.code() == std::errc::not_enough_memory;
        return {bellek ? BELLEK_YETMEDI : e.what(), tur_adi(typeid(e)) + ": " + e.what()};
    } catch (const std::exception& e) {
        return {e.what(), tur_adi(typeid(e)) + ": " + e.what()};
    } catch (...) {
        return {"Bilinmeyen hata", "tanımsız bir istisna yakalandı"};
    }
}

// Yakalanan hatanın kullanıcı iletisi. İleti kurulurken bellek yine
// yetmezse hazır bellek iletisi döner: hata yolu hiç fırlatmaz.
std::string kritik_ileti(std::exception_ptr h) noexcept {
    // Building the text may itself run out of memory; any exception falls through to the prebuilt
    // message.
    try {
        const auto [metin, detay] = hata_coz(h);
        return kritik_mesaj(metin, detay);
    } catch (...) {
    }
    // Even copying the prebuilt text can fail to allocate; the empty result is then what
    // hata_bildir treats as the out-of-memory case.
    try {
        return BELLEK_YETMEDI_ILETISI;
    } catch (...) {
        return {};
    }
}

pdf::ParagrafStili kutu_stili(const char* ad, const std::string& font, pdf::Hizalama h) {
    pdf::ParagrafStili s;
    s.ad = ad;
    s.font = font;
    s.boyut = 9;
    s.satir_araligi = 11;
    s.hizalama = h;
    return s;
}

struct KutuYeri {
    double x, y, w, h;
};
// Box coordinates are fractions of the visible page measured from its top, while PDF y grows
// upward, so y is the box's lower edge: x0 0.1, y0 0.2, x1 0.5, y1 0.3 on a 600 by 800 page give x
// 60, y 560, w 240, h 80.
KutuYeri yer_hesapla(const SablonKutusu& k, double pdf_w, double pdf_h) {
    return {k.x0 * pdf_w, pdf_h - k.y1 * pdf_h, (k.x1 - k.x0) * pdf_w, (k.y1 - k.y0) * pdf_h};
}

}  // namespace

// Runs in two guarded phases: preparation reads the database and checks every template, then
// production builds the whole document in one Birlestirici and writes it once. Errors from either
// phase end in hata_bildir with a user message and do not propagate out of the function; progress
// is reported per student.
void sinav_kagitlarini_bas(const DagitimKaydi& dagitim_verisi, const std::string& secili_dagitim_adi,
                           const std::vector<std::string>& dersler_listesi, bool gozetmen_ekle_mi,
                           const IlerlemeBildirimi& on_progress, const BasariBildirimi& on_success,
                           const HataBildirimi& on_error) {
    // Bildirim hiç fırlatmaz. Bellek yetmezliğinde boş ileti, hazır bellek
    // iletisiyle bildirilir.
    auto hata_bildir = [&](const std::string& mesaj) noexcept {
        // on_error may itself throw; that exception is swallowed, and only a line goes to stderr.
        try {
            if (on_error) on_error(mesaj.empty() ? BELLEK_YETMEDI_ILETISI : mesaj);
        } catch (...) {
            std::fputs("Hata bildirimi başarısız.\n", stderr);
        }
    };

    // --- Hazırlık ---
    std::string yol;
    // Preparation fills this state and production reads it: ready courses, their templates, the
    // principal's name, the header values and the student total.
    std::vector<std::string> hazir_dersler;
    std::map<std::string, SablonKaydi> sablonlar;
    std::string okul_muduru;
    BaslikDegerleri baslik;
    int toplam_ogrenci = 0;
    try {
        yol = kagit_dosya_yolu(secili_dagitim_adi);

        // Dosya yazılabilir mi: ekleme kipinde aç, kapat. Başka programda açık
        // (kilitli) dosya, yazma izni olmayan klasör ve dolu disk ayrı iletilerle.
        if (const int hata = dosyayi_yokla(yol); hata != 0) {
            // A locked file, denied access and a full disk each get their own message; any other
            // code falls through to the generic exception and so to the critical message with the
            // strerror text.
            switch (const auto tur = pdf::yazma_hatasi_turu(hata)) {
            case pdf::YazmaHatasiTuru::DOSYA_KULLANIMDA: hata_bildir(DOSYA_ACIK_MESAJI); return;
            case pdf::YazmaHatasiTuru::ERISIM_REDDI:
            case pdf::YazmaHatasiTuru::DISK_DOLU: hata_bildir(pdf::yazma_hatasi_metni(tur, yol, hata)); return;
            case pdf::YazmaHatasiTuru::DIGER: break;
            }
            throw std::runtime_error("Çıktı dosyası açılamadı: " + yol + " (" + std::strerror(hata) + ")");
        }

        {
            vt::Baglanti db;
            for (const std::string& ders : dersler_listesi) {
                const auto satirlar = db.sorgula(
                    "SELECT pdf_yolu, ogr_kutu, sinav_kutu FROM kisisel_sinav_sablonlari WHERE dagitim_adi = ? AND ders_adi = ?",
                    {secili_dagitim_adi, ders});
                // Only the first row per course is used. A course without a row, a path or an
                // existing file is left out of hazir_dersler, so its students later get no paper.
                if (satirlar.empty()) continue;
                const auto& s = satirlar.front();
                const std::string pdf_yolu = s[0].bos_mu() ? "" : s[0].metin();
                if (pdf_yolu.empty() || !QFileInfo(QString::fromStdString(pdf_yolu)).isFile()) continue;
                SablonKaydi k;
                k.yol = pdf_yolu;
                k.ogr = kutu_oku(s[1].bos_mu() ? "" : s[1].metin());
                k.sinav = kutu_oku(s[2].bos_mu() ? "" : s[2].metin());
                hazir_dersler.push_back(ders);
                sablonlar[ders] = std::move(k);
            }
            const auto mudur = db.sorgula("SELECT adi_soyadi FROM ogretmenler WHERE unvan = ?", {std::string("Okul Müdürü")});
            // No principal row gives 32 dots for a hand-written name; a row with a NULL name gives
            // an empty string, which the chart prints as the title alone.
            okul_muduru = mudur.empty() ? std::string(32, '.') : (mudur.front()[0].bos_mu() ? "" : mudur.front()[0].metin());
        }
        baslik = baslik_degerlerini_hesapla(secili_dagitim_adi);

        if (hazir_dersler.empty()) {
            hata_bildir(SABLON_YOK_MESAJI);
            return;
        }
        // Soru PDF'i dışarıdan gelir ve her kâğıtta yeniden işlenir: önce ayrı
        // okuyucu sürecinde, okuma sınırlarıyla ve kâğıtlar basılırken
        // yapılanlar denenerek denetlenir; sınırı aşan ya da okuyucuyu
        // durduran şablon kâğıt basılmadan reddedilir. Kâğıtlar okuyucunun
        // denetlediği kopyadan basılır: dosya bu süreçte hiç ayrıştırılmaz,
        // denetimden sonra değişse de basılan denetlenendir.
        // Birkaç anahtarın ortak dosyası bir kez denetlenir; hepsi o kopyadan basılır.
        std::map<std::string, QByteArray> denetlenenler;
        // denetlenenler is keyed by path, so a file shared by several courses is checked once;
        // QByteArray copies share their data, so each course's pdf refers to the same checked
        // bytes.
        for (auto& [ders, sablon] : sablonlar) {
            try {
                auto b = denetlenenler.find(sablon.yol);
                if (b == denetlenenler.end())
                    b = denetlenenler.emplace(sablon.yol, okuma_sureci::sablonu_denetle(sablon.yol).pdf).first;
                sablon.pdf = b->second;
            } catch (const pdf_okuma::OkumaSiniriAsildi& e) {
                hata_bildir(std::string("'") + ders + "' dersinin sınav kağıdı şablonu kullanılamıyor.\n\n" + e.what());
                return;
            } catch (const okuma_sureci::YazilanDosya& e) {
                // Okunurken değişen ya da yarım yazılmış şablon: neden "kritik hata" değil.
                hata_bildir(std::string("'") + ders + "' dersinin sınav kağıdı şablonu kullanılamıyor.\n\n" + e.what());
                return;
            }
        }

        // Seated students of non-hidden rooms form the progress denominator; hidden rooms are
        // skipped the same way below.
        for (const KayitliSalon& salon : dagitim_verisi.salonlar())
            if (!salon.gizli_mi()) toplam_ogrenci += salon.oturan_sayisi();
    } catch (...) {
        hata_bildir(kritik_ileti(std::current_exception()));
        return;
    }

    // --- Korumalı üretim ---
    try {
        const PdfFontlari f = kagit_fontlari();
        const auto style_ogr = kutu_stili("Ogr", f.font_name, pdf::Hizalama::SOL);
        const auto style_sinav = kutu_stili("Snv", f.font_name, pdf::Hizalama::SAG);

        Birlestirici belge;
        int islenen_ogrenci = 0;

        // Şablonların değişmemiş kopyaları. Her şablon burada bir kez
        // ayrıştırılır; kâğıtlar bu kopyanın içeriğini paylaşır.
        std::map<std::string, std::shared_ptr<Birlestirici::Sablon>> acik_sablonlar;
        // Unchanged copies of every ready template come first in the document. Each one is padded
        // to an even page count with a blank page of its media-box size, so the next block starts
        // on a new sheet when printed on both sides.
        for (const std::string& ders : hazir_dersler) {
            double g = 0, h = 0;
            const SablonKaydi& sablon = sablonlar.at(ders);
            auto acik = belge.sablon_kopyasi_ekle(sablon.pdf, sablon.yol);
            Birlestirici::sablon_olcusu(*acik, g, h);
            if (Birlestirici::sablon_sayfa_sayisi(*acik) % 2 == 1) belge.bos_sayfa(g, h);
            acik_sablonlar[ders] = std::move(acik);
        }

        // Salonlar sınıf sırasıyla (eşitlikte kayıttaki sıra).
        std::vector<std::string> salonlar;
        for (const KayitliSalon& salon : dagitim_verisi.salonlar()) salonlar.push_back(salon.ad);
        std::stable_sort(salonlar.begin(), salonlar.end(),
                         [](const std::string& a, const std::string& b) { return salon_sort_key(a) < salon_sort_key(b); });

        for (const std::string& salon : salonlar) {
            const KayitliSalon& icerik = *dagitim_verisi.salon(salon);
            if (icerik.gizli_mi()) continue;

            CizelgeGirdisi girdi;
            girdi.salon = salon;
            for (const KayitliKoltuk& koltuk : icerik.koltuklar)
                if (koltuk.dolu()) girdi.koltuklar.emplace_back(koltuk.kod, &*koltuk.ogr);
            // A room with no seated students gets neither a chart nor papers.
            if (girdi.koltuklar.empty()) continue;
            // Seats are ordered stably by sira_sort of their codes; chart rows and papers both
            // follow this order.
            std::stable_sort(girdi.koltuklar.begin(), girdi.koltuklar.end(),
                             [](const auto& a, const auto& b) { return sira_sort(a.first) < sira_sort(b.first); });
            girdi.gozetmen = icerik.gozetmen.value_or(GOREVLI_YOK);
            girdi.okul_muduru = okul_muduru;
            girdi.baslik = baslik;

            int cizelge_sayfasi = 0;
            const QByteArray cizelge = yoklama_cizelgesi(girdi, f, cizelge_sayfasi);
            // The chart is A4, so an odd page count is padded with an A4 blank page.
            if (belge.bellek_ekle(cizelge) % 2 == 1) belge.bos_sayfa(pdf::A4.genislik, pdf::A4.yukseklik);

            // Öğrenci kâğıtları.
            for (const auto& [kod, ogr] : girdi.koltuklar) {
                const std::string& ad = ogr->ad;
                const std::string anahtar = sinav_anahtari(ogr->sinif_adi(), ogr->ders);
                ++islenen_ogrenci;
                // Progress counts every student, including those skipped below, so it reaches 1;
                // max guards against division by zero when no one is seated. The 10th of 40
                // students gives 0.25.
                const double oran = double(islenen_ogrenci) / double(std::max(toplam_ogrenci, 1));
                if (on_progress)
                    on_progress("Salon: " + salon,
                                "İşleniyor: " + ad + " (" + std::to_string(islenen_ogrenci) + "/" +
                                    std::to_string(toplam_ogrenci) + ")",
                                oran);
                // The sinav_anahtari of class and course must equal one of the ready course names;
                // other students get no paper.
                if (std::find(hazir_dersler.begin(), hazir_dersler.end(), anahtar) == hazir_dersler.end()) continue;

                const SablonKaydi& sablon = sablonlar.at(anahtar);
                Birlestirici::Sablon& acik = *acik_sablonlar.at(anahtar);
                // Kutular ilk sayfanın görünen halinin (önizlemenin gösterdiği
                // sayfa) kesirleridir; dolgu sayfası media box ölçüsündedir.
                double pdf_w = 0, pdf_h = 0, bos_g = 0, bos_h = 0;
                Birlestirici::gorunen_olcu(acik, pdf_w, pdf_h);
                Birlestirici::sablon_olcusu(acik, bos_g, bos_h);

                std::optional<QByteArray> ust_baski;
                // Without either box, no overlay is built and kagit_ekle receives nullptr.
                if (sablon.ogr || sablon.sinav) {
                    pdf::Tuval tuval(pdf_w, pdf_h);
                    if (sablon.ogr) {
                        const KutuYeri y = yer_hesapla(*sablon.ogr, pdf_w, pdf_h);
                        auto p = pdf::paragraf(ogrenci_kutusu_metni(ad, ogr->sinif_adi(), ogr->no, f), style_ogr);
                        // The frame sits on the box with padding 2, and the fitted content is 4
                        // smaller in each direction. The 0.1 floor keeps the size positive, so a
                        // 3-wide box fits its content into 0.1.
                        tuval.cerceve(y.x, y.y, y.w, y.h,
                                      {pdf::sigdir(std::max(y.w - 4, 0.1), std::max(y.h - 4, 0.1), {p})}, 2);
                    }
                    if (sablon.sinav) {
                        const KutuYeri y = yer_hesapla(*sablon.sinav, pdf_w, pdf_h);
                        std::vector<std::vector<pdf::Hucre>> satirlar;
                        double en_genis = 0;
                        for (const std::string& satir : sinav_kutusu_satirlari(secili_dagitim_adi, salon, kod, gozetmen_ekle_mi,
                                                                               girdi.gozetmen, f)) {
                            auto p = pdf::paragraf(satir, style_sinav);
                            en_genis = std::max(en_genis, p->dogal_genislik());
                            satirlar.push_back({p});
                        }
                        // The single column is set a hair wider than the widest line's natural
                        // width.
                        auto tablo = pdf::tablo(std::move(satirlar), {en_genis + 0.01});
                        tablo->komut(pdf::Komut::sol_dolgu({0, 0}, {-1, -1}, 0))
                            .komut(pdf::Komut::sag_dolgu({0, 0}, {-1, -1}, 0))
                            .komut(pdf::Komut::ust_dolgu({0, 0}, {-1, -1}, 0))
                            .komut(pdf::Komut::alt_dolgu({0, 0}, {-1, -1}, 0))
                            .hizala(pdf::Hizalama::SAG);
                        // Right alignment is set both through sigdir and on its yatay_hiza field.
                        auto blok = pdf::sigdir(std::max(y.w - 4, 0.1), std::max(y.h - 4, 0.1), {tablo}, pdf::Hizalama::SAG);
                        blok->yatay_hiza = pdf::Hizalama::SAG;
                        tuval.cerceve(y.x, y.y, y.w, y.h, {blok}, 2);
                    }
                    ust_baski = tuval.pdf();
                }
                // kagit_ekle returns the template's page count; an odd count is padded with a
                // blank page in the media-box size.
                if (belge.kagit_ekle(acik, ust_baski ? &*ust_baski : nullptr) % 2 == 1) belge.bos_sayfa(bos_g, bos_h);
            }
        }

        // Tek yazma: geçici dosya + yeniden adlandırma; eski dosya ancak başarıyla değişir.
        belge.yaz(yol);

        std::string dersler;
        for (std::size_t i = 0; i < hazir_dersler.size(); ++i) dersler += (i ? ", " : "") + hazir_dersler[i];
        const std::string mesaj = "'" + secili_dagitim_adi + "' oturumu için " + dersler +
                                  " kağıtları başarıyla hazırlandı!\n\nDosya: " + yol;
        // on_success runs inside the try, so an exception from it is reported as a critical error.
        if (on_success) on_success(mesaj, yol);
    } catch (...) {
        hata_bildir(kritik_ileti(std::current_exception()));
    }
}

}  // namespace kagit
